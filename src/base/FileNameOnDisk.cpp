#include "base/FileNameOnDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace base {

QString fileNameOnDisk(const QString& folder, const QString& name) {
    if (name.isEmpty()) return {};
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name))) return name;
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

} // namespace base
