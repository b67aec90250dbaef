/*
 * Marks a caught run-time error as code 46 in the shared last-error state.
 */
#include "link/LinkFlags.h"

namespace comms {

void setCaughtLinkError(int number, const QString& place) {
    lastLinkError = linkerr::caughtRuntimeError;
    linkErrorNumber = number;
    linkErrorPlace = place;
}

} // namespace comms
