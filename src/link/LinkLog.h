#pragma once

// The link's packet traces ("Send: ", "Recv: ") go to the comms log through linkutil::logTrace,
// which reads option 2 "Debugging Mode" on every call.
namespace comms {

// True while a trace line is worth building: comms logging is active (logComms) and the debugging
// flag read at the main window's load is set.
bool linkTraceOn();

} // namespace comms
