#include "base/FileFlags.h"

#include "base/FailSafe.h"
#include "base/FileRefusal.h"

#include <QFile>
#include <QFileInfo>

namespace base {

namespace {

// The read-only attribute is a file without any write bit in its mode; who runs the program (root
// writes everything) does not change what the file says of itself.
constexpr QFileDevice::Permissions anyWrite =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

} // namespace

bool isFileReadOnly(const QString& filespec) {
    FS_FUNC_ARGS("isFileReadOnly", filespec);
    const QFileInfo info(filespec);
    return info.exists() && !info.isDir() && (info.permissions() & anyWrite) == 0;
}

void ClearReadOnlyFlag(const QString& filespec) {
    FS_SUB_ARGS("ClearReadOnlyFlag", filespec);
    if (!isFileReadOnly(filespec)) return;
    QFile file(filespec);
    if (!file.setPermissions(file.permissions() | QFileDevice::WriteOwner))
        base::raise(fileerr::pathFileAccess, QStringLiteral("Path/File access error"), filespec);
}

} // namespace base
