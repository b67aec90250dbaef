/*
 * Supplies the error layer's wording and number formats. fsText maps a number to a fixed text or
 * to one composed from the clock or the host's data, and the remaining functions lay out labels,
 * dates and figures. Nothing is stored here: time, version and program names are fetched through
 * the hooks at each call.
 */
#include "errortrap/FailSafeText.h"

#include "errortrap/FailSafeHooks.h"
#include "errortrap/FailSafeLayer.h"

#include <QLocale>

#include <cmath>

namespace errortrap {

namespace {
constexpr int kZoneWidth = 14;

// Prefixes zeros and keeps the rightmost two characters: 7 becomes "007", then "07". A number
// above 99 keeps just its last two digits.
QString twoDigits(int v) {
    return QStringLiteral("00%1").arg(v).right(2);
}
QString fourDigits(int v) {
    return QStringLiteral("0000%1").arg(v).right(4);
}

// Version 2, minor 5, revision 31 and database version 7 give "2.05 [build 0031, dbVer = 7]".
QString programVersion() {
    const HostInfo& h = host();
    return QString::number(h.major) + QLatin1Char('.') + twoDigits(h.minor) + QStringLiteral(" [build ") +
           fourDigits(h.revision) + QStringLiteral(", dbVer = ") + QString::number(databaseVersion()) +
           QLatin1Char(']');
}

// The date and the time of one reading of the clock, so that a line written at midnight does not take
// its date from one day and its time from the next.
QString stampedNow(const QString& event) {
    const QDateTime now = hostNow();
    return fsDate(now) + QLatin1Char(' ') + fsTime(now) + event;
}
} // namespace

// In Qt's patterns capital MM is the month; the small mm in fsTime is the minutes.
QString fsDate(const QDateTime& t) {
    return t.toString(QStringLiteral("MM-dd-yyyy"));
}
QString fsTime(const QDateTime& t) {
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString versionWithDatabase() {
    return programVersion();
}

// Texts 20 and 31 read the clock at each call, so two calls can differ. A number without a case
// gives an empty text.
QString fsText(int n) {
    switch (n) {
    case 16:
        return QStringLiteral(" error");
    case 19:
        return QStringLiteral("Module    ");
    case 20:
        return stampedNow(QStringLiteral(" - start data capture"));
    case 23:
        return QStringLiteral("generated error");
    case 24:
        return QStringLiteral(" - Internal Error Handler");
    case 25:
        return QStringLiteral("An internal error ");
    case 26:
        return QStringLiteral(" has occurred in module FAILSAFE, procedure pfErr(), line ");
    case 27:
        return QStringLiteral("Error Information");
    case 28:
        return QStringLiteral("Call Tree & Arguments");
    case 29:
        return QStringLiteral("System State Information");
    case 30:
        return QStringLiteral("Procedure");
    case 31:
        return stampedNow(QStringLiteral(" - stop data capture"));
    case 32:
        return QStringLiteral("FailSafe(tm) : Program START");
    case 34:
        return QStringLiteral("Program Error Intercepted");
    case 35:
        return QStringLiteral("Line Number ");
    case 36:
        return QStringLiteral("Error No. ");
    case 37:
        return QStringLiteral("Description ");
    case 38:
        return QStringLiteral("Category ");
    case 42:
        return QStringLiteral("&Continue");
    case 44:
        return QStringLiteral("&Break to");
    case 48:
        return QStringLiteral("Procedure is unbalanced or contains calls to unbalanced routines. ");
    case 49:
        return QStringLiteral("'fsPOP()' was called without 'fsPUSH()'. ");
    case 50:
        return QStringLiteral("Choose OK to break into the debugger.");
    case 51:
        return QStringLiteral("Choose CANCEL to continue with program.");
    case 53:
        return QStringLiteral("FS 2.01");
    case 61:
        return QStringLiteral("Source ");
    case 62:
        return host().programFolder + QLatin1Char('/') + host().exeName + QStringLiteral(" ver ") +
               programVersion();
    default:
        return {};
    }
}

// The padding runs from 1 to 14 blanks. A label of 12 gets 2, while a label of exactly 14 gets a
// full 14, so label and value never touch.
QString toNextZone(const QString& label) {
    const qsizetype pad = kZoneWidth - label.size() % kZoneWidth;
    return label + QString(pad, QLatin1Char(' '));
}

QString zoneLine(const QString& value) {
    return QString(kZoneWidth, QLatin1Char(' ')) + value;
}

// A label shorter than 14 characters puts the value after 28 columns; one of 14 to 27 characters
// moves it on to 42.
QString zoneLine(const QString& label, const QString& value) {
    return QString(kZoneWidth, QLatin1Char(' ')) + toNextZone(label) + value;
}

QString formatThousands(qint64 value) {
    if (value == 0) return {};
    QLocale locale = QLocale::system();
    // The system's locale may carry the option to omit group separators; resetting the options
    // keeps them in.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value);
}

QString formatTwoDecimals(double value) {
    const QLocale locale = QLocale::system();
    // The steps depend on their order. Zeros are stripped up to the point, so 12.50 gives "12.5"
    // and 100 gives "100."; then a leading 0 goes, so 0.25 gives ".25" and 0 gives just ".". The
    // locale's separator comes last because the earlier steps look for a plain point.
    QString text = QString::number(std::round(value * 100.0) / 100.0, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.startsWith(QStringLiteral("0."))) text.remove(0, 1);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

} // namespace errortrap
