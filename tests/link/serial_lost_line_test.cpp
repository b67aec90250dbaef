// A serial line that goes away in the middle of a conversation (the register's end of the pty is
// closed, as when a cable or a USB adapter is pulled): every step ends at once with the lost-line
// reason, the port reads as closed, and the control can be opened again for the next register.
#include "serial_helpers.h"

#include "link/CommsResult.h"
#include "link/LinkFaults.h"
#include "link/ReceiveConversation.h"
#include "link/SendSession.h"
#include "runstate/LinkFlags.h"

#include <QStringList>

using namespace comms;

namespace {

constexpr int file = 0x11;
constexpr int records = 6; // 33-byte records, a few to a packet

int handled = 0;

void countPackets() {
    handled = 0;
    setRecordHandlerDispatch([](comms_t&, HandlerId, int32_t, const QByteArray&) {
        ++handled;
        return HandlerVerdict::goOn;
    });
}

dataSize_t productSizes() {
    dataSize_t d;
    d.sizes[0] = 20;
    d.sizes[1] = 4;
    d.sizes[2] = 2;
    return d;
}

QByteArray record(int i) {
    return QByteArray::number(i, 16).toUpper().rightJustified(14, '0') + QByteArray(52, 'A');
}

class LostLine : public SerialLinkTest {
protected:
    void SetUp() override {
        SerialLinkTest::SetUp();
        reg.packetChars = 2 * 66;
        reg.addFile(file, 7, {20, 4, 2}, records);
        countPackets();
    }

    int16_t read() {
        ct().job = "/20-00/11/";
        return resultNumber(establishRecvComms(ct(), HandlerId::is_handler));
    }

    int16_t send() {
        ct().fds.registerNumber = ct().regno;
        ct().fds.fileNumber = file;
        ct().fds.numFields = 3;
        ct().fds.labelSize = 7;
        for (int i = 1; i <= records; ++i) {
            const int16_t r = sendFDSRecord(ct(), file, file, records, 7, productSizes(), record(i), i, 1);
            if (r != 1) return r;
        }
        return flushFDS(ct());
    }

    // The failure came from the lost port, not from a time limit or another fault.
    void expectLostLine() {
        EXPECT_EQ(lastLinkError, errSerialLineLost) << GetErrorReason({}, false).toStdString();
        EXPECT_EQ(GetErrorReason(QStringLiteral("Retrieve"), false),
                  QStringLiteral("Serial line lost (RS232 comms)"));
        EXPECT_FALSE(port.portOpen());
        EXPECT_TRUE(port.portLost());
        EXPECT_TRUE(port.faultWaiting());
    }
};

struct ReadCase {
    const char* name;
    int hangUpAtFrame;
    int hangUpAfterPackets;
    int packetsHandled;
};

class LostLineDuringARead : public LostLine, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(LostLineDuringARead, GivesNoAnswerWithTheLostLineReason) {
    front.faults.hangUpAtFrame = GetParam().hangUpAtFrame;
    front.faults.hangUpAfterPackets = GetParam().hangUpAfterPackets;
    EXPECT_EQ(read(), -2);
    expectLostLine();
    EXPECT_EQ(handled, GetParam().packetsHandled);
    EXPECT_FALSE(front.isOpen());
}

INSTANTIATE_TEST_SUITE_P(, LostLineDuringARead,
                         ::testing::Values(ReadCase{"AtTheAddressBurst", 0, -1, 0},
                                           ReadCase{"AtTheJob", 1, -1, 0},
                                           ReadCase{"AfterTheHeader", -1, 1, 1},
                                           ReadCase{"AfterTheFirstDataPacket", -1, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LostLine, DuringASendGivesZeroWithTheLostLineReason) {
    front.faults.hangUpAtFrame = 3; // the job, the header, then the first data packet
    EXPECT_EQ(send(), 0);
    expectLostLine();
    ASSERT_EQ(reg.sends.size(), 1);
    EXPECT_EQ(reg.sends[0].headers.size(), 1);
    EXPECT_FALSE(reg.sends[0].ended);
}

// The results window's row gives the reason, closing the lost port at the end of the run is no
// fault, and the next register of the run is served on the same control.
TEST_F(LostLine, TheRowSaysSoAndTheNextRegisterIsServed) {
    front.faults.hangUpAfterPackets = 2;
    ASSERT_EQ(read(), -2);
    auto& window = CommsResultWindow::instance();
    window.unload();
    QString reason;
    RefreshCommsResult(QStringLiteral("000042"), QStringLiteral("Get PLUs"), false, reason);
    const QStringList rows = window.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(rows.last().endsWith(QStringLiteral("Serial line lost (RS232 comms)")))
        << rows.last().toStdString();
    window.unload();

    port.setPortOpen(false);

    sim::SimRegister next{"000043", 370};
    next.packetChars = reg.packetChars;
    next.addFile(file, 7, {20, 4, 2}, records);
    sim::SimSerialFront nextFront{next};
    platform::SerialControl::setDevicePath(portNumber, nextFront.slavePath());
    port.setPortOpen(true);
    EXPECT_FALSE(port.portLost());
    ct().regno = QStringLiteral("000043");
    lastLinkError = -1;
    handled = 0;
    EXPECT_EQ(read(), 1);
    EXPECT_EQ(handled, next.answer("/20-00/11/").size()); // the header and every data packet
}

} // namespace
