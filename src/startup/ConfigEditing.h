#pragma once

#include "base/Config.h"

#include <QList>
#include <QString>
#include <QVariant>

// What the options editor shows and writes, apart from its widgets.
namespace startup {

int editorDisplayMask(bool developerMachine); // 2, or 11 on a developer machine
bool rowShownInEditor(const base::ConfigOption& option, int displayMask);

QString optionValueText(const QVariant& value); // no value gives ""; a real number in the locale's form
int transportIndex(const QVariant& value);      // 0 unless the value is an index of the three items
inline const QStringList transportItems = {QStringLiteral("Don't Override"), QStringLiteral("TCP/IP"),
                                           QStringLiteral("MWS")};

// One ticked row of the editor as its controls hold it.
struct ConfigRowEntry {
    int position = 0; // 1..41
    int kind = base::kindBoolean;
    bool checked = false; // kind 0
    QString text;         // kinds 1, 2, 3
    int comboIndex = 0;   // kind 4
};

QString configLineValue(const base::ConfigOption& option, const ConfigRowEntry& row);

// Writes the rows into a new options file, the previous one kept as ".bak", then re-reads the file; a
// whole options file stands there at every instant, the old or the new, with the old file's mode.
// False when the new file could not be written whole or put in place: the user has been told which
// file and why, and the options file and the options in use stay as they were. True when the new file
// is in place, the user told when the disk would not confirm that it keeps it.
[[nodiscard]] bool reWriteConfig(const QList<ConfigRowEntry>& tickedRows);

} // namespace startup
