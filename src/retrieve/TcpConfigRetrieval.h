#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// The register's TCP/IP interface settings (file 0Fh) into its one tblTcpConfig row.
namespace retrieve {

// False, nothing deleted, lastLinkError 30 without a directory entry for file 0Fh. True when the
// transfer ended normally and its last data packet held the end record, which stored the row.
[[nodiscard]] bool GetTcpConfig(comms::comms_t& ct);

// Record handler 39; stopTransfer after a refused row (lastLinkError 50).
comms::HandlerVerdict gamconfig_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

} // namespace retrieve
