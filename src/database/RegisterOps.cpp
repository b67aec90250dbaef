/*
 * Renumbers, retypes, deletes and marks a register in the working database. The changes that span
 * tables walk the catalogue instead of a fixed list, so a new table takes part as soon as it has
 * the field looked for. Such a walk runs inside a Transaction committed after its last table.
 * Deletion is handed to a function set at start-up, while the marks are read and written straight
 * in RegisterParameters.
 */
#include "database/RegisterOps.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "base/NumberTexts.h"
#include "database/Descriptions.h"
#include "database/NonCommsLog.h"
#include "database/Schema.h"
#include "database/Session.h"
#include "platform/Prompter.h"

namespace database {

namespace {

// Empty until setRegisterDeletion fills it. DeleteRegister tests it before the call, since calling
// an empty std::function throws.
RegisterDeletion& registerDeletion() {
    static RegisterDeletion deletion;
    return deletion;
}

// Brackets a table name for SQL, doubling a closing bracket inside it: a]b becomes [a]]b].
QString quoted(const QString& table) {
    QString q = table;
    q.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + q + QLatin1Char(']');
}

// The number is compared as passed, so the caller brings it to the stored form first.
void deleteRows(const QString& table, const QString& regno) {
    dbWorking.Execute(QStringLiteral("DELETE FROM ") + quoted(table) +
                          QStringLiteral(" WHERE RegisterNumber = ?"),
                      {regno}, true);
}

// Hands back a recordset that stands on the register's row, or raises NoCurrentRecord when the
// number is not in the list, so callers need no test of their own. Closing it is left to them.
platform::dao::Recordset registerRow(const QString& regnum) {
    platform::dao::Recordset rs =
        dbWorking.OpenRecordset(QStringLiteral("SELECT * FROM RegisterParameters WHERE RegisterNumber = ?"),
                                {base::RNFormat(regnum)});
    if (!AnyData(rs))
        base::raise(platform::dao::errc::NoCurrentRecord, QStringLiteral("No current record."),
                    QStringLiteral("RegisterParameters"));
    return rs;
}

} // namespace

int ChangeRegTypeInAllTables(const platform::dao::Database& db, const QString& reg_Num, int new_reg_type) {
    FS_FUNC_ARGS("ChangeRegTypeInAllTables", reg_Num + QStringLiteral(", ") + QString::number(new_reg_type));
    // db is const and the update needs a handle that is not, hence the copy; the code relies on it
    // standing for the same open database.
    platform::dao::Database target = db;
    platform::dao::Transaction txn(db.workspace());
    for (const platform::dao::TableDef& td : db.TableDefs()) {
        // Tables whose names begin with FreeKeyFunction are passed over here but not in
        // UpdateRegisterNumber: a renumbering reaches them, a change of type leaves them as they
        // are.
        if (td.Name().startsWith(QLatin1String("FreeKeyFunction")) || isSkippedTable(td.Name())) continue;
        // The field test covers RegType alone, yet the update also filters on RegisterNumber, so a
        // table with the first needs the second.
        if (!findField(td, QStringLiteral("RegType"))) continue;
        // Table names come from the catalogue; the values travel as parameters.
        target.Execute(QStringLiteral("UPDATE ") + quoted(td.Name()) +
                           QStringLiteral(" SET RegType = ? WHERE RegisterNumber = ?"),
                       {new_reg_type, reg_Num});
    }
    txn.commit();
    return 0;
}

RenumberResult ChangeRegisterNumber(const QString& new_ecr_Num, const QString& orig_ecr_Num,
                                    int orig_ecr_Type, bool renumber_Only, bool include_srv_and_functxt) {
    FS_FUNC_ARGS("ChangeRegisterNumber", orig_ecr_Num + QStringLiteral(" -> ") + new_ecr_Num);
    // One stored form for both the clearing and the renumbering, so the two select the same rows.
    const QString orig = base::RNFormat(orig_ecr_Num);
    // Opened before the clearing, so that deletes and renumbering stand or fall together.
    // UpdateRegisterNumber opens its own transaction nested inside this one.
    platform::dao::Transaction txn(dbWorkspace);
    if (!renumber_Only) {
        // Tested before the first delete, so leaving without a commit gives nothing up. With
        // renumber_Only the type is not looked at.
        if (!base::modelHas(orig_ecr_Type, base::Ability::renumberingClearsData))
            return RenumberResult::UnknownType;
        deleteRows(QStringLiteral("fds"), orig);
        deleteRows(QStringLiteral("allram"), orig);
        // Takes both the caller's wish and the model's ability. Otherwise the rows of these two
        // tables stay and are renumbered with the rest.
        if (include_srv_and_functxt &&
            base::modelHas(orig_ecr_Type, base::Ability::renumberingClearsSrvAndTexts)) {
            deleteRows(QStringLiteral("FuncText"), orig);
            deleteRows(QStringLiteral("SRVparameter"), orig);
        }
    }
    // Has to follow the deletes, which find their rows by the old number. The new number is
    // written as passed, while the old one was normalised above, so the caller supplies the new
    // one in its stored form.
    UpdateRegisterNumber(dbWorking, QStringLiteral("RegisterNumber"), new_ecr_Num, orig);
    txn.commit();
    return RenumberResult::Renumbered;
}

// field_Name merely chooses the tables. The column filtered and changed is RegisterNumber whatever
// name is passed, so a chosen table must have that column.
void UpdateRegisterNumber(const platform::dao::Database& db, const QString& field_Name,
                          const QString& new_ecr_Num, const QString& orig_ecr_Num) {
    FS_SUB_ARGS("UpdateRegisterNumber", orig_ecr_Num + QStringLiteral(" -> ") + new_ecr_Num);
    platform::dao::Database target = db;
    platform::dao::Transaction txn(db.workspace());
    for (const platform::dao::TableDef& td : db.TableDefs()) {
        if (isSkippedTable(td.Name()) || !findField(td, field_Name)) continue;
        target.Execute(QStringLiteral("UPDATE ") + quoted(td.Name()) +
                           QStringLiteral(" SET RegisterNumber = ? WHERE RegisterNumber = ?"),
                       {new_ecr_Num, orig_ecr_Num});
    }
    txn.commit();
}

// A later call replaces the earlier function, and an empty one takes it away, after which
// deletions are reported as failed.
void setRegisterDeletion(RegisterDeletion deletion) {
    registerDeletion() = std::move(deletion);
}

void DeleteRegister(const QString& reg_Num, int reg_Type) {
    FS_SUB_ARGS("DeleteRegister", reg_Num);
    bool deleted = false;
    if (registerDeletion()) {
        // The deletion is all-or-nothing by itself, dump file included: a transaction around it here
        // would let the dump go at the deletion's own commit, before this one. A disk that refuses it
        // makes a failed deletion, not a failure of the program.
        if (platform::dao::refusalOf([&] { deleted = registerDeletion()(reg_Num, false); })) deleted = false;
    }
    // Success is both shown and logged. A failure, whether from a missing function, a false result
    // or a refusing disk, is shown but leaves no entry in the log.
    if (deleted) {
        platform::prompter().msgBox(QStringLiteral("Register ") + reg_Num +
                                        QStringLiteral(" successfully deleted from database."),
                                    platform::vbInformation, QStringLiteral("Delete Result"));
        database::LogNonCommsMessage(QStringLiteral("Info: Register ") + reg_Num + QStringLiteral(", ") +
                                     EcrDescription(reg_Type) +
                                     QStringLiteral(", was removed from the database."));
    } else {
        platform::prompter().msgBox(QStringLiteral("There was a problem deleting register ") + reg_Num +
                                        QStringLiteral("."),
                                    platform::vbCritical, QStringLiteral("Delete Result"));
    }
}

// Raises an error for a register not in the list, where IsKeyboardCopied answers false.
bool IsRegisterModified(const QString& regnum) {
    FS_FUNC_ARGS("IsRegisterModified", regnum);
    platform::dao::Recordset rs = registerRow(regnum);
    const bool modified = platform::dao::isYes(rs.value(QStringLiteral("RegisterModified")));
    rs.Close();
    return modified;
}

void MarkRegisterModified(const QString& regnum, bool modified) {
    FS_SUB_ARGS("MarkRegisterModified", regnum);
    platform::dao::Recordset rs = registerRow(regnum);
    // The recordset takes new values between Edit and Update; without Update the change would be
    // dropped.
    rs.Edit();
    rs.setValue(QStringLiteral("RegisterModified"), modified);
    rs.Update();
    rs.Close();
}

bool IsKeyboardCopied(const QString& regnum) {
    FS_FUNC_ARGS("IsKeyboardCopied", regnum);
    return platform::dao::isYes(dbWorking.scalar(
        QStringLiteral("SELECT RegisterKbdCopied FROM RegisterParameters WHERE RegisterNumber = ?"),
        {base::RNFormat(regnum)}));
}

void MarkKeyboardCopied(const QString& regnum, bool copied) {
    FS_SUB_ARGS("MarkKeyboardCopied", regnum);
    // The flag goes in as the engine's own Yes or No value, the form isYes reads back.
    dbWorking.Execute(
        QStringLiteral("UPDATE RegisterParameters SET RegisterKbdCopied = ? WHERE RegisterNumber = ?"),
        {copied ? platform::dao::Yes : platform::dao::No, base::RNFormat(regnum)});
}

} // namespace database
