#pragma once

// Reasons this subsystem adds to the link's last-error codes, for faults the older codes cannot
// tell apart. Their texts belong with the other failure texts.
namespace comms {

inline constexpr int errRegisterReturnedFailure = 54; // "Return=" with a value other than success
inline constexpr int errMalformedReply = 55;          // a reply line or frame the link cannot take
inline constexpr int errBadFileHeader = 56;           // a register's file header the layout cannot hold
inline constexpr int errRecordDoesNotFit =
    57; // a record longer than a packet, or a header value without a form
inline constexpr int errSendNotCompleted = 58; // the socket did not finish sending within its limit
inline constexpr int errNoRecordHandler = 59;  // a receive asked for a record handler not installed
inline constexpr int errSerialLineLost = 61;   // the serial device went away or the line hung up

} // namespace comms
