#pragma once

#include "link/LinkError.h"

#include <QString>

// The link's program-wide flags and last-error code live with the results window (LinkError.h);
// the conversation code names them here.
namespace comms {

using lnk::bStopComms;
using lnk::lastLinkError;
using lnk::linkErrorNumber;
using lnk::linkErrorPlace;
using lnk::modemAbort;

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

} // namespace comms
