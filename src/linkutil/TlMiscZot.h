#pragma once

#include <QString>
#include <QStringList>

// Removing a register, with everything stored for it, from the working database.
namespace linkutil {

// The per-register tables, in the order their rows are deleted.
const QStringList& registerTables();

// False when DeletePluAndDeptData is False and any step failed: then nothing was removed.
// With DeletePluAndDeptData True it empties the product and department lists instead.
[[nodiscard]] bool ZotRegisterFromDatabase(const QString& reg_Number, bool DeletePluAndDeptData);

// "Suck" + the register key + ".txt": the register's all-files dump in the current folder; empty for
// a register number that is neither a stored number nor a dotted address.
QString dumpFileName(const QString& reg_Number);

} // namespace linkutil
