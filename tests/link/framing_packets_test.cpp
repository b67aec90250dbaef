#include "link/Framing.h"
#include "link/LinkOutput.h"
#include "linkutil/RegisterNumbers.h"
#include "sim/SimKeyboard.h"
#include "sim/SimSerial.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

struct FreshRecord : ::testing::Test {
    void SetUp() override { runstate::TlCt = runstate::comms_t{}; }
    void TearDown() override {
        runstate::TlCt = runstate::comms_t{};
        testsupport::setOptions({});
    }
};

} // namespace

TEST(Checksum, SerialAndSocketSums) {
    EXPECT_EQ(calc_checksum("0/99-00/", 0, checksumSerial), 0x73);
    EXPECT_EQ(calc_checksum("30A0B", 0, checksumSerial), 0xEA);
    EXPECT_EQ(calc_checksum("0a", 0, checksumSerial), -1); // lower-case hex is outside the set
    EXPECT_EQ(calc_checksum("0 ", 0, checksumSerial), -1);
    EXPECT_EQ(calc_checksum("30A0Bz", 5, checksumSerial), 0xEA); // Count stops before the bad byte
    EXPECT_EQ(calc_checksum(bytes({0, 11, 5, 0, 0, 0}) + "/99-00/", 0, checksumSocket), 109);
    EXPECT_EQ(calc_checksum(bytes({200, 100}), 0, checksumSocket), 44);
}

TEST(SerialFrame, GoldenFrames) {
    EXPECT_EQ(serialFrame(0, "/99-00/"), QByteArray("\x02"
                                                    "0/99-00/73\r"));
    EXPECT_EQ(serialFrame(12, "0A0B").mid(1, 1), "2");
    EXPECT_EQ(serialFrame(3, "0A0B"), QByteArray("\x02"
                                                 "30A0BEA\r"));
    EXPECT_EQ(serialFrame(0, "0a0b"), QByteArray("\x02"
                                                 "00a0bFF\r"));
    // The register's own encoder agrees with the program's.
    for (const QByteArray& text :
         {QByteArray("/HDR1/11000003"), QByteArray("0001030100FFEE"), QByteArray("")})
        for (int block : {0, 1, 9})
            EXPECT_EQ(serialFrame(block, text), sim::simFrame(block, text)) << text.constData();
}

TEST(SerialFrame, ReceivedFrameChecks) {
    struct Case {
        QByteArray received;
        FrameCheck check;
        QByteArray text;
    };
    const Case cases[] = {
        {QByteArray("\x02"
                    "30A0BEA\r"),
         FrameCheck::Good, "0A0B"},
        {QByteArray("\x02"
                    "30A0BEA\r"
                    "junk"),
         FrameCheck::Good, "0A0B"},
        {QByteArray("\x02"
                    "30A0Bea\r"),
         FrameCheck::BadChecksum,
         {}},
        {QByteArray("\x02"
                    "30A0BEB\r"),
         FrameCheck::BadChecksum,
         {}},
        {QByteArray("\x02"
                    "30a0bFF\r"),
         FrameCheck::BadChecksum,
         {}}, // text outside the set never matches
        {QByteArray("\x02"
                    "3CD\r"),
         FrameCheck::BadPacket,
         {}}, // CR at position 5
        {QByteArray("X30A0BEA\r"), FrameCheck::BadPacket, {}},
        {QByteArray("\x02"
                    "X0A0BEA\r"),
         FrameCheck::BadPacket,
         {}},
        {QByteArray("\x02"
                    "30A0BE"),
         FrameCheck::Incomplete,
         {}},
        {QByteArray("\x02"
                    "3") +
             QByteArray(maxReceivedFrame, 'A'),
         FrameCheck::BadPacket,
         {}},
        {QByteArray("\r"), FrameCheck::BadPacket, {}},
    };
    for (const Case& c : cases) {
        const SerialFrameScan scan = scanSerialFrame(c.received);
        EXPECT_EQ(scan.check, c.check) << fixComms(c.received.left(20)).toStdString();
        EXPECT_EQ(scan.text, c.text);
    }
    EXPECT_EQ(scanSerialFrame(QByteArray("\x02"
                                         "30A0BEA\r"))
                  .blockDigit,
              3);
}

TEST(SocketFrame, GoldenFrames) {
    EXPECT_EQ(mwsFrame(5, 0, runstate::pktJob, "/99-00/"),
              bytes({0, 11, 5, 0, 0, 0}) + "/99-00/" + char(109));
    const QByteArray ack = mwsFrame(5, 7, runstate::pktAck + 128, {});
    EXPECT_EQ(ack, bytes({0, 4, 5, 7, 129, 0, (4 + 5 + 7 + 129) & 0xFF}));
    EXPECT_EQ(mwsFrame(1, 300, runstate::pktEnd, {}).at(3), char(300 & 0xFF));
    const QByteArray big(300, 'A');
    const QByteArray frame = mwsFrame(0, 0, runstate::pktData + 64, big);
    EXPECT_EQ(frame.size(), 307);
    EXPECT_EQ(static_cast<uint8_t>(frame[0]), 1);
    EXPECT_EQ(static_cast<uint8_t>(frame[1]), 304 - 256);
    EXPECT_EQ(static_cast<uint8_t>(frame[4]), 68);
    EXPECT_TRUE(mwsFrame(0, 0, runstate::pktData, QByteArray(65532, 'A')).isEmpty());
}

TEST_F(FreshRecord, BuildPacketFollowsTheTransport) {
    runstate::TlCt.send.block = 12;
    runstate::TlCt.commsType = runstate::commsSerial;
    EXPECT_EQ(buildPacket(runstate::TlCt, runstate::pktData, "0A0B", true, true), serialFrame(2, "0A0B"));
    runstate::TlCt.commsType = runstate::commsFile;
    EXPECT_EQ(buildPacket(runstate::TlCt, runstate::pktData, "", false, false), "\"\"");
    EXPECT_EQ(buildPacket(runstate::TlCt, runstate::pktData, "0A0B", false, false), "\"0A0B\"");
    runstate::TlCt.commsType = runstate::commsMws;
    const QByteArray frame = buildPacket(runstate::TlCt, runstate::pktFdsHeader, "X", true, false);
    EXPECT_EQ(static_cast<uint8_t>(frame[4]), 3 + 64);
    EXPECT_EQ(static_cast<uint8_t>(frame[3]), 12);
    EXPECT_EQ(static_cast<uint8_t>(buildPacket(runstate::TlCt, runstate::pktAck, {}, false, true)[4]), 129);
    EXPECT_EQ(static_cast<uint8_t>(buildPacket(runstate::TlCt, runstate::pktEnd, {}, false, false)[4]), 129);
    runstate::TlCt.commsType = runstate::commsWeb;
    EXPECT_EQ(buildPacket(runstate::TlCt, runstate::pktData, "0A0B", false, false), serialFrame(2, "0A0B"));
}

TEST_F(FreshRecord, HttpRequestHeads) {
    runstate::TlCt.commsType = runstate::commsWeb;
    runstate::TlCt.netName = QStringLiteral("Aladdin");
    runstate::TlCt.netPassword = QStringLiteral("open sesame");
    EXPECT_EQ(buildPacket(runstate::TlCt, runstate::pktJob, "ct", false, false),
              "GET /comms.cgi?job=ct HTTP/1.0\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n");
    runstate::TlCt.isSendJob = true;
    runstate::TlCt.isRamSendJob = true;
    EXPECT_TRUE(
        httpRequestHead(runstate::TlCt, "/40-00/").startsWith("POST /comms.cgi?job=/40-00/ HTTP/1.0\r\n"));
    testsupport::setOptions("synchronoustcpipcomms = y\r\n");
    EXPECT_TRUE(
        httpRequestHead(runstate::TlCt, "/40-00/").startsWith("POST /scomms.cgi?job=/40-00/ HTTP/1.0\r\n"));
    runstate::TlCt.isRamSendJob = false;
    EXPECT_TRUE(httpRequestHead(runstate::TlCt, "/10-00/").startsWith("POST /comms.cgi?job="));
}

TEST(KeyboardFiles, NamesOfTheFiveFiles) {
    EXPECT_EQ(kbdFileName(0xB3, 0), QStringLiteral("Ddp00.kb"));
    EXPECT_EQ(kbdFileName(0xC3, 0), QStringLiteral("Fkl00.kb"));
    EXPECT_EQ(kbdFileName(0xCC, 0), QStringLiteral("Ksz00.kb"));
    EXPECT_EQ(kbdFileName(0xCD, 0), QStringLiteral("Kdn00.kb"));
    EXPECT_EQ(kbdFileName(0xCE, 0), QStringLiteral("Kat00.kb"));
    EXPECT_TRUE(kbdFileName(0x11, 0).isEmpty());
    for (int f : {0xB3, 0xC3, 0xCC, 0xCD, 0xCE})
        EXPECT_EQ(kbdFileName(f, 0), sim::SimKeyboardFront::fileName(f));
}

TEST(JobKinds, Classifiers) {
    struct Case {
        const char* job;
        bool send, report, ramSend;
    };
    const Case cases[] = {
        {"/10-05/", true, false, false},  {"/40-00/", true, false, true},
        {"/92-00/", true, false, false},  {"/20-00/11/", false, false, false},
        {"/90-00/", false, false, false}, {"/32-01/", false, true, false},
        {"/3", false, true, false},       {"/", false, false, false},
        {"", false, false, false},        {"/4", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSendJob(c.job), c.send) << c.job;
        EXPECT_EQ(isRJEJob(c.job), c.report) << c.job;
        EXPECT_EQ(isRamSendJob(c.job), c.ramSend) << c.job;
    }
}

TEST(LogRendering, ControlCharactersByNameOrCode) {
    const QByteArray burst = QByteArray("\x04\x04\x04") + "000042" + '\x05';
    EXPECT_EQ(fixComms(burst), QStringLiteral("<EOT><EOT><EOT>000042<ENQ>"));
    EXPECT_EQ(fixComms(burst, false), QStringLiteral("<x4><x4><x4>000042<x5>"));
    EXPECT_EQ(fixComms(bytes({0, 27, 255, 1, 3, 10, 13, 21, 23, 32, 126, 127})),
              QStringLiteral("<x0><x1B><xFF><SOH><ETX><LF><CR><NAK><ETB> ~<x7F>"));
    EXPECT_EQ(fixComms("GET /\r\n", false), QStringLiteral("GET /<xD><xA>"));
}
