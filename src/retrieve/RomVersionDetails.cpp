/*
 * Two text helpers without state: one cuts the number from a list entry, the other replaces an
 * empty name.
 */
#include "retrieve/RomVersionDetails.h"

namespace retrieve {

QString registerNumberOfEntry(const QString& entry) {
    const qsizetype blank = entry.indexOf(u' ');
    return blank < 0 ? entry : entry.left(blank);
}

QString registerNameShown(const QString& name) {
    return name.isEmpty() ? QStringLiteral("Not Named") : name;
}

} // namespace retrieve
