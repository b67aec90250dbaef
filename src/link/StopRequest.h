#pragma once

#include "runstate/comms_t.h"

// The Stop button of the progress form: after a confirmation it raises the stop flag and the
// modem-abort flag and, on a serial line, runs the loop-back test, of which only the opening
// address burst goes out, so the register drops the conversation.
namespace comms {

void cmdStopComms_Click();

// Sets the modem-abort flag, which ends Wait and the modem waits at once.
void ModemStopComms();

// Pauses for `seconds`, pumping events; ends early when modemAbort is set, not on bStopComms.
void Wait(double seconds);

} // namespace comms
