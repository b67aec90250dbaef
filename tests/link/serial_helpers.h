#pragma once

#include "link/Conversation.h"
#include "link/LinkTiming.h"
#include "platform/serial/SerialControl.h"
#include "runstate/comms_t.h"
#include "sim/SimRegister.h"
#include "sim/SimSerial.h"

#include <gtest/gtest.h>

#include <QList>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

// Short limits, so that the time-out cases run in moments.
inline comms::LinkTiming shortTiming() {
    comms::LinkTiming t;
    t.burstPauseMs = 5;
    t.serialAnswerMs = 250;
    t.drainLimitMs = 1000;
    return t;
}

inline void resetLinkState() {
    runstate::TlCt = runstate::comms_t{};
    runstate::bStopComms = false;
    runstate::modemAbort = false;
    runstate::lastLinkError = 0;
    runstate::linkErrorNumber.clear();
    runstate::linkErrorPlace.clear();
}

// The program's serial control, as port `number`, on a pty whose far end never reads, filled so that
// nothing more it writes can drain: a line held by its handshake.
class StuckLine {
public:
    explicit StuckLine(int number) : number(number) {
        termios raw{};
        cfmakeraw(&raw);
        char name[256] = {};
        if (openpty(&master, &slave, name, &raw, nullptr) != 0) return;
        platform::SerialControl::setDevicePath(number, QString::fromLocal8Bit(name));
        port.setCommPort(number);
        port.setHandshaking(platform::SerialControl::comNone);
        port.setPortOpen(true);
        port.output(QByteArray(1 << 20, 'A'));
    }
    ~StuckLine() {
        port.setPortOpen(false);
        platform::SerialControl::setDevicePath(number, {});
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
    StuckLine(const StuckLine&) = delete;
    StuckLine& operator=(const StuckLine&) = delete;
    bool isOpen() const { return port.portOpen(); }

    platform::SerialControl port;

private:
    int number;
    int master = -1;
    int slave = -1;
};

// The program's serial control on a pty whose other end is the simulated register 000042.
class SerialLinkTest : public ::testing::Test {
protected:
    static constexpr int portNumber = 7;

    void SetUp() override {
        resetLinkState();
        ASSERT_TRUE(front.isOpen());
        platform::SerialControl::setDevicePath(portNumber, front.slavePath());
        port.setCommPort(portNumber);
        port.setSettings(QStringLiteral("9600,N,8,1"));
        port.setPortOpen(true);
        ct().commsType = runstate::commsSerial;
        ct().MSComm = &port;
        ct().regno = QStringLiteral("000042");
        ct().regtype = 370;
        ct().retries = 2;
    }

    void TearDown() override {
        port.setPortOpen(false);
        platform::SerialControl::setDevicePath(portNumber, {});
        resetLinkState();
    }

    static runstate::comms_t& ct() { return runstate::TlCt; }

    // A receive as the receive loop runs it: burst, job, turn-around, then packet after packet.
    struct Received {
        int16_t end = 0; // the last step's result
        QList<QByteArray> packets;
    };
    Received readJob(const QByteArray& job) {
        Received r;
        if ((r.end = comms::sendIdEnq(ct())) != 1) return r;
        ct().send.block = 0;
        if ((r.end = comms::sendJob(ct(), job)) != 1) return r;
        if ((r.end = comms::sendEot(ct(), true)) != 1) return r;
        for (;;) {
            QByteArray buf;
            r.end = comms::sendAck(ct(), true, buf);
            if (r.end != 1) return r;
            r.packets.append(buf);
        }
    }

    sim::SimRegister reg{"000042", 370};
    sim::SimSerialFront front{reg};
    platform::SerialControl port;
    comms::ScopedLinkTiming timing{shortTiming()};
};
