#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// The four small models without a directory job: the capacity values read from their own files,
// from which their fds rows are built (the LZ-C107 and MC-B120/130 rows by the link helpers).
namespace retrieve {

// Departments of an MC-B160: 30 or 15, from its preset file D1h. Like the other capacity values it is
// set only when its record arrives, and otherwise keeps the value of the previous read (0 after start).
inline int16_t maxDepartments160 = 0;

// Reads the preset file D1h of an MC-B160 and writes its rows from the template table fds160; 1 on
// success, 0 when the read failed or a row was refused.
int16_t get160FDS(comms::comms_t& ct);

comms::HandlerVerdict preset160_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);     // 20
comms::HandlerVerdict MaxNumbers130_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf); // 42
comms::HandlerVerdict MaxDepartment107_handler(comms::comms_t& ct, int32_t packet,
                                               const QByteArray& buf);                                  // 44
comms::HandlerVerdict MemoryType107_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf); // 45

} // namespace retrieve
