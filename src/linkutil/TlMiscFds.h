#pragma once

#include "runstate/FDSEntry.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Lookup of a register's file directory entries in table fds.
namespace linkutil {

// Loads the entry of (ct.regno, file) into ct.fds, which caches it: a repeated lookup of the same
// register and file answers from the cache. False when the table holds no row or more than one; ct.fds
// then keeps what it held.
[[nodiscard]] bool GetFDSEntry(runstate::comms_t& ct, int16_t file);
// The same for any register, into the caller's record, without the cache.
[[nodiscard]] bool getTLFDSEntry(const QString& reg_Number, int16_t file, runstate::FDSEntry& f);

// Makes the next GetFDSEntry of ct query the table (its cached register number becomes "0").
void invalidateFdsCache(runstate::comms_t& ct);
// Makes every next GetFDSEntry query the table: a register's directory rows were rewritten or
// deleted, or another database was opened.
void fdsDirectoryChanged();

// Name of the size column of field n (1..79): "F<n>Size".
QString fdsSizeColumn(int n);

} // namespace linkutil
