#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The error layer's numbered texts and the fixed formats of its lines and reports.
namespace errortrap {

inline constexpr char kCrLf[] = "\r\n";

QString fsText(int n);

QString fsDate(const QDateTime& t); // mm-dd-yyyy
QString fsTime(const QDateTime& t); // hh:mm:ss, 24-hour clock
// major + "." + minor as two digits + " [build " + revision as four digits + ", dbVer = " + N + "]"
QString versionWithDatabase();

// Print zones of 14 columns: a line of one value, and a line of a label and a value.
QString zoneLine(const QString& value);
QString zoneLine(const QString& label, const QString& value);
// The label followed by blanks up to the start of the next print zone.
QString toNextZone(const QString& label);

// "###,###,###": thousands groups, no leading zeros, 0 as an empty text.
QString formatThousands(qint64 value);
// "##.##": at most two decimals, the decimal separator always present, no leading 0.
QString formatTwoDecimals(double value);

} // namespace errortrap
