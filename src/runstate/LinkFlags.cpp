/*
 * Overwrites code, number and place together, so the three describe one error.
 */
#include "runstate/LinkFlags.h"

namespace runstate {

void setCaughtLinkError(int number, const QString& place) {
    lastLinkError = linkerr::caughtRuntimeError;
    linkErrorNumber = QString::number(number);
    linkErrorPlace = place;
}

} // namespace runstate
