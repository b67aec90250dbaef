#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// Two record handlers that count records and store nothing; no request of the program uses them.
namespace retrieve {

// Records counted by count_handler over the program's run.
inline int32_t recordTotal = 0;

comms::HandlerVerdict count_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);       // 28
comms::HandlerVerdict presetTable_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf); // 30

} // namespace retrieve
