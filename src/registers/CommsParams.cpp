/*
 * Loads one register's stored settings into the shared CommsParams and builds from them TlCt, the
 * record the link's jobs work on. setCommsParamsForRegno must run first: it reads the database
 * row, brings each value into range and settles the transport. setTlCtFromCommsParams then picks
 * file, serial port or socket and copies identity, limits and credentials. On a serial line it
 * also hangs up a call to another number and reopens the port, unless the modem is already
 * connected to this register's number.
 */
#include "registers/CommsParams.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "base/TlMiscNullSafe.h"
#include "database/Session.h"
#include "errortrap/Redact.h"
#include "platform/Prompter.h"
#include "platform/serial/SerialControl.h"
#include "registers/ModemStatus.h"
#include "registers/ModemWindow.h"
#include "runstate/CommsLogRegister.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace registers {
namespace {

using platform::SerialControl;

constexpr int16_t keyboardFileType = base::kv5899;

// A stored number as the record's 16- or 32-bit field: Null or not numeric gives 0, a fraction goes to
// the nearest whole number (a half to the even one). A value beyond the field's range would overflow it,
// a run-time error that ends the program while it loads the register; it keeps the field's limit instead.
template <typename T> T storedNumber(const QVariant& v) {
    const double d = base::NullSafeNum(v).toDouble();
    // The limit comes before the cast because converting an out-of-range double to an integer is
    // undefined in C++. As int16_t, 40000 becomes 32767, while 2.5 becomes 2 and 3.5 becomes 4.
    const double limited = std::clamp(std::nearbyint(d), double(std::numeric_limits<T>::min()),
                                      double(std::numeric_limits<T>::max()));
    return static_cast<T>(limited);
}

QString storedText(const QVariant& v) {
    return base::NullSafeStr(v).toString();
}

// The transport of a TCP/IP register without a usable stored one: the socket protocol for the
// KV-360 and KV-380, HTTP for the others.
int16_t defaultTcpTransport(int16_t regtype) {
    return base::modelHas(regtype, base::Ability::kv380Series) ? runstate::commsMws : runstate::commsWeb;
}

QString settingsText(const commsParams_t& p) {
    // Gives for example "9600,N,8,1"; the modem code reads the baud rate back as the part before
    // the first comma.
    return QStringLiteral("%1,%2,%3,%4").arg(p.baudRate).arg(p.parity).arg(p.dataBits).arg(p.stopBits);
}

// A line without a modem takes the port as the control comes: no handshaking, DTR low.
void restoreDirectLine(SerialControl& port) {
    port.setHandshaking(SerialControl::comNone);
    port.setDTREnable(false);
}

// Swallows an error from closing, so that openRegisterPort can still report the one that made the
// opening fail.
void closeQuietly(SerialControl& port) {
    try {
        port.setPortOpen(false);
    } catch (const base::RuntimeError&) {
    }
}

} // namespace

bool openRegisterPort(SerialControl& port) {
    try {
        if (port.portOpen()) port.setPortOpen(false);
        port.setCommPort(CommsParams.port);
        port.setSettings(settingsText(CommsParams));
        port.setParityReplace({});
        port.setPortOpen(true);
        return true;
    } catch (const base::RuntimeError& e) {
        closeQuietly(port);
        platform::prompter().msgBox(QStringLiteral("Error %1 (%2) when trying to use Comm port.")
                                        .arg(e.number())
                                        .arg(e.description()),
                                    platform::vbExclamation, QStringLiteral("Action"));
        return false;
    }
}

bool isDialledNumber(const QString& modemNumber) {
    return base::isVbNumeric(QVariant(modemNumber));
}

int16_t registerTransport(linkutil::regno_type_t kind, int16_t regtype, const QVariant& stored) {
    // -1 marks a Null column, which storedNumber alone would turn into 0, the serial kind. For an
    // address both -1 and 0 lead to the type's default; for a register number -1 becomes serial
    // and a stored 0 or more is kept.
    const int16_t transport = base::isVbNull(stored) ? -1 : storedNumber<int16_t>(stored);
    if (kind == linkutil::regnoIpAddress)
        return transport == runstate::commsWeb || transport == runstate::commsMws
                   ? transport
                   : defaultTcpTransport(regtype);
    return transport < 0 ? int16_t(runstate::commsSerial) : transport;
}

int32_t commsKindOf(const commsParams_t& p) {
    // Makes the same choice as setTlCtFromCommsParams: a register number does not use its stored
    // transport, so a row with 1 stored still gives serial.
    if (p.regnoType == linkutil::regnoNumber)
        return p.regtype == keyboardFileType ? runstate::commsFile : runstate::commsSerial;
    return p.transport;
}

void setCommsParamsForRegno(const QString& regno) {
    FS_SUB_ARGS("setCommsParamsForRegno", regno);
    linkutil::regno_type_t kind = linkutil::regnoInvalid;
    (void)linkutil::verifyRegisterNumber(regno, kind, false);
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT * FROM RegisterParameters WHERE RegisterNumber = ?"), {regno});
    // Raised before any field is written, so a missing row leaves CommsParams as the previous load
    // filled it.
    if (rs.eof())
        base::raise(3021, QStringLiteral("No current record."), QStringLiteral("setCommsParamsForRegno"));

    // The fields are set one by one, not by assigning a fresh record, because connectedModemNumber
    // and modemConnected must survive the load: setTlCtFromCommsParams needs them to decide
    // whether a call can be kept.
    commsParams_t& p = CommsParams;
    p.regnoType = kind;
    p.regno = storedText(rs.value(QStringLiteral("RegisterNumber")));
    p.regtype = storedNumber<int16_t>(rs.value(QStringLiteral("RegType")));
    p.regname = storedText(rs.value(QStringLiteral("RegisterName")));
    if (p.regname.isEmpty()) p.regname = QStringLiteral("Register ") + p.regno;
    p.port = storedNumber<int16_t>(rs.value(QStringLiteral("RegisterPort")));
    p.baudRate = storedNumber<int32_t>(rs.value(QStringLiteral("RegisterBaudRate")));
    p.parity = storedText(rs.value(QStringLiteral("RegisterParity"))).left(1);
    p.dataBits = storedNumber<int16_t>(rs.value(QStringLiteral("RegisterDataBits")));
    p.stopBits = storedNumber<int16_t>(rs.value(QStringLiteral("RegisterStopBits")));
    p.modemNumber = storedText(rs.value(QStringLiteral("RegisterModemNumber")));
    p.modemHangup = base::NullSafeBoolean(rs.value(QStringLiteral("RegisterModemHangup")), false);
    p.modemTimeout = storedNumber<int16_t>(rs.value(QStringLiteral("RegisterModemTimeout")));
    p.retries = storedNumber<int16_t>(rs.value(QStringLiteral("RegisterCommsRetries")));
    p.commsLog = storedText(rs.value(QStringLiteral("RegisterCommsLog")));
    p.logoWidth = storedNumber<int16_t>(rs.value(QStringLiteral("RegisterLogoWidth")));
    p.netName = storedText(rs.value(QStringLiteral("RegisterNetName")));
    p.netPassword = storedText(rs.value(QStringLiteral("RegisterNetPassword")));
    errortrap::addSecret(p.netPassword);

    // An invalid number keeps the transport of the previous load; setTlCtFromCommsParams rejects
    // such a register before it reads that field.
    if (kind != linkutil::regnoInvalid)
        p.transport = registerTransport(kind, p.regtype, rs.value(QStringLiteral("RegisterTransportType")));
    rs.Close();

    runstate::setLoadedSerialSettings(p.serialSettings());
}

bool setTlCtFromCommsParams() {
    FS_FUNC("setTlCtFromCommsParams");
    commsParams_t& p = CommsParams;
    runstate::comms_t& ct = runstate::TlCt;
    if (p.regnoType == linkutil::regnoInvalid) {
        platform::prompter().msgBox(QStringLiteral("Register number ") + p.regno +
                                        QStringLiteral(" is neither a register number nor an IP address."),
                                    platform::vbExclamation, QStringLiteral("Action"));
        return false;
    }
    if (p.regnoType == linkutil::regnoNumber) {
        if (p.regtype == keyboardFileType) {
            ct.commsType = runstate::commsFile;
        } else {
            ct.commsType = runstate::commsSerial;
            SerialControl& port = modemWindow().MSComm1();
            ct.MSComm = &port;
            // An empty number must not count as the same call: a direct line would match the empty
            // connectedModemNumber of a modem that has not dialled, and its port would not be
            // opened.
            const bool sameCall = !p.modemNumber.isEmpty() && p.modemNumber == p.connectedModemNumber;
            if (!sameCall) {
                // The port is about to be closed: a call on it is hung up in order first, so that
                // the connected state never outlives the call.
                if (p.modemConnected)
                    dropModemConnection([](const QString& text) { modemWindow().setModemStatusText(text); });
                // DialModem turns on RTS handshaking and DTR, which a direct line must not
                // inherit. A dialled register is left alone here, since the dial sets both itself.
                if (!isDialledNumber(p.modemNumber)) restoreDirectLine(port);
                // On false, TlCt already has the serial type and port but still the earlier
                // register's name, limits and credentials, so the caller must not go on with it.
                if (!openRegisterPort(port)) return false;
            }
        }
    } else {
        ct.Winsock = &modemWindow().Winsock1();
        ct.commsType = p.transport;
    }

    ct.regno = base::RNFormat(p.regno);
    ct.regnoKey = base::RNFormat(ct.regno);
    ct.regname = p.regname;
    ct.regtype = p.regtype;
    ct.retries = p.retries;
    // Packet size and count width follow from the register type; the stored row has no say in
    // them.
    const base::PacketLimits limits = base::packetLimitsFor(ct.regtype);
    ct.maxPacketChars = limits.maxPacketChars;
    ct.countWidth = limits.countWidth;
    ct.netName = p.netName;
    ct.netPassword = p.netPassword;
    return true;
}

QString GetCommsType(const runstate::comms_t& ct) {
    switch (ct.commsType) {
    case runstate::commsSerial:
        return QStringLiteral("Serial");
    case runstate::commsWeb:
        return QStringLiteral("WEB");
    case runstate::commsMws:
        return QStringLiteral("MWS");
    case runstate::commsFile:
        return QStringLiteral("File");
    default:
        return {};
    }
}

} // namespace registers
