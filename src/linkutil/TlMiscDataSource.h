#pragma once

#include "runstate/comms_t.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Rows of a query on the run's connection, walked one at a time; their fields land in csvFields.
namespace linkutil {

// Opens selstr (with its bound values) on ct.db into ct.rs. False when the first row belongs to a
// register of another type than ct.regtype; the rows stay open either way.
[[nodiscard]] bool dataSource_open(runstate::comms_t& ct, const QString& selstr, int32_t& RsRows,
                                   const QVariantList& params = {});
bool dataSource_eof(const runstate::comms_t& ct);
bool dataSource_scan(runstate::comms_t& ct, int32_t lineNo, const QStringList& fieldNames);
void dataSource_next(runstate::comms_t& ct);
void dataSource_close(runstate::comms_t& ct);

} // namespace linkutil
