#pragma once

#include <cstdint>

// What a receive conversation reports to its caller, and what a record handler answers the receive
// loop for each packet: two different meanings of the same small numbers, kept apart by type.
namespace comms {

// The result of establishRecvComms and of the link tests built on it.
enum class LinkResult : int16_t {
    done = 1,            // the register sent everything and ended the transmission
    failed = 0,          // stopped by the user, a refused address burst, an unexpected reply, a fault
    refused = -1,        // the register answered the job with EOT
    noAnswer = -2,       // a step of the conversation got no usable reply
    handlerStopped = -4, // the record handler asked to stop
    noStatusMatch = -6,  // the on-line status check only: the register answered, no status record matched
};

// A record handler's answer for one packet: goOn, or stop the transfer. A handler may return any
// other value to stop; the dispatcher passes it on unchanged.
enum class HandlerVerdict : int16_t { goOn = 0, stopTransfer = 1 };

inline constexpr int16_t resultNumber(LinkResult r) {
    return static_cast<int16_t>(r);
}

} // namespace comms
