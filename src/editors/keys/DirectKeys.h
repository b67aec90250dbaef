#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The preset direct keys of a register (table DirectKey, joined to the free keys that hold them) and
// the level codes of their level editor. A level code is w characters (w = twice the key size of the
// register's PLU file): "FF" and zeros for an inhibited level, "FE" and the department number for a
// department, the PLU number zero-filled for a PLU.
namespace editors::keys {

inline constexpr int kDirectKeyLevels = 10;

struct DirectKeyEntry {
    int16_t keyNumber = 0;     // DK#
    int16_t freeKeyNumber = 0; // FK#: the keyboard position that holds it
    bool isPreset = false;
    std::array<QString, kDirectKeyLevels + 1> codeLevel; // 1..10; "" for Null
};

// The direct-key editor's rows: element r belongs to grid row r (element 0 holds nothing); the level
// dialog reads and updates the element of the row it edits.
inline QList<DirectKeyEntry> directKeyList{DirectKeyEntry{}};

// Every preset direct key of the register with each free key that holds it, by DK# then FK#, with its
// first `levels` codes.
QList<DirectKeyEntry> loadPresetDirectKeys(const QString& reg, int levels);

// How a level shows in the editor's grid: "Inh.", a department's two digits, a PLU code as stored.
QString levelCell(const QString& code);

enum class LevelKind { None = -1, Inhibit = 0, Plu = 1, Dept = 2 };
LevelKind kindOfCode(const QString& code); // by its first two characters; anything else is a PLU

// The code width of a PLU file key of `labelSize` bytes, when the level editor can work with it
// (2 to 14 characters).
std::optional<int> levelCodeWidth(int16_t labelSize);

// The stored code of a level of that kind from the number in its box (w the code width).
QString levelCode(LevelKind kind, const QString& box, int w);

// The check of a level box: blank, or digits denoting at most the kind's maximum (w nines for a PLU,
// 99 for a department; no maximum for a level without a kind). Compared as digit strings, so an entry
// of any length is judged without overflow. On success `shown` is the box's new text.
struct LevelCheck {
    bool ok = true;
    QString message;
    QString shown;
};
LevelCheck checkLevelEntry(const QString& text, LevelKind kind, int w);

// Writes the given levels (1..10; no value: the level is left alone) of the register's direct key;
// false when its row is gone.
[[nodiscard]] bool
writeDirectKeyLevels(const QString& reg, int16_t keyNumber,
                     const std::array<std::optional<QString>, kDirectKeyLevels + 1>& codes);

} // namespace editors::keys
