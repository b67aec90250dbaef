/*
 * Joins the default locale's short date with a fixed 24-hour time.
 */
#include "base/DateText.h"

#include <QLocale>

namespace base {

QString dateTimeText(const QDateTime& when) {
    return QLocale().toString(when.date(), QLocale::ShortFormat) + u' ' +
           when.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace base
