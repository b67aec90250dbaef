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
#include "support/LinkOverTransport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Collects the packets the receive loop hands to its record handler.
struct HandlerLog {
    QList<QByteArray> packets;
    QList<int> indexes;
    int stopAt = -1; // the handler asks to stop on this packet index
    HandlerLog();
    ~HandlerLog();
};
