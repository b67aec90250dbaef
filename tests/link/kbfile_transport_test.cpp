#include "serial_helpers.h"

#include "link/CommsResult.h"
#include "link/Framing.h"
#include "link/SendSession.h"
#include "sim/SimKeyboard.h"
#include "support/NoRoomOnDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

using namespace comms;

namespace {

class KeyboardFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetLinkState();
        runstate::TlCt.commsType = runstate::commsFile;
        runstate::TlCt.regno = QStringLiteral("000042");
        runstate::TlCt.regtype = 5899;
        runstate::TlCt.currentFile = 0xC3;
        runstate::TlCt.maxPacketChars = 990;
        runstate::TlCt.countWidth = 4;
    }
    void TearDown() override { resetLinkState(); }

    // Free-key units of 10 bytes sent as the keyboard sender sends them: the result of the first step
    // that fails, else the flush's.
    static int16_t sendFreeKeys(int units) {
        const runstate::dataSize_t none{};
        for (int i = 0; i < units; ++i) {
            const int16_t r =
                sendFDSRecord(runstate::TlCt, 0, -0xC3, 0, 0, none, QByteArray(20, 'A'), i * 10, 10);
            if (r != 1) return r;
        }
        return flushFDS(runstate::TlCt);
    }
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    struct Received {
        int16_t end = 0;
        QList<QByteArray> packets;
    };
    Received readJob(const QByteArray& job) {
        Received r;
        if ((r.end = sendIdEnq(runstate::TlCt)) != 1) return r;
        if ((r.end = sendJob(runstate::TlCt, job)) != 1) return r;
        if ((r.end = sendEot(runstate::TlCt, true)) != 1) return r;
        for (;;) {
            QByteArray buf;
            if ((r.end = sendAck(runstate::TlCt, true, buf)) != 1) return r;
            r.packets.append(buf);
        }
    }

    testsupport::WorkDir dir;
    sim::SimRegister reg{"000042", 5899};
    sim::SimKeyboardFront front{reg};
};

} // namespace

TEST_F(KeyboardFileTest, AThreeRecordReadDeliversHeaderAndPacketsInOrder) {
    const sim::SimFile& f = reg.addFile(0xC3, 2, {4, 2}, 3);
    reg.packetChars = 30;
    ASSERT_TRUE(front.writeFileFor(0xC3));
    const auto r = readJob("/21-00/C3/");
    EXPECT_EQ(r.end, 2);
    const QList<QByteArray> expected = QList<QByteArray>{reg.headerOf(f)} + reg.dataPacketsOf(f);
    EXPECT_EQ(expected.size(), 4);
    EXPECT_EQ(r.packets, expected);
}

TEST_F(KeyboardFileTest, AMissingFileOrAFileThatIsNoKeyboardFileRefusesTheJob) {
    EXPECT_EQ(sendJob(runstate::TlCt, "/21-00/C3/"), 0);
    runstate::TlCt.currentFile = 0x11;
    dir.write(QStringLiteral("Fkl00.kb"), "\"00\"\r\n");
    EXPECT_EQ(sendJob(runstate::TlCt, "/21-00/11/"), 0);
    runstate::TlCt.currentFile = 0xC3;
    EXPECT_EQ(sendJob(runstate::TlCt, "/32-00/"), 0);
    EXPECT_EQ(sendJob(runstate::TlCt, "/40-00/"), 0);
    EXPECT_EQ(sendJob(runstate::TlCt, "/21-00/C3/"), 1);
}

TEST_F(KeyboardFileTest, LinesWithAndWithoutQuotesAndALastLineWithoutItsEnd) {
    ASSERT_TRUE(front.writeLines(0xC3, "\"0A0B\"\r\n0C0D\r\n\"\"\r\n\"0E\"\"\r\n\"LAST\""));
    const auto r = readJob("/21-00/C3/");
    EXPECT_EQ(r.end, 2);
    EXPECT_EQ(r.packets, (QList<QByteArray>{"0A0B", "0C0D", "", "0E\"", "LAST"}));
}

TEST_F(KeyboardFileTest, AnEmptyFileEndsAtOnceAndAnOverlongLineFails) {
    ASSERT_TRUE(front.writeLines(0xC3, ""));
    EXPECT_EQ(readJob("/21-00/C3/").end, 2);
    ASSERT_TRUE(front.writeLines(0xC3, "\"" + QByteArray(maxKbdLine * 2, 'A') + "\"\r\n\"00\"\r\n"));
    const auto r = readJob("/21-00/C3/");
    EXPECT_EQ(r.end, 0);
    EXPECT_TRUE(r.packets.isEmpty());
}

TEST_F(KeyboardFileTest, ASendWritesOneLinePerMessageThatTheRegisterReads) {
    reg.addFile(0xC3, 1, {2, 1}, 0); // a send lands in a file the register has
    runstate::TlCt.send.block = 0;
    ASSERT_EQ(sendJob(runstate::TlCt, "/10-00/"), 1);
    EXPECT_FALSE(QFile::exists(QStringLiteral("Fkl00.kb"))) << "in place only once it is whole";
    ASSERT_EQ(sendMsg(runstate::TlCt, runstate::pktFdsHeader, "/HDR1/C30000020000000101010201", false), 1);
    ASSERT_EQ(sendMsg(runstate::TlCt, runstate::pktData,
                      "00010201"
                      "0A0B0C0D"
                      "1A1B1C1D",
                      false),
              1);
    ASSERT_TRUE(closeKeyboardFile(runstate::TlCt)); // the end of a send closes the file
    EXPECT_EQ(dir.read(QStringLiteral("Fkl00.kb")),
              "\"/HDR1/C30000020000000101010201\"\r\n\"000102010A0B0C0D1A1B1C1D\"\r\n");
    ASSERT_TRUE(front.takeFileFrom(0xC3));
    EXPECT_EQ(reg.files[0xC3].records, (QList<QByteArray>{"0A0B0C0D", "1A1B1C1D"}));
}

TEST_F(KeyboardFileTest, ASendJobReplacesAnOldFileAndMessagesWithoutAnOpenFileFail) {
    dir.write(QStringLiteral("Fkl00.kb"), "old contents\r\n");
    EXPECT_EQ(sendMsg(runstate::TlCt, runstate::pktData, "00", false), 0);
    ASSERT_EQ(sendJob(runstate::TlCt, "/10-00/"), 1);
    ASSERT_TRUE(closeKeyboardFile(runstate::TlCt));
    EXPECT_EQ(dir.read(QStringLiteral("Fkl00.kb")), QByteArray());
    EXPECT_EQ(sendEot(runstate::TlCt, true), 1);
    QByteArray buf;
    EXPECT_EQ(sendAck(runstate::TlCt, false, buf), 1);
}

// A line of the file is read up to its limit, its quotes counted and its line end not; one character
// more is no keyboard file.
TEST_F(KeyboardFileTest, ALineIsTakenUpToItsLimitExactly) {
    const QByteArray longest = '"' + QByteArray(maxKbdLine - 2, 'A') + '"';
    const struct {
        QByteArray content;
        int16_t end;
    } cases[] = {{longest + "\r\n", 2},  {longest + "\n", 2},  {longest, 2},
                 {longest + "A\r\n", 0}, {longest + "A\n", 0}, {longest + "A", 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(front.writeLines(0xC3, c.content));
        const auto r = readJob("/21-00/C3/");
        EXPECT_EQ(r.end, c.end) << c.content.size();
        EXPECT_EQ(r.packets.size(), c.end == 2 ? 1 : 0) << c.content.size();
    }
}

// A send that the disk refuses, whole or part way, or that finds no place for its file: the send fails
// with the output file's reason, and the file of the last send stays as it was, nothing beside it.
TEST_F(KeyboardFileTest, ARefusedSendFailsAndKeepsTheLastFile) {
    const QByteArray last = "\"the last send\"\r\n";
    const auto nameTakenByAFolder = [this] {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Fkl00.kb")));
    };
    const struct {
        const char* name;
        int units;                     // 3 fit in one line; 3564 make 72 lines
        std::optional<rlim_t> room;    // bytes a file may take
        std::function<void()> arrange; // else the last send's file is there
    } cases[] = {
        {"no room for one line", 3, 0, {}},
        {"no room for a whole keyboard", 3564, 0, {}},
        {"room for part of the file", 3564, 20000, {}},
        {"a folder where the file goes", 3, {}, nameTakenByAFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& e : entries())
            ASSERT_TRUE(QFile::remove(e) || QDir(e).removeRecursively());
        if (c.arrange)
            c.arrange();
        else
            dir.write(QStringLiteral("Fkl00.kb"), last);
        runstate::lastLinkError = runstate::linkerr::unknown;
        int16_t result = 0;
        {
            std::optional<NoRoomOnDisk> noRoom;
            if (c.room) noRoom.emplace(*c.room);
            result = sendFreeKeys(c.units);
        }
        EXPECT_NE(result, 1);
        EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::outputFileFailed);
        EXPECT_EQ(comms::GetErrorReason(QStringLiteral("Touch Screen Keyboard"), false),
                  QStringLiteral("Cannot write to output file"));
        EXPECT_FALSE(runstate::TlCt.kbdStream);
        EXPECT_EQ(runstate::TlCt.send.fileInProgress, 0);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("Fkl00.kb")}) << "nothing beside";
        if (c.arrange)
            EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("Fkl00.kb"))).isDir());
        else
            EXPECT_EQ(dir.read(QStringLiteral("Fkl00.kb")), last);
    }
}

// A current folder that is gone takes no file at all.
TEST_F(KeyboardFileTest, ASendIntoAFolderThatIsGoneFails) {
    const QString gone = dir.file(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone));
    runstate::lastLinkError = runstate::linkerr::unknown;
    EXPECT_NE(sendFreeKeys(3), 1);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::outputFileFailed);
    EXPECT_FALSE(runstate::TlCt.kbdStream);
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
}
