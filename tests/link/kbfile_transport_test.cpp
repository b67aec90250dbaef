#include "serial_helpers.h"

#include "link/Framing.h"
#include "sim/SimKeyboard.h"
#include "support/TestSupport.h"

#include <QFile>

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
    }
    void TearDown() override { resetLinkState(); }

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
    EXPECT_TRUE(QFile::exists(QStringLiteral("Fkl00.kb")));
    ASSERT_EQ(sendMsg(runstate::TlCt, runstate::pktFdsHeader, "/HDR1/C30000020000000101010201", false), 1);
    ASSERT_EQ(sendMsg(runstate::TlCt, runstate::pktData,
                      "00010201"
                      "0A0B0C0D"
                      "1A1B1C1D",
                      false),
              1);
    runstate::TlCt.kbdStream.reset(); // the end of a send closes the file
    EXPECT_EQ(dir.read(QStringLiteral("Fkl00.kb")),
              "\"/HDR1/C30000020000000101010201\"\r\n\"000102010A0B0C0D1A1B1C1D\"\r\n");
    ASSERT_TRUE(front.takeFileFrom(0xC3));
    EXPECT_EQ(reg.files[0xC3].records, (QList<QByteArray>{"0A0B0C0D", "1A1B1C1D"}));
}

TEST_F(KeyboardFileTest, ASendJobReplacesAnOldFileAndMessagesWithoutAnOpenFileFail) {
    dir.write(QStringLiteral("Fkl00.kb"), "old contents\r\n");
    EXPECT_EQ(sendMsg(runstate::TlCt, runstate::pktData, "00", false), 0);
    ASSERT_EQ(sendJob(runstate::TlCt, "/10-00/"), 1);
    runstate::TlCt.kbdStream.reset();
    EXPECT_EQ(dir.read(QStringLiteral("Fkl00.kb")), QByteArray());
    EXPECT_EQ(sendEot(runstate::TlCt, true), 1);
    QByteArray buf;
    EXPECT_EQ(sendAck(runstate::TlCt, false, buf), 1);
}
