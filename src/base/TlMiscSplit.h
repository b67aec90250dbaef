#pragma once

#include <QString>
#include <QStringList>

namespace base {

// s1 cut at every s2; s2 is appended first when s1 lacks it, so the list has at least two elements.
QStringList SSplit(QString s1, const QString& s2);

} // namespace base
