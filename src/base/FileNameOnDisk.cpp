#include "base/FileNameOnDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace base {

QString fileNameOnDisk(const QString& folder, const QString& name) {
    if (name.isEmpty()) return {};
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile()) return name;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

} // namespace base
