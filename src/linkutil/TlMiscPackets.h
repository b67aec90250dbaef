#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace linkutil {

// The usual number of packets of a kind of data on the register's model; 0 when not known.
int16_t GetPacketsToUpload(const QString& who, const runstate::comms_t& ct);

// Reads the head of a received data packet: start address, number of records and the hex-digit
// position of the first record. False (with a reason) when the head or the records it announces do not
// fit the packet; the outputs then hold what was read and must not be used to index the packet.
[[nodiscard]] bool getNrecs(const runstate::comms_t& ct, const QByteArray& buf, int32_t& nrecs,
                            int16_t& rec_base, int32_t& Address, QString* reason = nullptr);

} // namespace linkutil
