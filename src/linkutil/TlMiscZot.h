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

// Empties the product and department lists of the working database in one transaction; the database's
// refusal is raised. The linked EANs stay: they are the database's, and a later import of the products
// finds its links again.
void deleteProductsAndDepartments();

// "Suck" + the register key + ".txt": the register's all-files dump in the current folder; empty for
// a register number that could lead the name out of the folder (registerFilePart).
QString dumpFileName(const QString& reg_Number);

} // namespace linkutil
