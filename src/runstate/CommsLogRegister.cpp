/*
 * Answers which register the comms log is about, by joining the identity held in TlCt with serial
 * settings from one of two sources. The register layer stores the last loaded settings through
 * setLoadedSerialSettings, and commsLogRegister picks between them and the live serial control at
 * each call.
 */
#include "runstate/CommsLogRegister.h"

#include "platform/serial/SerialControl.h"
#include "runstate/comms_t.h"

#include <QStringList>

namespace runstate {

namespace {

LoadedSerialSettings& loaded() {
    static LoadedSerialSettings s;
    return s;
}

// "9600,N,8,1": baud rate, parity letter, data bits and stop bits, as the serial control takes them.
LoadedSerialSettings fromSerialControl(const platform::SerialControl& port) {
    // value() gives an empty string for a missing part, which converts to 0: "9600,N,8" yields
    // 9600, N, 8 and stop bits 0.
    const QStringList parts = port.settings().split(QLatin1Char(','));
    LoadedSerialSettings s;
    s.port = port.commPort();
    s.baudRate = parts.value(0).trimmed().toLong();
    s.parity = parts.value(1).trimmed();
    s.dataBits = parts.value(2).trimmed().toInt();
    s.stopBits = parts.value(3).trimmed().toInt();
    return s;
}

} // namespace

void setLoadedSerialSettings(const LoadedSerialSettings& settings) {
    loaded() = settings;
}

database::RegisterConnection registerConnection(const comms_t& ct, const LoadedSerialSettings& serial) {
    database::RegisterConnection r;
    r.regno = ct.regno;
    r.regtype = ct.regtype;
    r.commsType = ct.commsType;
    r.port = serial.port;
    r.baudRate = serial.baudRate;
    r.parity = serial.parity;
    r.dataBits = serial.dataBits;
    r.stopBits = serial.stopBits;
    return r;
}

database::RegisterConnection commsLogRegister() {
    const comms_t& ct = TlCt;
    // A serial run whose control is not set yet also falls back to the loaded settings.
    return registerConnection(ct, ct.commsType == commsSerial && ct.MSComm ? fromSerialControl(*ct.MSComm)
                                                                           : loaded());
}

} // namespace runstate
