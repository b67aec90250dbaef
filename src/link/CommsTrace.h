#pragma once

#include "link/comms_t.h"

#include <QByteArray>

class QIODevice;

namespace comms {

// The ten lines about the comms record that an error report carries, each ended by CR LF.
QByteArray commsTraceText(const comms_t& ct);
// Writes them to the open error log; a write fault is ignored, the report goes on.
int fsCommsTrace(const comms_t& ct, QIODevice& file);

} // namespace comms
