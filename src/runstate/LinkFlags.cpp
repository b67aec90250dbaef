#include "runstate/LinkFlags.h"

namespace comms {

void setCaughtLinkError(int number, const QString& place) {
    lastLinkError = linkerr::caughtRuntimeError;
    linkErrorNumber = QString::number(number);
    linkErrorPlace = place;
}

} // namespace comms
