#include "base/FileNameOnDisk.h"

#include <QDir>
#include <QStringList>

namespace base {

QString fileNameOnDisk(const QString& folder, const QString& name, QDir::Filters kind) {
    if (name.isEmpty()) return {};
    // Every entry is compared, not filtered by the name: a name may hold the wildcards of a filter.
    QString found;
    for (const QString& entry : QDir(folder).entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry == name) return entry;
        if (found.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0) found = entry;
    }
    return found;
}

} // namespace base
