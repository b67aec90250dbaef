#pragma once

#include "runstate/comms_t.h"

#include <QString>

class QTextStream;

namespace runstate {

// The ten lines about the comms record that an error report carries, each ended by CR LF.
QString commsTraceText(const comms_t& ct);
// Writes them into the error report being written; always 0.
int fsCommsTrace(const comms_t& ct, QTextStream& out);

} // namespace runstate
