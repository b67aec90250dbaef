#pragma once

#include "platform/dao/Dao.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// Conversion of a KV-5800 keyboard in the working database to a newer key-attribute set (Gaming or
// TavikSmart, registers::kbdConversion): existing attributes renumbered to open gaps, the set's new
// attributes added from its template table, the free keys renumbered alike, and the register's stored
// directory and RAM image deleted. Nothing is sent to the register.
namespace keyboard {

// The Tools menu's run over the registers the user picks; the argument is not read. True when a
// register was converted.
bool ConvertKeyboard(int16_t kbd_Conv);

// Converts the keyboard of register `reg` to the target of registers::kbdConversion in a transaction
// of its own on `wrk` (a savepoint inside the caller's): True when it was committed, with a success
// row and a comms-log block; False when a renumbering or the deletion of the directory failed and it
// was rolled back, reported as a failure the same ways. Any other database error (a missing or empty
// template, a missing table, a new attribute refused) is raised as a run-time error, nothing kept. A
// keyboard at a version with no step towards the target keeps its rows, yet loses its directory and
// RAM image and is reported converted. isTavikLinkDB selects the tables with the model number. The
// result rows name the register as TlCt.regno.
[[nodiscard]] bool KBDupgrade(platform::dao::Workspace& wrk, platform::dao::Database& db, const QString& reg,
                              bool isAlreadyTavikSmart, bool isTavikLinkDB, bool display_Progress = true);

// What became of a keyboard conversion, for its result row and comms-log block.
struct KeyboardConversion {
    bool converted = false;
    QString target;    // the attribute set's name in the log
    int keysAdded = 0; // the rows of the set's template table
    // The disk's refusal that failed it, when that was the cause; else a failure is a bad upgrade.
    std::optional<platform::dao::DaoError> refusal;
};
// The conversion of KBDupgrade, told to no one: for a caller whose own transaction holds it, so that
// it is reported (reportConversion) only once that transaction is committed or refused.
[[nodiscard]] KeyboardConversion convertKeyboard(platform::dao::Workspace& wrk, platform::dao::Database& db,
                                                 const QString& reg, bool isTavikLinkDB);
// The conversion's result row and comms-log block.
void reportConversion(const KeyboardConversion& conversion);

// The version code of a keyboard with `ac` key-attribute rows: 0 standard, 100 Gaming, 1 to 4 the
// TavikSmart versions, -1 any other count.
int16_t codeFromAttributeCount(int32_t ac);

// The field type of RegisterNumber in table fds of the working database (10 for Text).
int16_t RegisterNumberType(platform::dao::Database& db);
// The register number as the value bound for a register-number field of that type: text for Text,
// else the number.
QVariant fixRegisterNumber(const QVariant& regno, int16_t regnoType);

// A table with a register-number field ("RegisterNumber" or "RegNum") and a "RegType" field, names
// compared without regard to case; the register-number field's name and type.
bool hasRequiredFields(const platform::dao::TableDef& tb, QString& regNumFieldName, int16_t& regNumFieldType);
// Deletes the register's rows of the directory and RAM-image tables (fds, allram). False after a
// database error.
bool upgradeAllDatabase(platform::dao::Database& db, const QString& reg);

} // namespace keyboard
