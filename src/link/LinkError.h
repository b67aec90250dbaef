#pragma once

#include <QString>

// The reason code of the last failed link step and the flags every wait of the link watches.
namespace lnk {

inline int lastLinkError = 0;   // see errorReasonText for the codes
inline QString linkErrorNumber; // run-time error number kept with code 46
inline QString linkErrorPlace;  // "Wait For Response" or "Establish Recv Comms", with code 46
inline bool bStopComms = false; // the user asked every conversation to stop
inline bool modemAbort = false; // ends Wait and the modem waits at once

} // namespace lnk
