#pragma once

#include <QString>

// Program-wide state of the register link, read and written on the one GUI thread.
namespace runstate {

// Set to ask every conversation with a register to stop; the link's waits end on it.
inline bool bStopComms = false;
// Set by the Stop button through ModemStopComms; ends Wait and the modem waits.
inline bool modemAbort = false;

// Reason code of the last failed link step; the results window turns it into text.
inline int lastLinkError = 0;
// Kept with code 46: the run-time error number and where it was caught.
inline QString linkErrorNumber;
inline QString linkErrorPlace;

// The codes the link itself sets.
namespace linkerr {
inline constexpr int unknown = -1;
inline constexpr int stoppedByUser = 22;
inline constexpr int unauthorized = 39;
inline constexpr int socketDied = 40;
inline constexpr int socketTimedOut = 41;
inline constexpr int serialTimedOut = 42;
inline constexpr int connectTimedOut = 43;
inline constexpr int caughtRuntimeError = 46;
inline constexpr int outputFileFailed = 47;
inline constexpr int fdsRefused = 48;
inline constexpr int connectFailed = 49;
} // namespace linkerr

// Remembers a run-time error caught inside a conversation (code 46).
void setCaughtLinkError(int number, const QString& place);

} // namespace runstate
