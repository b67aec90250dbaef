/*
 * Trace text is wanted while debug mode and comms logging are both on.
 */
#include "link/LinkLog.h"

#include "base/ProgramNames.h"
#include "database/CommsLog.h"

namespace comms {

bool linkTraceOn() {
    return base::bDebugMode && database::logComms;
}

} // namespace comms
