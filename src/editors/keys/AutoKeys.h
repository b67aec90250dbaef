#pragma once

#include "editors/keys/KeyFunctions.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The auto keys of a register (table tblAutoKey: per auto key a sequence of 25 key codes) and the
// rules of their editor: the quick-edit keys, the captions of codes, and the closing of gaps.
namespace editors::keys {

inline constexpr int kAutoKeySteps = 25;
using KeyCodes = std::array<int32_t, kAutoKeySteps>;

struct Keystroke {
    QString caption;
    int32_t code = 0;
    bool operator==(const Keystroke&) const = default;
};
using KeySequence = std::array<Keystroke, kAutoKeySteps>;

// The keystroke a quick-edit key sets on a register model: a digit, ".", "X", "S", "Z", "I" or "T",
// in either case. None for any other character, and none for "T" on a model that has no TL/CASH code.
std::optional<Keystroke> quickEditKey(QChar typed, int regtype);

// The kept keystrokes moved to the front in their order, every INHIBIT (code 65535) after them. A gap is
// told by its code, never by its caption.
void closeGaps(KeySequence& keys);

// The names of a key-function table by code (none when the table is missing), read once per register.
QHash<int32_t, QString> keyNames(const QString& table);
// A code's caption: its name, or for a code the table does not name, the code itself in hex ("0x1234"),
// so that it never reads as a gap or as the caption of another keystroke.
QString captionOf(const QHash<int32_t, QString>& names, int32_t code);

// The register's auto-key numbers in order.
QList<int> autoKeyNumbers(const QString& reg);
// The 25 codes of one auto key; none when the row is gone.
std::optional<KeyCodes> autoKeyCodes(const QString& reg, int keyNumber);
// Writes SKSN1..SKSN25 of the auto key and no other field; false when the row is gone.
[[nodiscard]] bool writeAutoKeyCodes(const QString& reg, int keyNumber, const KeyCodes& codes);

// What the auto-key editor and its key-function picker exchange (the editor's public members).
struct KeyPick {
    int32_t currentSKSN = 0;   // in: the keystroke's code; out: the chosen code
    QString currentSKSNdesc;   // out: the chosen function's name
    bool KeyFunction = false;  // out: a key function was chosen
    bool isTavikSmart = false; // in: list the groups of smart-card registers too
};

} // namespace editors::keys
