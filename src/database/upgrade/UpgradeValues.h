#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The value conversions of the schema upgrade, as plain functions over single values.
namespace database::upgrade {

// Defaults.parity letter to the word RegisterParameters keeps; an unknown letter gives Null, which
// the comms settings read as no parity word, instead of a zero-length text the table refuses.
QVariant parityWord(const QVariant& letter);
// Defaults.CommsLog flag to "Yes" / "No"; Null is No.
QString commsLogWord(const QVariant& flag);

// A register number of more than six digits, of which its stored form keeps only the last six.
bool registerNumberCut(const QVariant& value);

// The key group of a key code: the code divided by 256, the remainder dropped.
qint64 keyGroupOf(qint64 keyValue);

// The comms-log block of maintenance lines: blank line, version line, date and time, blank line,
// the lines, and a closing line end. `lines` holds complete lines, each ended by CR LF.
QString maintenanceBlock(const QString& versionText, const QDateTime& when, const QString& lines);

} // namespace database::upgrade
