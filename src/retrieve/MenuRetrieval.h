#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

// The register's condiment tables (file 14h) and PLU menus (file ABh), one row per slot, the table's
// link and description on slot 1.
namespace retrieve {

// False, nothing deleted: lastLinkError 30 on a model without the file, 26 without its directory
// entry or without a PLU file 11h entry whose key size gives the slot width.
[[nodiscard]] bool GetCondimentFile(comms::comms_t& ct);
[[nodiscard]] bool GetPluMenuFile(comms::comms_t& ct);

// Record handlers 17 and 21; stopTransfer after a refused row (lastLinkError 50).
comms::HandlerVerdict condiment_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict plumenu_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

const QStringList& condimentColumns();
const QStringList& pluMenuColumns();

} // namespace retrieve
