#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// The conversation procedures of the link: open the link, send a job or message with retries,
// end a transmission, take one packet with its answer. Results: 1 done, 2 the register sent EOT,
// 3 stopped by the user, 0 failed, -1 NAK to the last attempt (on receive: EOT after our NAK),
// and on the socket protocol 5 and 6 for the last-packet and end frames.
namespace comms {

// Waits for `resp_char` on the serial line: 1 seen, -1 NAK, 2 EOT, 0 time-out or fault, 3 stopped.
int16_t wait_for_resp(runstate::comms_t& ct, int resp_char, int timeoutMs);
int16_t sendIdEnq(runstate::comms_t& ct);
int16_t sendJob(runstate::comms_t& ct, const QByteArray& Text);
int16_t sendMsg(runstate::comms_t& ct, runstate::pktType_t pktType, const QByteArray& Text, bool lastFlag);
int16_t sendEot(runstate::comms_t& ct, bool wait_for_enq);
int16_t sendAck(runstate::comms_t& ct, bool wait_for_response, QByteArray& buf, bool flagsOnlyForData = true);

// Most characters of one keyboard-file line, its quotes counted and its line end not; a longer line
// ends the read as a failure.
inline constexpr qsizetype maxKbdLine = 4096;

// The end of a keyboard file: a file written takes the place of the one it replaces only once it is
// whole on the disk; false, with the output file's reason 47, when the disk refused it, and the file
// that was there stays. A file read is closed.
[[nodiscard]] bool closeKeyboardFile(runstate::comms_t& ct);
// After a failed transmission: what was written is dropped and the file that was there stays.
void discardKeyboardFile(runstate::comms_t& ct);

} // namespace comms
