#pragma once

#include "editors/keys/KeyFunctions.h"
#include "platform/dao/DaoPaged.h"

#include <QList>
#include <QString>

#include <cstdint>

// The free keys of a register (table FreeKey, one row per keyboard position) and what the free-key
// editor and its picker share about them.
namespace editors::keys {

struct FreeKeyEntry {
    int16_t keyNumber = 0;
    int32_t keyValue = 0;
    QString keyFunction; // empty when the model's table has no row for the key value
};

// The register's free keys in key-number order, each with its function's name from `functionTable`
// (names empty when that table is missing).
QList<FreeKeyEntry> loadFreeKeys(const QString& reg, const QString& functionTable);
// The grid's rows: "Key" and "Key Function", sortable by either, each row keyed by its key number.
platform::dao::PagedSource freeKeyList(const QString& reg, const QString& functionTable);
// Writes the key value of one free key; false (nothing written) when the row is gone.
[[nodiscard]] bool writeFreeKeyValue(const QString& reg, int16_t keyNumber, int32_t keyValue);

// What the free-key editor hands its picker and the picker hands back. keyFunctionList[0] is the empty
// entry (key value 0, no name); entries 1.. are the model's functions in name order.
inline QList<KeyFunctionEntry> keyFunctionList{KeyFunctionEntry{}};
inline int16_t currentKeyNumber = 0;
inline QString currentKeyFunction;
inline int16_t chosenFunctionIndex = 0;
inline QString chosenKeyFunction;

} // namespace editors::keys
