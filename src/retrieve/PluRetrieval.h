#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

// The product list (tblPluRetail, PLUs and EANs alike) replaced by the register's PLU file 11h.
namespace retrieve {

inline constexpr int16_t pluFile = 17;

// Descriptions per PLU record of the 360, 380, 890 and 891, worked out by GetPLUs.
inline int16_t pluDescriptionCount = 0;

// False with lastLinkError 26 (no file 11h), or with lastLinkError as it was (description widths that
// fit no rule), nothing deleted; otherwise every product row is replaced by the file's records.
[[nodiscard]] bool GetPLUs(runstate::comms_t& ct);
// The read job with the model's field list and the receive; the link result.
comms::LinkResult getPLUsCommon(runstate::comms_t& ct);

// Record handler 3; stopTransfer after a refused row (lastLinkError 50).
comms::HandlerVerdict plu_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf);

// The product list's columns as the PLU and EAN retrievals write them.
const QStringList& pluColumns();

} // namespace retrieve
