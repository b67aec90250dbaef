#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

// The EAN rows of the product list (codes longer than six characters) replaced by the EAN file 31h.
namespace retrieve {

inline constexpr int16_t eanFile = 49;

// False with lastLinkError 26 (no file 31h) or 30 (a model without an EAN file), nothing deleted.
[[nodiscard]] bool GetEANs(comms::comms_t& ct);

// Record handler 14; stopTransfer after a refused row (lastLinkError 50).
comms::HandlerVerdict ean_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

// The columns its handler writes.
const QStringList& eanColumns();

} // namespace retrieve
