/*
 * Looks for a marker file by its relative name and, when it exists, leaves ForceRunTimeError by an
 * exception: a file access error if the file cannot be opened, otherwise the number from
 * numberFrom, which falls back to 42 for content it cannot use.
 */
#include "errortrap/ErrHdlr.h"

#include "base/FailSafe.h"
#include "base/FileRefusal.h"
#include "base/TlMiscNullSafe.h"
#include "base/csv.h"

#include <QFile>

#include <cmath>

namespace {

constexpr int kDefaultNumber = 42;

int numberFrom(const QByteArray& content) {
    if (content.isEmpty()) return kDefaultNumber;
    const qsizetype end = content.indexOf('\n');
    QString line = QString::fromLatin1(end < 0 ? content : content.left(end));
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!base::ScanCSV(line)) return kDefaultNumber;
    const QString field = base::NullSafeStr(base::csvFields[0]).toString().trimmed();
    bool numeric = false;
    const double value = field.toDouble(&numeric);
    // Tested before the cast, since "3e9" parses as a number but does not fit an int and so gives
    // 42; "7.6" rounds to 8.
    if (!numeric || !std::isfinite(value) || std::abs(value) > 2147483647.0) return kDefaultNumber;
    return int(std::llround(value));
}

} // namespace

void ForceRunTimeError() {
    QFile marker(QStringLiteral("ForceRunTimeError.txt"));
    if (!marker.exists()) return;
    if (!marker.open(QIODevice::ReadOnly)) base::raise(base::fileerr::pathFileAccess);
    const QByteArray content = marker.readAll();
    marker.close();
    base::raise(numberFrom(content));
}
