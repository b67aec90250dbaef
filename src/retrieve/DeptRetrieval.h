#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

// The department list (tblDepartments) replaced by the register's department file 01h.
namespace retrieve {

inline constexpr int16_t departmentFile = 1;

// False with lastLinkError 26 when the directory has no file 01h, nothing deleted.
[[nodiscard]] bool getDepts(comms::comms_t& ct);

// Record handler 4; stopTransfer after a refused row (lastLinkError 50).
comms::HandlerVerdict dept_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

// The columns its handler writes.
const QStringList& deptColumns();

} // namespace retrieve
