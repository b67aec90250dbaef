#pragma once

#include "runstate/comms_t.h"

// The Stop button of the progress form: after a confirmation it raises the stop flag and the
// modem-abort flag and, on a serial line, puts one address burst on the port so the register
// drops the conversation.
namespace comms {

void cmdStopComms_Click();

// The burst the stop puts on a serial line: three EOT, the register number, ENQ. Nothing else is
// sent, and the record's job is left as the interrupted transfer had it.
void sendStopBurst(runstate::comms_t& ct);

// Sets the modem-abort flag, which ends Wait and the modem waits at once.
void ModemStopComms();

// Pauses for `seconds`, pumping events; ends early when modemAbort is set, not on bStopComms.
void Wait(double seconds);

} // namespace comms
