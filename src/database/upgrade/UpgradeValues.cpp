/*
 * Converts single values for the upgrade and lays out the log block, with no database access and
 * no state kept between calls.
 */
#include "database/upgrade/UpgradeValues.h"

namespace database::upgrade {

namespace {

const QLatin1String kCrLf("\r\n");

} // namespace

QVariant parityWord(const QVariant& letter) {
    if (letter.isNull()) return {};
    const QString s = letter.toString();
    if (s == QLatin1String("O")) return QStringLiteral("Odd");
    if (s == QLatin1String("E")) return QStringLiteral("Even");
    if (s == QLatin1String("N")) return QStringLiteral("None");
    // Matching is exact, so a lower-case letter also ends here.
    return {};
}

QString commsLogWord(const QVariant& flag) {
    // A flag of -1 gives Yes; text that is not a number converts to 0 and gives No.
    return !flag.isNull() && flag.toLongLong() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

bool registerNumberCut(const QVariant& value) {
    if (value.isNull()) return false;
    bool ok = false;
    const qlonglong n = value.toString().trimmed().toLongLong(&ok);
    // 1234567 is reported, 999999 is not, and neither is text that does not parse as a whole
    // number.
    return ok && (n > 999999 || n < 0); // a minus sign takes one of the six places
}

qint64 keyGroupOf(qint64 keyValue) {
    return keyValue / 256;
}

QString maintenanceBlock(const QString& versionText, const QDateTime& when, const QString& lines) {
    // Cutting from the left keeps the line at 41 characters: version text 1.23 leaves 33 dashes
    // before Ver:1.23.
    const QString versionLine =
        (QString(41, QLatin1Char('-')) + QStringLiteral("Ver:") + versionText).right(41);
    const QString dateLine = QStringLiteral("Date:     ") + when.toString(QStringLiteral("dd/MM/yyyy")) +
                             QStringLiteral("    Time: ") +
                             when.toString(QStringLiteral("HH:mm:ss")).rightJustified(11, QLatin1Char(' '));
    return kCrLf + versionLine + kCrLf + dateLine + kCrLf + kCrLf + lines + kCrLf;
}

} // namespace database::upgrade
