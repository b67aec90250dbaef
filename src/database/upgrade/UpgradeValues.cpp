#include "database/upgrade/UpgradeValues.h"

namespace dbupgrade {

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

QString lastChars(const QString& s, int n) {
    return n <= 0 ? QString() : s.right(n);
}

// Format(value, "00000000000000"): a number, or a text holding one, padded to 14 digits; other
// texts unchanged; Null stays Null.
QVariant format14(const QVariant& value) {
    if (value.isNull()) return {};
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok) return value.toString();
    const QString digits = QString::number(n < 0 ? -n : n);
    return (n < 0 ? QStringLiteral("-") : QString()) + leftPadded(digits, 14);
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

QVariant pluNumber14(const QVariant& value) {
    if (value.isNull()) return {};
    const QString s = value.toString();
    if (s.isEmpty() || allDigits(s)) return leftPadded(s, 14);
    if (s.size() > 2 && s.startsWith(QLatin1String("FC")) && allDigits(s.mid(2)))
        return QStringLiteral("FC") + leftPadded(s.mid(2), 12);
    return s;
}

QString keyValueText(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

qint64 keyGroupOf(qint64 keyValue) {
    return keyValue >= 0 ? keyValue / 256 : -((-keyValue + 255) / 256);
}

QVariant directKeyLevelCode(const QVariant& keyType, const QVariant& keyValue, int codeDigits) {
    if (keyType.isNull() || codeDigits < 0) return {};
    const QString formatted = format14(keyValue).toString(); // Null reads as the empty text
    bool ok = false;
    const int type = keyType.toInt(&ok);
    if (!ok) return {};
    switch (type) {
    case 0:
        return QStringLiteral("FF") + lastChars(formatted, codeDigits - 2);
    case 1:
        return QStringLiteral("FE") + lastChars(formatted, codeDigits - 2);
    case 2:
        return lastChars(formatted, codeDigits);
    default:
        return {};
    }
}

QString maintenanceBlock(const QString& versionText, const QDateTime& when, const QString& lines) {
    const QString versionLine =
        (QString(41, QLatin1Char('-')) + QStringLiteral("Ver:") + versionText).right(41);
    const QString dateLine = QStringLiteral("Date:     ") + when.toString(QStringLiteral("dd/MM/yyyy")) +
                             QStringLiteral("    Time: ") +
                             when.toString(QStringLiteral("HH:mm:ss")).rightJustified(11, QLatin1Char(' '));
    return kCrLf + versionLine + kCrLf + dateLine + kCrLf + kCrLf + lines + kCrLf;
}

} // namespace dbupgrade
