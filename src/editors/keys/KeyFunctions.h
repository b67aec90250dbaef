#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The key functions of the register models: which key-function and key-group table serves a model,
// and the reads of those tables that the key editors and their pickers make. A table a model names may
// be missing from the database (several models ship without one); every read then finds nothing, and a
// table name reaches SQL only after the catalogue has it.
namespace editors::keys {

// A key code's high byte is its key group; 65535 is the empty keystroke, "INHIBIT".
inline constexpr int32_t kInhibitCode = 65535;
inline int32_t keyGroupOf(int32_t code) {
    return code / 256;
}

struct KeyFunctionEntry {
    int32_t keyValue = 0;
    QString keyFunction;
    bool operator==(const KeyFunctionEntry&) const = default;
};

struct KeyGroupEntry {
    int32_t skg = 0;
    QString description;
};

// The free-key editor's key-function table of a model: 107, 160, 5800 and 5801 share the MC-B870's.
QString freeKeyFunctionTable(int regtype);
// The auto-key editor's: the same folding of twin models, but each model keeps its own table (107 and
// 160 their own ones).
QString autoKeyFunctionTable(int regtype);
// The four families of key codes: the LZ-107 and MC-B160, the MC-B120 and MC-B130, the other one-byte
// models, and the models of two-byte codes.
enum class KeyFamily { Lz107Mc160, Mc130, OneByte, TwoByte };
// None for the models outside the four families.
std::optional<KeyFamily> keyFamilyOf(int regtype);

// The key-group table the key-function picker lists for a model; none for the models outside the
// four families.
std::optional<QString> keyGroupTableFor(int regtype);

// The name as the catalogue holds it, when the working database has that table.
bool keyTableExists(const QString& table);

// Every function of a key-function table, in name order (none when the table is missing).
QList<KeyFunctionEntry> keyFunctions(const QString& table);
// The functions of one key group, in name order.
QList<KeyFunctionEntry> keyFunctionsOfGroup(const QString& table, int32_t skg);
// The functions whose name holds `text` anywhere, letters without regard to case and every character
// taken as itself (no wildcards), in name order.
QList<KeyFunctionEntry> keyFunctionsContaining(const QString& table, const QString& text);
// The function of one key code as the table holds it now; none when it has no such row.
std::optional<KeyFunctionEntry> keyFunction(const QString& table, int32_t keyValue);

// The groups of a key-group table in description order; without `withSmartCardGroups` the groups
// only smart-card registers use are left out.
QList<KeyGroupEntry> keyGroups(const QString& table, bool withSmartCardGroups);

} // namespace editors::keys

namespace editors::keys {

// The tables of the register in the auto-key editor, as its key-function picker reads them:
// keyFunctionTable is set when a register is chosen there, keyGroupTable when a keystroke is clicked
// (empty for a model without key groups).
inline QString keyFunctionTable;
inline QString keyGroupTable;

} // namespace editors::keys
