#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// The register's RAM image: one row of table allram per packet of the "/50-00/" reply.
namespace retrieve {

// Replaces the register's image with a fresh one; True when the whole image was received and stored.
[[nodiscard]] bool GetAllRamData(comms::comms_t& ct);

// Record handler 2: stores the packet as upper-case hexadecimal text (the socket's bytes converted).
comms::HandlerVerdict allram_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

} // namespace retrieve
