#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The value conversions of the schema upgrade, as plain functions over single values.
namespace dbupgrade {

// Defaults.parity letter to the word RegisterParameters keeps; an unknown letter gives Null, which
// the comms settings read as no parity word, instead of a zero-length text the table refuses.
QVariant parityWord(const QVariant& letter);
// Defaults.CommsLog flag to "Yes" / "No"; Null is No.
QString commsLogWord(const QVariant& flag);

// The stored form of a register number: a dotted address unchanged, a number padded to six digits.
// A number of more than six digits is kept whole rather than losing its leading digits.
QString registerNumberText(const QVariant& value);
bool registerNumberTooLong(const QVariant& value);

// A stored PLU number in its 14-digit form: digits padded on the left with "0", a menu link "FC"
// followed by its number padded to 12 digits; Null, longer values and other texts are unchanged.
QVariant pluNumber14(const QVariant& value);

// A key value as the text a rebuilt Text field holds: a number in decimal, Null as the empty text.
QString keyValueText(const QVariant& value);

// The key group of a key code: its high byte.
qint64 keyGroupOf(qint64 keyValue);

// Direct-key level code from an old key type and key value for a PLU code of `codeDigits` digits;
// Null for a key type without a code or an unknown code length.
QVariant directKeyLevelCode(const QVariant& keyType, const QVariant& keyValue, int codeDigits);

// The comms-log block of maintenance lines: blank line, version line, date and time, blank line,
// the lines, and a closing line end. `lines` holds complete lines, each ended by CR LF.
QString maintenanceBlock(const QString& versionText, const QDateTime& when, const QString& lines);

} // namespace dbupgrade
