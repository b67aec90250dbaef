#pragma once

#include <functional>

// The Stop button of the progress form: after a confirmation it raises the stop flag and the
// modem-abort flag and, on a serial line, puts one address burst on the port so the register
// drops the conversation.
namespace lnk {

void cmdStopComms_Click();

// What the stop request needs of the link: the current transport and the burst on a serial line.
struct StopLink {
    std::function<int()> commsType;       // 0 serial, 1 HTTP, 2 socket, 3 keyboard file
    std::function<void()> sendAbortBurst; // one address burst, no job, no retries
};
void setStopLink(StopLink link);

// Sets the modem-abort flag, which ends Wait and the modem waits at once.
void ModemStopComms();

} // namespace lnk
