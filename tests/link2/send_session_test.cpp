/*
 * Drives a SendSession against a scripted link and compares the conversation it holds, step by
 * step. Records collect in SendState until the next one does not fit, the file or block changes,
 * or flushFDS is called. The first packet due opens the link and sends the job and the header
 * before the data. Data packets begin with a four-digit start and a count, and many tests compare
 * just these heads.
 */
#include "link/LinkFaults.h"
#include "link/SendSession.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <deque>

using namespace comms;

void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace {
// Records every conversation step with the block number it went out in.
class RecordingLink : public SendLink {
public:
    // Keeps a reference, not a copy, so each step shows the block number in force at the moment of
    // the call. The state must outlive the link.
    explicit RecordingLink(const SendState& state) : state(state) {}
    QStringList steps;
    // Results to hand back in order. Once a queue is empty, further calls report 1, success, so a
    // test scripts only the failing step and those before it.
    std::deque<int16_t> openResults, jobResults, msgResults, eotResults;
    int lastError = 0;
    bool socketForm = false;

    int16_t openLink() override {
        steps << "open";
        return next(openResults);
    }
    int16_t sendJob(const QByteArray& job) override {
        steps << QString("job %1 %2").arg(state.block).arg(QString::fromLatin1(job));
        return next(jobResults);
    }
    int16_t sendMsg(int type, const QByteArray& text, bool last) override {
        // A data packet is reduced to its head, 4 raw bytes in socket form or 8 hex digits
        // otherwise; both come out as 8 characters. Other messages are shown in full as hex.
        const QByteArray head = socketForm ? text.left(4).toHex().toUpper() : text.left(8);
        const QString shown = QString::fromLatin1(type == 4 ? head : text.toHex().toUpper());
        steps << QString("msg %1 %2%3 %4").arg(state.block).arg(type).arg(last ? " last" : "").arg(shown);
        return next(msgResults);
    }
    int16_t endTransmission() override {
        steps << "eot";
        return next(eotResults);
    }
    void closeSocket() override { steps << "close"; }
    bool closeKeyboardFile() override {
        steps << "closefile";
        return true;
    }
    void discardKeyboardFile() override { steps << "discardfile"; }
    void pause(double seconds) override { steps << QString("pause %1").arg(seconds); }
    void setCurrentFile(int) override {}
    void setLastLinkError(int code) override { lastError = code; }
    void trace(const QByteArray&) override {}

private:
    static int16_t next(std::deque<int16_t>& results) {
        if (results.empty()) return 1;
        const int16_t r = results.front();
        results.pop_front();
        return r;
    }
    const SendState& state;
};

struct Fixture {
    SendState state;
    SendTarget target{
        .commsType = 0, .regtype = 370, .maxPacketChars = 242, .countWidth = 2, .fdsNumFields = 2};
    RecordingLink link{state};
    FieldSizes sizes{};
    // A new session for each call, so a test passes only if everything that must survive between
    // records is kept in the state.
    SendSession session() { return SendSession(state, target, link); }

    int16_t record(int16_t file, const QByteArray& hex, int32_t addr, int32_t count = 1) {
        return session().sendFDSRecord(0x11, file, 2000, 2, sizes, hex, addr, count);
    }
    QStringList dataPacketsHeads() const {
        QStringList heads;
        // Counting words from 0, word 2 is the message type even when "last" follows it, and the
        // head is the final word.
        for (const QString& s : link.steps)
            if (s.startsWith("msg") && s.split(' ')[2] == "4") heads << s.split(' ').last();
        return heads;
    }
};

QByteArray hexRecord(int chars, char digit = 'A') {
    return QByteArray(chars, digit);
}
} // namespace

TEST(SendSession, ThreeSmallRecordsGoInOnePacketWithinFlush) {
    Fixture f;
    f.sizes.sizes[0] = 7;
    f.sizes.sizes[1] = 2;
    // Three records of 40 digits make 120 of the 242 allowed, so all wait in the buffer. The head
    // 00010301 then reads start 1, count 3, end flag 1.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(f.record(17, hexRecord(40), i + 1), 1);
    EXPECT_TRUE(f.link.steps.isEmpty()); // nothing goes out before a packet is due
    ASSERT_EQ(f.session().flushFDS(), 1);
    ASSERT_EQ(f.link.steps.size(), 5);
    EXPECT_EQ(f.link.steps[0], "open");
    EXPECT_EQ(f.link.steps[1], "job 0 /10-11/");
    EXPECT_EQ(f.link.steps[2], "msg 1 3 " + QByteArray("/HDR1/110007D00000000101020702").toHex().toUpper());
    EXPECT_EQ(f.link.steps[3], "msg 2 4 00010301");
    EXPECT_EQ(f.link.steps[4], "eot");
    EXPECT_EQ(f.state.fileInProgress, 0);
    EXPECT_FALSE(f.state.headerSent);
}

TEST(SendSession, PacketsFillToTheLimitAndTheLastCarriesTheEndFlag) {
    for (int limit : {242, 990}) {
        Fixture f;
        f.target.maxPacketChars = limit;
        // A packet holds 242 / 100 = 2 or 990 / 100 = 9 records. Twice that plus one gives two
        // full packets and a third with a single record: at 242 the heads are 00000200, 00020200
        // and 00040101.
        const int perPacket = limit / 100;
        for (int i = 0; i < 2 * perPacket + 1; ++i)
            ASSERT_EQ(f.record(17, hexRecord(100), i), 1);
        ASSERT_EQ(f.session().flushFDS(), 1);
        const QString count = QString("%1").arg(perPacket, 2, 16, QChar('0')).toUpper();
        EXPECT_EQ(f.dataPacketsHeads(),
                  (QStringList{"0000" + count + "00",
                               QString("%1").arg(perPacket, 4, 16, QChar('0')).toUpper() + count + "00",
                               QString("%1").arg(2 * perPacket, 4, 16, QChar('0')).toUpper() + "0101"}))
            << limit;
    }
}

TEST(SendSession, NoRecordsSendNothing) {
    Fixture f;
    EXPECT_EQ(f.session().flushFDS(), 1);
    EXPECT_TRUE(f.link.steps.isEmpty());
}

TEST(SendSession, RamAreasCountBytesAndSplitAtAnyByte) {
    Fixture f;
    f.target.countWidth = 4;
    // A negative file number selects a RAM area: -208 goes out as D0h in the header's second byte,
    // with file 0. Start and count are then bytes, and with a count width of 4 these 6 bytes give
    // 0000 0006.
    ASSERT_EQ(f.record(-208, hexRecord(12), 0, 6), 1);
    ASSERT_EQ(f.session().flushFDS(), 1);
    EXPECT_EQ(f.dataPacketsHeads(), QStringList{"00000006"});
    EXPECT_TRUE(
        f.link.steps[2].startsWith("msg 1 3 " + QByteArray("/HDR1/00D007D0000000000002").toHex().toUpper()));

    Fixture gap; // not contiguous: a new packet at the new address
    ASSERT_EQ(gap.record(-210, hexRecord(20), 0, 10), 1);
    ASSERT_EQ(gap.record(-210, hexRecord(8), 20, 4), 1);
    ASSERT_EQ(gap.session().flushFDS(), 1);
    // 14h is 20, the second record's address. A packet has one start only, so appending the record
    // to the first packet would place it at 10.
    EXPECT_EQ(gap.dataPacketsHeads(), (QStringList{"00000A00", "00140401"}));

    Fixture split; // contiguous: the first packet is filled to the limit
    ASSERT_EQ(split.record(-210, hexRecord(200), 0, 100), 1);
    ASSERT_EQ(split.record(-210, hexRecord(100), 100, 50), 1);
    ASSERT_EQ(split.session().flushFDS(), 1);
    // 242 digits are 121 bytes, 79h, so the first packet takes the first 100 bytes and 21 of the
    // next 50; the other 29, 1Dh, start at 79h.
    EXPECT_EQ(split.dataPacketsHeads(), (QStringList{"00007900", "00791D01"}));

    Fixture longArea; // one record longer than several packets
    ASSERT_EQ(longArea.record(-210, hexRecord(600), 0, 300), 1);
    ASSERT_EQ(longArea.session().flushFDS(), 1);
    // 300 bytes split as 121, 121 and 58, starting at 0, 121 (79h) and 242 (F2h).
    EXPECT_EQ(longArea.dataPacketsHeads(), (QStringList{"00007900", "00797900", "00F23A01"}));
}

TEST(SendSession, BlockChangeSendsTheOpenBlockThenANewHeader) {
    Fixture f;
    f.target.fdsNumRecords = 50;
    f.target.fdsLabelSize = 1;
    auto block = [&](int16_t b, const QByteArray& data) {
        // The first argument appears in the job, /10-20/, and the second as the file in the
        // header, 21.
        return f.session().sendBlockFDSRecord(0x20, 0x21, f.sizes, b, 3, data, 1);
    };
    ASSERT_EQ(block(1, hexRecord(200)), 1);
    ASSERT_EQ(block(1, hexRecord(200)), 1); // does not fit: block 1's first packet opens the link
    ASSERT_EQ(block(2, hexRecord(10)), 1);
    ASSERT_EQ(block(2, hexRecord(10)), 1);
    ASSERT_EQ(f.session().flushFDS(), 1);
    // Block 1's closing packet carries the end flag and is sent as last, but no EOT follows: the
    // link stays open, and block 2 gets its own header without a new job. Message numbers run on
    // across the blocks, while the start stays 0000 in all three data packets.
    const QStringList expected = {"open",
                                  "job 0 /10-20/",
                                  "msg 1 3 " + QByteArray("/HDR1/210000320000000103010000").toHex().toUpper(),
                                  "msg 2 4 00000100",
                                  "msg 3 4 last 00000101",
                                  "msg 4 3 " + QByteArray("/HDR1/210000320000000203010000").toHex().toUpper(),
                                  "msg 5 4 00000201",
                                  "eot"};
    EXPECT_EQ(f.link.steps, expected);
}

TEST(SendSession, BlockChangeBeforeAnythingWentOutStillGetsItsOwnHeader) {
    Fixture f;
    auto block = [&](int16_t b) {
        return f.session().sendBlockFDSRecord(0x20, 0x21, f.sizes, b, 2, "AB", 1);
    };
    ASSERT_EQ(block(1), 1);
    // The change of block must send block 1's single waiting record although no packet was full,
    // with link, job and header ahead of it.
    ASSERT_EQ(block(2), 1);
    ASSERT_EQ(f.session().flushFDS(), 1);
    QStringList kinds;
    for (const QString& s : f.link.steps)
        kinds << s.section(' ', 0, 2);
    EXPECT_EQ(kinds,
              (QStringList{"open", "job 0 /10-20/", "msg 1 3", "msg 2 4", "msg 3 3", "msg 4 4", "eot"}));
}

TEST(SendSession, RecordsOfAnotherFileEndTheOpenOneFirst) {
    Fixture f;
    ASSERT_EQ(f.record(17, hexRecord(10), 1), 1);
    ASSERT_EQ(f.record(18, hexRecord(10), 1), 1);
    // The arrival of file 18 sends the waiting record of file 17 right up to its EOT, while the
    // new record only waits. Hence one job so far and 18 already in progress.
    EXPECT_EQ(f.link.steps.filter("job").size(), 1);
    EXPECT_EQ(f.link.steps.last(), "eot");
    EXPECT_EQ(f.state.fileInProgress, 18);
    ASSERT_EQ(f.session().flushFDS(), 1);
    EXPECT_EQ(f.link.steps.filter("job").size(), 2);
    // The second transmission numbers its messages from 1 again, so both headers are "msg 1 3";
    // 12h is 18.
    EXPECT_TRUE(f.link.steps.filter("msg 1 3").last().contains(QByteArray("/HDR1/12").toHex().toUpper()));
}

TEST(SendSession, RefusesARecordLongerThanAPacketAndBoundsTheCount) {
    Fixture f;
    // 244 digits exceed 242. A file record is not split as RAM areas are, so it is refused before
    // the link is opened.
    EXPECT_EQ(f.record(17, hexRecord(244), 1), 0);
    EXPECT_EQ(f.link.lastError, errRecordDoesNotFit);
    EXPECT_TRUE(f.link.steps.isEmpty());

    Fixture tiny; // one-byte records: 495 fit the characters, the count field holds 255
    tiny.target.maxPacketChars = 990;
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(tiny.record(17, "AB", i), 1);
    ASSERT_EQ(tiny.session().flushFDS(), 1);
    // FFh is 255; the remaining 45 records, 2Dh, start at record 255.
    EXPECT_EQ(tiny.dataPacketsHeads(), (QStringList{"0000FF00", "00FF2D01"}));
}

TEST(SendSession, FailuresResetTheStateAndMapToTheirResults) {
    Fixture silent;
    silent.link.openResults = {0};
    ASSERT_EQ(silent.record(17, hexRecord(10), 1), 1);
    // An open without an answer gives -2, unlike the 0 for a refusal or a lost packet below. The
    // buffer and the file in progress are dropped, so the next file does not inherit them.
    EXPECT_EQ(silent.session().flushFDS(), -2);
    EXPECT_EQ(silent.state.fileInProgress, 0);
    EXPECT_TRUE(silent.state.buffer.isEmpty());

    Fixture refused;
    refused.link.msgResults = {2}; // the header is answered with EOT
    ASSERT_EQ(refused.record(17, hexRecord(10), 1), 1);
    EXPECT_EQ(refused.session().flushFDS(), 0);
    EXPECT_EQ(refused.link.lastError, 48);

    Fixture lost;
    lost.link.msgResults = {1, 0}; // header taken, data packet not
    ASSERT_EQ(lost.record(17, hexRecord(10), 1), 1);
    EXPECT_EQ(lost.session().flushFDS(), 0);
    EXPECT_EQ(lost.state.sendtype, -1);
    EXPECT_FALSE(lost.state.headerSent);
}

// The MC-B240S and MC-B250S take the header a second after the job, and the data half a second after it.
TEST(SendSession, SlowModelsPauseAroundTheHeader) {
    for (int16_t regtype : {244, 254}) {
        SCOPED_TRACE(regtype);
        Fixture f;
        f.target.regtype = regtype;
        ASSERT_EQ(f.record(17, hexRecord(10), 1), 1);
        ASSERT_EQ(f.session().flushFDS(), 1);
        EXPECT_EQ(f.link.steps[2], "pause 1");
        EXPECT_TRUE(f.link.steps[3].startsWith("msg 1 3"));
        EXPECT_EQ(f.link.steps[4], "pause 0.5");
    }
    Fixture other;
    other.target.regtype = 240;
    ASSERT_EQ(other.record(17, hexRecord(10), 1), 1);
    ASSERT_EQ(other.session().flushFDS(), 1);
    EXPECT_TRUE(other.link.steps.filter("pause").isEmpty());
}

// Over serial the number runs from 0 to 9; on the socket it goes on to 255 before it wraps.
TEST(SendSession, BlockNumbersWrapByTransport) {
    Fixture serial;
    serial.state.block = 9;
    serial.session().incrementCommsBlock();
    EXPECT_EQ(serial.state.block, 0);
    Fixture socket;
    socket.target.commsType = 2;
    socket.state.block = 9;
    socket.session().incrementCommsBlock();
    EXPECT_EQ(socket.state.block, 10);
    socket.state.block = 255;
    socket.session().incrementCommsBlock();
    EXPECT_EQ(socket.state.block, 0);
}

TEST(SendSession, SocketPacketsCarryRawBytesAndEndWithTheEndFrame) {
    Fixture f;
    f.target.commsType = 2;
    f.link.socketForm = true;
    ASSERT_EQ(f.record(17, "0A0B", 1), 1);
    ASSERT_EQ(f.record(17, "0C0D", 2), 1);
    // A bad record is refused without disturbing the two already waiting: the packet below still
    // counts 2 from record 1.
    EXPECT_EQ(f.record(17, "0g", 3), 0); // not hex: refused
    ASSERT_EQ(f.session().flushFDS(), 1);
    // Here the count takes four digits, 0002, and the end shows as the last flag of the message.
    EXPECT_EQ(f.link.steps.filter("msg 2 4").value(0), "msg 2 4 last 00010002");
    // The end frame, type 129, has no text, hence the trailing space, and goes out before the
    // socket is closed.
    EXPECT_EQ(f.link.steps.mid(4), (QStringList{"eot", "msg 3 129 ", "close"}));
}

TEST(SendSession, ReportJobs) {
    Fixture accepted;
    EXPECT_EQ(accepted.session().establishRptComms("/32-01/"), 1);
    EXPECT_EQ(accepted.link.steps, (QStringList{"open", "job 0 /32-01/", "eot", "close"}));
    Fixture refused;
    refused.link.jobResults = {2};
    EXPECT_EQ(refused.session().establishRptComms("/32-01/"), 0);
    Fixture silent;
    silent.link.openResults = {0};
    EXPECT_EQ(silent.session().establishRptComms("/32-01/"), -2);
    Fixture http;
    http.target.commsType = 1;
    http.link.jobResults = {7};
    // Over HTTP the register's own return value reaches the caller, where serial reduces the
    // outcome to 1, 0 or -2; no EOT is sent.
    EXPECT_EQ(http.session().establishRptComms("/32-01/"), 7);
    EXPECT_EQ(http.link.steps, (QStringList{"open", "job 0 /32-01/", "close"}));
}

TEST(SendSession, AnAbandonedTransferLeavesNothingForTheNextFile) {
    for (int transport : {0, 2, 3}) {
        Fixture f;
        f.target.commsType = transport;
        f.link.socketForm = transport == 2;
        f.sizes.sizes[0] = 20;
        // On the socket 100 digits are 50 raw bytes, so four records fit 242 and only the fifth
        // forces a packet out; as hex digits just two fit.
        for (int i = 0; i < 5; ++i) // the fifth waits for a second packet: the link is open
            ASSERT_EQ(f.record(17, hexRecord(100), i), 1);
        const qsizetype before = f.link.steps.size();
        f.session().abandon();
        // Abandoning sends no further packet and no EOT. It closes the socket or discards the
        // keyboard file, and on serial adds no step.
        const QStringList closing = transport == 2   ? QStringList{"close"}
                                    : transport == 3 ? QStringList{"discardfile"}
                                                     : QStringList{};
        EXPECT_EQ(f.link.steps.mid(before), closing) << transport;
        f.link.steps.clear();
        ASSERT_EQ(f.record(0x31, hexRecord(44), 0), 1);
        ASSERT_EQ(f.session().flushFDS(), 1);
        ASSERT_EQ(f.dataPacketsHeads().size(), 1) << transport;
        // Start 0 and count 1 show that neither records nor positions of the abandoned file are
        // left in the state.
        EXPECT_EQ(f.dataPacketsHeads()[0], transport == 2 ? "00000001" : "00000101");
        EXPECT_EQ(f.link.steps[0], "open"); // a transfer of its own: link, job and header again
    }
}
