#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The current register of the per-register editor forms, on the database side: which registers their
// register combo lists, and the stored name and type of a register. All read the working database.
namespace registers {

// The entries of an editor's register combo: every register in number order whose file directory
// holds fds_File (every register for the files 164, 179, 195, 210 and 212), only those numbered by an
// IP address when only_Tcp_Regs; "number - name" when include_Reg_Names and the name is not empty.
// selectIndex: the entry of lastRegisterNumberUsed, else 0.
struct RegisterComboList {
    QStringList entries;
    int selectIndex = 0;
};
RegisterComboList registerComboList(int16_t fds_File, bool include_Reg_Names, bool only_Tcp_Regs);

// The files every register's combo lists whatever its directory holds.
bool listsEveryRegister(int16_t fds_File);

// The register number of a combo entry: the text before its first blank.
QString registerNumberOfEntry(const QString& entry);

// The register an editor form works on: the one chosen in its register combo, with its stored type. The
// form holds it and hands it to the dialogs and pickers it opens.
struct EditedRegister {
    QString regno;             // as the combo lists it; "" when none is chosen
    int16_t regtype = 0;       // 0 for a Null type or no row
    QString formatted() const; // as the register's rows store it (RNFormat)
};

// The register the editors chose last, which the choice leaves in the comms record (TlCt.regno and
// regtype): a form starts on it until a register is chosen in its own combo.
EditedRegister editorsLastRegister();

// A register's stored name and type code; no value when it has no row. Null reads as "" and 0.
struct RegisterDetails {
    QString name;
    int32_t regtype = 0;
};
std::optional<RegisterDetails> registerDetails(const QString& reg_Num);

// The type code as decimal text, "0" for a Null type or no row; the name, "" for Null or no row.
QString registerTypeFromDatabase(const QString& reg_Num);
QString registerNameFromDatabase(const QString& reg_Num);

// Writes the name of an existing register; nothing for a number without a row.
void SaveRegisterName(const QString& reg_Num, const QString& new_Name);

// The grid position the free-key, function-text and PLU-picker grids keep (UpdateCurrentPosn).
inline int16_t gridCurrentRow = 0;
inline int16_t gridCurrentCol = 0;

} // namespace registers
