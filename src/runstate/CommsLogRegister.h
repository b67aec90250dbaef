#pragma once

#include "database/Descriptions.h"

#include <QString>

// The register that the comms log header names: the one the comms record TlCt is set up for.
namespace runstate {

// The serial settings of the register last loaded for a run, as its comms settings hold them
// (CommsParams: port, baud rate, parity letter, data bits, stop bits). The register layer reports
// them each time it loads a register's settings.
struct LoadedSerialSettings {
    int port = 0;
    long baudRate = 0;
    QString parity;
    int dataBits = 0;
    int stopBits = 0;
};
void setLoadedSerialSettings(const LoadedSerialSettings& settings);

struct comms_t;
// The register of `ct` (number, type, transport) on the given serial settings.
database::RegisterConnection registerConnection(const comms_t& ct, const LoadedSerialSettings& serial);

// TlCt's register number, type and transport, with the serial settings the run uses: those of the
// serial control on the serial transport, else those last loaded. The start-up hands this to
// database::setCurrentRegisterSource.
database::RegisterConnection commsLogRegister();

} // namespace runstate
