#pragma once

#include <QList>
#include <QString>

// The department to PLU-group link table, read from the file that option 32 names.
namespace base {

struct DuzuzDeptLink {
    qint16 department = 0;
    qint16 pluGroup = 0;
    QString description;
};

// Element i holds line i of the last file read; element 0 is never filled.
const QList<DuzuzDeptLink>& duzuzDeptLinks();
void clearDuzuzDeptLinks(); // for tests

// Reads program folder + "/" + file_Name. False when the file is missing, a line fails to scan or a
// number field is not a 16-bit whole number; the lines before the failing one keep their new values.
[[nodiscard]] bool ReadDuzuzDeptToPluGroupLinkFile(const QString& file_Name);

} // namespace base
