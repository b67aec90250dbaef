#pragma once

#include "linkutil/RegisterNumbers.h"
#include "runstate/CommsLogRegister.h"
#include "runstate/comms_t.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace platform {
class SerialControl;
}

// The comms settings of the register being worked on, and the one comms record built from them.
namespace registers {

struct commsParams_t {
    int16_t transport = 0; // of a TCP/IP register: 1 HTTP ("WEB"), 2 socket ("MWS")
    QString regno;         // as stored: six digits or a dotted IPv4 address
    int16_t regtype = 0;
    QString regname; // "Register " + regno when none is stored
    int16_t port = 0;
    int32_t baudRate = 0;
    QString parity; // first letter of the parity word
    int16_t dataBits = 0;
    int16_t stopBits = 0;
    QString modemNumber; // empty for a direct line
    bool modemHangup = false;
    QString connectedModemNumber; // the number the modem is connected to; written by dial and hang-up only
    bool modemConnected = false;  // written by dial and hang-up only
    int16_t retries = 0;
    int16_t modemTimeout = 0; // seconds
    QString commsLog;         // "Yes" or "No"
    int16_t logoWidth = 0;
    QString netName;
    QString netPassword;
    linkutil::regno_type_t regnoType = linkutil::regnoNumber;

    runstate::LoadedSerialSettings serialSettings() const {
        return {port, baudRate, parity, dataBits, stopBits};
    }
};

// The settings of the register loaded last, with the modem connection, which survives every load.
inline commsParams_t CommsParams;

// Loads the register's RegisterParameters row (it must exist) from the working database.
void setCommsParamsForRegno(const QString& regno);

// Builds TlCt from CommsParams: the transport, the main window's port (set up and opened unless the
// modem is connected to this register's number) or socket, number, name, type, retries, limits and
// credentials. False, after a message, when the port cannot be used or the number is invalid.
[[nodiscard]] bool setTlCtFromCommsParams();

// "Serial", "WEB", "MWS", "File", or "" for another transport kind.
QString GetCommsType(const runstate::comms_t& ct);

// The transport a register's comms record uses, from its stored column: an address goes over HTTP or the
// socket protocol, its type's default when neither is stored (older rows, or a register renumbered from a
// serial one); a register number keeps what is stored, serial for none.
int16_t registerTransport(linkutil::regno_type_t kind, int16_t regtype, const QVariant& stored);

// The transport kind CommsParams gives: 0 serial, 3 keyboard file (type 5899), else its transport.
int32_t commsKindOf(const commsParams_t& params);

// Closes the serial control if open, numbers it, sets it up with CommsParams and opens it. False,
// after the "Action" message with the control's error, when any step fails (the port is left closed).
[[nodiscard]] bool openRegisterPort(platform::SerialControl& port);

// A modem number that is a number: such a register is dialled before it is talked to.
bool isDialledNumber(const QString& modemNumber);

} // namespace registers
