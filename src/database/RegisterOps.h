#pragma once

#include "platform/dao/Dao.h"

#include <QString>

#include <functional>

// Operations on one register across every table that holds its rows. Each runs in a workspace
// transaction of its own (nested inside the caller's when one is open), so a failure changes nothing.
namespace database {

// Always 0; a failure is a run-time error.
int ChangeRegTypeInAllTables(const platform::dao::Database& db, const QString& reg_Num, int new_reg_type);

enum class RenumberResult {
    Renumbered,
    UnknownType, // not renumber_Only and a type code outside both sets: nothing changed
};
RenumberResult ChangeRegisterNumber(const QString& new_ecr_Num, const QString& orig_ecr_Num,
                                    int orig_ecr_Type, bool renumber_Only, bool include_srv_and_functxt);
void UpdateRegisterNumber(const platform::dao::Database& db, const QString& field_Name,
                          const QString& new_ecr_Num, const QString& orig_ecr_Num);
// Deletes a register's all-files dump and its rows in every per-register table: the link helpers'
// ZotRegisterFromDatabase, which sits above this layer and is set here once at start-up. The deletion is
// all-or-nothing by itself (false: nothing was removed); DeleteRegister only reports it, and without one
// reports the deletion as failed.
using RegisterDeletion = std::function<bool(const QString& reg_Number, bool DeletePluAndDeptData)>;
void setRegisterDeletion(RegisterDeletion deletion);
void DeleteRegister(const QString& reg_Num, int reg_Type);
bool IsRegisterModified(const QString& regnum);
void MarkRegisterModified(const QString& regnum, bool modified);
// The mark that a register holds copied free and direct keys: the copy of its keyboard sets it, and its
// next Send takes the free keys along with the direct keys and clears it once they are sent. A register
// not in the list reads as unmarked and takes no mark.
bool IsKeyboardCopied(const QString& regnum);
void MarkKeyboardCopied(const QString& regnum, bool copied);

} // namespace database
