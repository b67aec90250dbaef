#pragma once

#include "link/LinkTiming.h"
#include "link/ReceiveConversation.h"
#include "link/TcpTransport.h"
#include "platform/serial/SerialControl.h"
#include "platform/socket/SocketControl.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"
#include "sim/SimHttp.h"
#include "sim/SimKeyboard.h"
#include "sim/SimRegister.h"
#include "sim/SimSerial.h"
#include "sim/SimSocket.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// The program's comms record TlCt talking to the simulated register over one transport, with the
// link's time limits shortened; shared by the tests of every subsystem that talks to a register.

// Short limits, so that time-outs and the close pauses take moments.
inline comms::LinkTiming fastTiming() {
    comms::LinkTiming t;
    t.burstPauseMs = 5;
    t.serialAnswerMs = 300;
    t.drainLimitMs = 1000;
    t.tcpConnectMs = 400;
    t.httpReplyMs = 1500;
    t.mwsFrameMs = 600;
    t.mwsSendCompleteMs = 1000;
    t.socketClosePauseMs = 5;
    t.pollMs = 2;
    t.rjeRetryPauseMs = 5;
    t.statusPollPauseMs = 2;
    return t;
}

// The program's record talking to the simulated register over one transport.
class LinkOverTransport {
public:
    explicit LinkOverTransport(int transport, int regtype = 370);
    ~LinkOverTransport();

    runstate::comms_t& ct() { return runstate::TlCt; }
    sim::SimRegister reg;
    std::unique_ptr<sim::SimHttp> http;
    std::unique_ptr<sim::SimSocket> mws;
    std::unique_ptr<sim::SimSerialFront> serial;
    std::unique_ptr<sim::SimKeyboardFront> keyboard;

private:
    comms::ScopedLinkTiming timing{fastTiming()};
    testsupport::WorkDir dir; // keyboard files live in the current folder
    platform::SerialControl port;
    platform::SocketControl socket;
};

// A fresh comms record and link flags.
void resetLink();
