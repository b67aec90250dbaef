#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// The register's file directory: table fds replaced by a fresh copy read from the register.
namespace retrieve {

// Deletes the register's fds rows and reads its directory again by the model's method ("/90-00/",
// or the capacity files of the small models from which the rows are built). Runs in a transaction
// of its own (nested in the caller's, when there is one), so a failed read keeps the old rows.
// True when the read and, for the small models, the rows built from it succeeded and the stop flag
// is not set; the cached directory entry is forgotten either way.
[[nodiscard]] bool GetAndUpdateFDS(comms::comms_t& ct);

// Record handler 1: one directory record per packet, added to the transfer's fds rows.
comms::HandlerVerdict fds_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

} // namespace retrieve
