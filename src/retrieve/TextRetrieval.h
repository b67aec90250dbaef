#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

// The register's function texts (FuncText) and receipt logo lines (tblLogoText).
namespace retrieve {

// False, nothing deleted: lastLinkError 30 on a model without function texts, 26 without the
// directory entry of its file where the model needs one.
[[nodiscard]] bool GetFuncText(comms::comms_t& ct);
// False, nothing deleted: lastLinkError 30 on the models whose logo has no line width.
[[nodiscard]] bool GetLogo(comms::comms_t& ct);

// Record handlers 12, 13 and 35; stopTransfer after a refused row (lastLinkError 50).
comms::HandlerVerdict functext_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict logo_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
// Every packet, the header included, as one row of the RAM image's columns into the transfer's rows.
comms::HandlerVerdict graphic_logo_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

const QStringList& funcTextColumns();
const QStringList& logoColumns();

} // namespace retrieve
