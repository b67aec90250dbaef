#pragma once

#include "link/comms_t.h"

#include <QString>

// TEMPORARY until the layering lands: these move into link/LinkFaults.h and link/SendSession.h.
namespace comms {
inline constexpr int errNoFdsEntry = 26;
inline constexpr int errBadDumpLine = 28;
inline constexpr int errFreeKeyConversion = 29;
inline constexpr int errNotSupportedByEcr = 30;
inline constexpr int errBadTableData = 60;
void abandonFDS(comms_t& ct);
// Short label of the current stage of a long link job (moves to link/Progress.h).
inline QString stageLabel;
} // namespace comms
