#pragma once

#include "registers/Modem.h"

#include <QString>

#include <cstdint>

// The work of the modem status form: bring up the modem connection for the register a run is about
// to talk to, reusing the call when the modem is already connected to its number.
namespace registers {

// What the dial shows on the modem status form.
class ModemStatusView {
public:
    virtual ~ModemStatusView() = default;
    virtual void setInfo(const QString& text) = 0; // lblFrModemInfo
    virtual void unload() = 0;                     // the form closes (once, whoever asks first)
};

// 0 the register can be talked to, 1 the dial failed (the form is unloaded). Status texts go to `lab`.
int16_t handleDialModem(ModemStatusView& form, const TextSink& lab);

// "Dialing ECR 000012, on 5551234.", a blank line, "Comms Settings are: COM1 at 9600,N,8,1".
QString dialInfoText();

// Hangs the current call up in order: HangupModem, the connected state cleared, the clock stopped
// and the main window's "Modem Connected" frame hidden.
void dropModemConnection(const TextSink& lab);

} // namespace registers
