#include "support/LinkOverTransport.h"

void resetLink() {
    comms::TlCt = comms::comms_t{};
    comms::bStopComms = false;
    comms::modemAbort = false;
    comms::lastLinkError = 0;
}

LinkOverTransport::LinkOverTransport(int transport, int regtype) : reg("000042", regtype) {
    resetLink();
    comms::comms_t& c = ct();
    c.commsType = transport;
    c.regtype = int16_t(regtype);
    c.retries = 2;
    c.netName = QStringLiteral("admin");
    c.netPassword = QStringLiteral("secret");
    const comms::PacketLimits limits = comms::packetLimitsFor(regtype);
    c.maxPacketChars = limits.maxPacketChars;
    c.countWidth = limits.countWidth;
    switch (transport) {
    case comms::commsSerial: {
        serial = std::make_unique<sim::SimSerialFront>(reg);
        platform::SerialControl::setDevicePath(9, serial->slavePath());
        port.setCommPort(9);
        port.setSettings(QStringLiteral("9600,N,8,1"));
        port.setPortOpen(true);
        c.MSComm = &port;
        c.regno = QStringLiteral("000042");
        break;
    }
    case comms::commsWeb:
        http = std::make_unique<sim::SimHttp>(reg);
        EXPECT_TRUE(http->start());
        c.regno = http->address();
        break;
    case comms::commsMws:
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
