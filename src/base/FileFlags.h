#pragma once

#include <QString>

// The read-only attribute of a file.
namespace base {

bool isFileReadOnly(const QString& filespec);
// Makes a read-only file writable; a failure raises run-time error 75.
void ClearReadOnlyFlag(const QString& filespec);

} // namespace base
