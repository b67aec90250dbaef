#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// The list of linked bar codes (tblLinkedBarcodes) replaced by the register's EAN-to-PLU links.
namespace retrieve {

// The link file: B2h on the MC-B370 and MC-B390 families, 0Dh on every other type.
int16_t linkFileOf(int16_t regtype);

// False with lastLinkError 26 when the directory has no link file, nothing deleted.
[[nodiscard]] bool GetEanPluLinks(comms::comms_t& ct);

// Record handler 31; stopTransfer after a refused row (lastLinkError 50).
comms::HandlerVerdict linked_ean_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

} // namespace retrieve
