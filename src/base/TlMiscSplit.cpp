#include "base/TlMiscSplit.h"

#include "base/FailSafe.h"

namespace base {

QStringList SSplit(QString s1, const QString& s2) {
    FS_FUNC("SSplit");
    if (s2.isEmpty()) return {s1, QString()}; // no separator to cut at: the text and an empty last element
    if (!s1.contains(s2, Qt::CaseSensitive)) s1.append(s2);
    return s1.split(s2, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

} // namespace base
