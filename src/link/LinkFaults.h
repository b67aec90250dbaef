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

// Reasons the senders set.
inline constexpr int errNoFdsEntry = 26;        // the register's directory has no entry for the file
inline constexpr int errBadDumpLine = 28;       // a line of the all-files dump that cannot be read
inline constexpr int errFreeKeyConversion = 29; // a free-key value that is no 16-bit key code
inline constexpr int errNotSupportedByEcr = 30; // the model has no such table
inline constexpr int errPluFileSetup = 53;      // the PLU file's entry gives no code size or known layout
inline constexpr int errBadTableData = 60;      // a stored value the register's record cannot carry
inline constexpr int errValueDoesNotFit = 62;   // a stored number its field would cut or lose the sign of
inline constexpr int errRecordRefused = 63;     // a record the register's file cannot hold: not sent
inline constexpr int errNegativePrice = 64;     // a negative price where no minus flag carries the sign

} // namespace comms
