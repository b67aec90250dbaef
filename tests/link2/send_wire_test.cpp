/*
 * Sends records over simulated serial, HTTP and socket transports and compares what the register
 * received, down to the bytes or frames. giveFile puts the target file on the simulated register,
 * loadEntry fills in its description on the sending side, and sendRecords sends the records and
 * flushes. Job, header, data and end follow in the same order on each transport, but how the job
 * travels and how the end is marked differ.
 */
#include "link/Conversation.h"
#include "link/Framing.h"
#include "link/LinkFaults.h"
#include "link/SendSession.h"
#include "link2_helpers.h"

#include <QTimer>

using namespace comms;

namespace {
// A file of label 2 and fields of 3 and 1 bytes: 12 hex digits a record.
void loadEntry(runstate::comms_t& ct, int file = 0x11) {
    ct.fds.registerNumber = ct.regno;
    ct.fds.fileNumber = int16_t(file);
    ct.fds.numFields = 2;
    ct.fds.labelSize = 2;
    ct.fds.numRecords = 50;
}

runstate::dataSize_t sizes() {
    runstate::dataSize_t d;
    d.sizes[0] = 3;
    d.sizes[1] = 1;
    return d;
}

// Six equal bytes, so the 2-byte label, which is the key, differs from one i to the next and a
// stored record shows which one it was.
QByteArray record(int i) {
    return sim::hexByte(i).repeated(6);
}

// The register's own file 11h, into which the records land by key.
void giveFile(sim::SimRegister& reg) {
    reg.addFile(0x11, 2, {3, 1}, 0);
}

// Gives back the first result other than 1 and flushes only when all records were taken; without
// the flush the last packet would stay in the buffer.
int16_t sendRecords(runstate::comms_t& ct, int count, int file = 0x11) {
    for (int i = 1; i <= count; ++i) {
        const int16_t r = sendFDSRecord(ct, 0x11, int16_t(file), 50, 2, sizes(), record(i), i, 1);
        if (r != 1) return r;
    }
    return flushFDS(ct);
}

// 0032h is 50 records, then block 1 of 1, label 2 and fields 3 and 1.
const QByteArray header = "/HDR1/110000320000000101020301";
} // namespace

TEST(SendWire, SerialSequenceByteForByte) {
    LinkOverTransport link(runstate::commsSerial);
    giveFile(link.reg);
    loadEntry(link.ct());
    ASSERT_EQ(sendRecords(link.ct(), 3), 1);
    // The line is opened by this burst before any frame. Job, header and data are then blocks 0, 1
    // and 2; three records of 12 digits share one data packet.
    const QByteArray burst = QByteArray(3, EOT) + "000042" + ENQ;
    const QByteArray expected = burst + sim::simFrame(0, "/10-11/") + sim::simFrame(1, header) +
                                sim::simFrame(2, "00010301" + record(1) + record(2) + record(3)) + EOT;
    EXPECT_EQ(link.reg.received, expected);
    EXPECT_EQ(link.reg.files[0x11].records, (QList<QByteArray>{record(1), record(2), record(3)}));
}

TEST(SendWire, SerialHeaderRefusedGivesItsCode) {
    LinkOverTransport link(runstate::commsSerial);
    link.serial->faults.refuseHeader = true;
    loadEntry(link.ct());
    EXPECT_EQ(sendRecords(link.ct(), 1), 0);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::fdsRefused);
}

TEST(SendWire, HttpFramesThenEofThenReturn) {
    LinkOverTransport link(runstate::commsWeb);
    giveFile(link.reg);
    loadEntry(link.ct());
    ASSERT_EQ(sendRecords(link.ct(), 3), 1);
    // The job is part of the request line rather than a frame, so the frames start at block 1, and
    // !!EOF closes them where serial sends EOT.
    const QByteArray expected =
        "POST /comms.cgi?job=/10-11/ HTTP/1.0\r\nAuthorization: Basic YWRtaW46c2VjcmV0\r\n\r\n" +
        sim::simFrame(1, header) + sim::simFrame(2, "00010301" + record(1) + record(2) + record(3)) +
        "!!EOF\r\n";
    EXPECT_EQ(link.http->wire, expected);
    ASSERT_EQ(link.reg.sends.size(), 1);
    EXPECT_TRUE(link.reg.sends[0].ended);
    EXPECT_EQ(link.reg.files[0x11].records.size(), 3);
}

TEST(SendWire, HttpSendReturnOtherThanSuccessFails) {
    LinkOverTransport link(runstate::commsWeb);
    // The send hangs on the value the register returns at the end: 0 makes it a failure, and the
    // file in progress is reset.
    link.http->returnValue = 0;
    loadEntry(link.ct());
    EXPECT_EQ(sendRecords(link.ct(), 3), 0);
    EXPECT_EQ(runstate::lastLinkError, errRegisterReturnedFailure);
    EXPECT_EQ(link.ct().send.fileInProgress, 0);
}

TEST(SendWire, SocketBlockWrapsAndTheEndFrameCloses) {
    LinkOverTransport link(runstate::commsMws);
    giveFile(link.reg);
    loadEntry(link.ct());
    link.ct().fds.labelSize = 2;
    link.ct().fds.numRecords = 2000;
    // 6-byte records, 40 in a packet of 242 bytes: 300 packets run the block past 255.
    for (int i = 1; i <= 300 * 40; ++i)
        ASSERT_EQ(sendFDSRecord(link.ct(), 0x11, 0x11, 2000, 2, sizes(), record(i % 200), i, 1), 1);
    ASSERT_EQ(flushFDS(link.ct()), 1);
    const QList<sim::SimFrame>& frames = link.mws->framesIn;
    // Job, header, 300 data frames and the end frame make 303. The block number is the frame index
    // modulo 256, so frame 256 is back at block 0. Frame 301, the last with data, has code 68,
    // which is 4 plus 64.
    ASSERT_EQ(frames.size(), 1 + 1 + 300 + 1);
    EXPECT_EQ(frames[0].code, 0);
    EXPECT_EQ(frames[0].text, "/10-11/");
    EXPECT_EQ(frames[1].code, 3);
    EXPECT_EQ(frames[1].block, 1);
    for (qsizetype i = 2; i < frames.size() - 1; ++i) {
        EXPECT_EQ(frames[i].block, int(i % 256)) << i;
        EXPECT_EQ(frames[i].code, i + 2 == frames.size() ? 68 : 4) << i;
        EXPECT_TRUE(frames[i].sumOk);
    }
    EXPECT_EQ(frames.last().code, 129);
    EXPECT_TRUE(frames.last().text.isEmpty());
    EXPECT_TRUE(link.reg.sends.last().ended);
    EXPECT_EQ(link.reg.files[0x11].records.size(), 200); // 200 keys, each stored once
    EXPECT_EQ(link.ct().Winsock->state(), 0);
}

TEST(SendWire, SocketRefusedJob) {
    LinkOverTransport link(runstate::commsMws);
    link.mws->refuseJobs = true;
    loadEntry(link.ct());
    EXPECT_EQ(sendRecords(link.ct(), 2), 0);
}

TEST(SendWire, ReportJobs) {
    LinkOverTransport serial(runstate::commsSerial);
    EXPECT_EQ(establishRptComms(serial.ct(), "/32-01/"), 1);
    LinkOverTransport web(runstate::commsWeb);
    web.http->reportReturn = 4;
    // The value the register returns for a web report comes through unchanged instead of being
    // reduced to 1 or 0.
    EXPECT_EQ(establishRptComms(web.ct(), "/32-01/"), 4);
    LinkOverTransport mws(runstate::commsMws);
    EXPECT_EQ(establishRptComms(mws.ct(), "/32-01/"), 1);
}

// The wait for a socket send to finish: by completion, a lost socket or Stop; and, since a peer
// that stops reading leaves the socket connected, by its own limit too (the all-RAM send runs
// with Stop disabled).
TEST(SendWire, SocketSendCompletionWaitEnds) {
    LinkOverTransport link(runstate::commsMws);
    ASSERT_EQ(sendIdEnq(link.ct()), 1);
    link.ct().sendComplete = true;
    EXPECT_EQ(waitForMWSSendCompletion(link.ct()), 1);

    link.ct().sendComplete = false; // nothing sent: no send-complete event will come
    QTimer rescue;                  // should the limit be gone, the test still ends
    rescue.setSingleShot(true);
    // Stop ends the wait with 3, so if this timer were what ended it, the expected 0 would fail
    // the test. It fires only after five times the wait's limit.
    QObject::connect(&rescue, &QTimer::timeout, [] { runstate::bStopComms = true; });
    rescue.start(fastTiming().mwsSendCompleteMs * 5);
    EXPECT_EQ(waitForMWSSendCompletion(link.ct()), 0);
    EXPECT_EQ(runstate::lastLinkError, errSendNotCompleted);
    // Left running, the timer could set Stop during the checks below.
    rescue.stop();

    runstate::bStopComms = true;
    EXPECT_EQ(waitForMWSSendCompletion(link.ct()), 3);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::stoppedByUser);
    // Stop is global; left set, it would reach into the check below and into later tests.
    runstate::bStopComms = false;

    closeMWSSocket(link.ct());
    // A timeout and a lost socket both give 0, and lastLinkError tells them apart.
    EXPECT_EQ(waitForMWSSendCompletion(link.ct()), 0);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::socketDied);
}
