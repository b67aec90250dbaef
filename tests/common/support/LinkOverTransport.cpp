#include "support/LinkOverTransport.h"

void resetLink() {
    runstate::TlCt = runstate::comms_t{};
    runstate::bStopComms = false;
    runstate::modemAbort = false;
    runstate::lastLinkError = 0;
}

LinkOverTransport::LinkOverTransport(int transport, int regtype) : reg("000042", regtype) {
    resetLink();
    runstate::comms_t& c = ct();
    c.commsType = transport;
    c.regtype = int16_t(regtype);
    c.retries = 2;
    c.netName = QStringLiteral("admin");
    c.netPassword = QStringLiteral("secret");
    const base::PacketLimits limits = base::packetLimitsFor(regtype);
    c.maxPacketChars = limits.maxPacketChars;
    c.countWidth = limits.countWidth;
    switch (transport) {
    case runstate::commsSerial: {
        serial = std::make_unique<sim::SimSerialFront>(reg);
        platform::SerialControl::setDevicePath(9, serial->slavePath());
        port.setCommPort(9);
        port.setSettings(QStringLiteral("9600,N,8,1"));
        port.setPortOpen(true);
        c.MSComm = &port;
        c.regno = QStringLiteral("000042");
        break;
    }
    case runstate::commsWeb:
        http = std::make_unique<sim::SimHttp>(reg);
        EXPECT_TRUE(http->start());
        c.regno = http->address();
        break;
    case runstate::commsMws:
        mws = std::make_unique<sim::SimSocket>(reg);
        EXPECT_TRUE(mws->start());
        c.regno = mws->address();
        break;
    default:
        keyboard = std::make_unique<sim::SimKeyboardFront>(reg);
        c.regno = QStringLiteral("000042");
        break;
    }
    reg.regno = c.regno.toLatin1();
    c.Winsock = &socket;
    comms::bindSocketEvents(socket, c);
}

LinkOverTransport::~LinkOverTransport() {
    if (port.portOpen()) port.setPortOpen(false);
    platform::SerialControl::setDevicePath(9, {});
    resetLink();
}
