#include "database/upgrade/UpgradeValues.h"

namespace database::upgrade {

namespace {

const QLatin1String kCrLf("\r\n");

bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

QString leftPadded(const QString& s, int width) {
    return s.size() >= width ? s : QString(width - s.size(), QLatin1Char('0')) + s;
}

} // namespace

QVariant parityWord(const QVariant& letter) {
    if (letter.isNull()) return {};
    const QString s = letter.toString();
    if (s == QLatin1String("O")) return QStringLiteral("Odd");
    if (s == QLatin1String("E")) return QStringLiteral("Even");
    if (s == QLatin1String("N")) return QStringLiteral("None");
    return {};
}

QString commsLogWord(const QVariant& flag) {
    return !flag.isNull() && flag.toLongLong() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString registerNumberText(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("000000");
    const QString s = value.toString().trimmed();
    if (s.contains(QLatin1Char('.'))) return s;
    bool ok = false;
    const qlonglong n = s.toLongLong(&ok);
    if (!ok) return s;
    return leftPadded(QString::number(n), 6);
}

bool registerNumberTooLong(const QVariant& value) {
    const QString s = registerNumberText(value);
    return allDigits(s) && s.size() > 6;
}

qint64 keyGroupOf(qint64 keyValue) {
    return keyValue / 256;
}

QString maintenanceBlock(const QString& versionText, const QDateTime& when, const QString& lines) {
    const QString versionLine =
        (QString(41, QLatin1Char('-')) + QStringLiteral("Ver:") + versionText).right(41);
    const QString dateLine = QStringLiteral("Date:     ") + when.toString(QStringLiteral("dd/MM/yyyy")) +
                             QStringLiteral("    Time: ") +
                             when.toString(QStringLiteral("HH:mm:ss")).rightJustified(11, QLatin1Char(' '));
    return kCrLf + versionLine + kCrLf + dateLine + kCrLf + kCrLf + lines + kCrLf;
}

} // namespace database::upgrade
