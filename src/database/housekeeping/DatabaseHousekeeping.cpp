/*
 * Brings a database left under an old file name to its current one, and turns a copied database
 * into an empty one for a new customer. The start-up path picks the file, renames it, checks for
 * the reference database, deletes obsolete files and hands over to the upgrade; a check or file
 * operation that fails there shows a message and ends the program. The emptying path deletes rows
 * in one transaction, then compacts, and reports failure through its result. Both reach the
 * upgrade, compaction, workspace and notes through one shared set of replaceable functions.
 */
#include "database/housekeeping/DatabaseHousekeeping.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "database/upgrade/UpdateDatabaseVersion.h"
#include "database/upgrade/UpgradeSupport.h"
#include "platform/EndProgram.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/dao/Dao.h"

namespace database::housekeeping {

namespace {

// The database names are relative, so they are looked up in the current directory, while the
// reference and obsolete files are looked up in the program folder.
const QString oldSecureDatabase = QStringLiteral("Secure TavikLink.mdb");
const QString oldPalquinDatabase = QStringLiteral("Vostrel.mdb");
const QString palquinDatabase = QStringLiteral("Palquin.mdb");
const QString referenceDatabase = QStringLiteral("dbUpdates.mdb");
// The order counts: clearObsoleteFiles notes a deletion by its index here, so blank.mdb, at index
// 3, goes without a note.
const QStringList obsoleteProgramFiles = {QStringLiteral("Secure TavikSmart.mdb"),
                                          QStringLiteral("Secure dbUpdates.mdb"),
                                          QStringLiteral("SecuredbUpdates.mdb"), QStringLiteral("blank.mdb")};
constexpr int loggedObsoleteDeletes = 3; // only the first three deletions are maintenance worth noting

// The program's own procedures unless a test puts others in their place.
struct Collaborators {
    UpgradeProcedure upgrade = [](const QString& dbName) {
        database::upgrade::updateDatabaseVersion(dbName);
    };
    // The file is not the working database and nobody has it open: the copy made for a new customer.
    CompactProcedure compact = [](const QString& dbName) {
        // A DaoError becomes false, which deleteAllDatabaseData passes on in its result; other
        // exceptions go through to the caller.
        try {
            platform::dao::CompactDatabaseInPlace(dbName, database::compactedPathFor(dbName));
            return true;
        } catch (const platform::dao::DaoError&) {
            return false;
        }
    };
    // The explicit return type keeps this a reference to the session's own workspace; a deduced
    // one would be a copy.
    WorkspaceProvider workspace = []() -> platform::dao::Workspace& { return database::dbWorkspace; };
    MaintenanceNote note = [](const QString& line) { database::upgrade::maint::record(line); };
};

// Built with the defaults on first use, then shared by the setters and both procedures, so a
// replacement lasts until it is set again.
Collaborators& collaborators() {
    static Collaborators c;
    return c;
}

void noteMaintenance(const QString& line) {
    if (collaborators().note) collaborators().note(line);
}

// Put together on each call, so it follows the current value of base::programFamilyName.
QString familyDatabaseName() {
    return base::programFamilyName + QStringLiteral(".mdb");
}

QString inProgramFolder(const QString& name) {
    return QDir(base::programFolder).filePath(name);
}

// Callers rely on this not returning: chooseRename has no value to give after noDatabaseFound. The
// exit code is 1.
[[noreturn]] void endWithMessage(const QString& text, int icon, const QString& title) {
    platform::prompter().msgBox(text, platform::vbOKOnly + icon, title);
    platform::EndProgram::now(1);
}

[[noreturn]] void bothDatabasesPresent() {
    endWithMessage(
        QStringLiteral("You have both an old (Secure TavikLink.mdb) and a new (") + familyDatabaseName() +
            QStringLiteral(") database in the current directory.  Please delete whichever of these you "
                           "don't want and run ") +
            base::programShortName + QStringLiteral(" again."),
        platform::vbExclamation, QStringLiteral("Error Converting Database"));
}

[[noreturn]] void noDatabaseFound() {
    endWithMessage(
        QStringLiteral("There was no database found in the current directory, either 'Secure "
                       "TavikLink.mdb' or '") +
            familyDatabaseName() + QStringLiteral("'.  You may need to restore from a backup or reinstall ") +
            base::programDisplayName + QStringLiteral("."),
        platform::vbExclamation, base::programDisplayName + QStringLiteral(" - Error Updating Database"));
}

[[noreturn]] void referenceDatabaseMissing() {
    const QString& name = base::programShortName;
    endWithMessage(
        QStringLiteral("This installation of ") + name +
            QStringLiteral(" appears to be incomplete.  The file 'dbUpdates.mdb' is missing.  Please "
                           "uninstall ") +
            name +
            QStringLiteral(" and repeat the installation.  If the problem exists please contact your "
                           "supplier."),
        platform::vbCritical, name + QStringLiteral(" - File Missing"));
}

// Reached when the rename fails and when an obsolete file cannot be deleted, whatever the cause of
// the failure.
[[noreturn]] void databaseInUse() {
    const QString& name = base::programShortName;
    endWithMessage(
        name +
            QStringLiteral(" tried to open the database to perform a necessary maintenance function.  "
                           "It appears that the database is currently open.  Please close the "
                           "application which has it open and run ") +
            name + QStringLiteral(" again.  ") + name + QStringLiteral(" will now terminate."),
        platform::vbCritical, QStringLiteral("Database Maintenance Error"));
}

struct Rename {
    QString from;
    QString to;
};

// Which old file becomes a working database. The old Palquin name becomes Palquin.mdb in every edition.
Rename chooseRename() {
    // The Secure name is tried first, so an old Palquin file beside it is left alone. With both
    // the Secure and the family name present, the choice is left to the user, since either file
    // could hold the wanted data.
    if (QFileInfo::exists(oldSecureDatabase)) {
        if (QFileInfo::exists(familyDatabaseName())) bothDatabasesPresent();
        return {oldSecureDatabase, familyDatabaseName()};
    }
    if (QFileInfo::exists(oldPalquinDatabase)) return {oldPalquinDatabase, palquinDatabase};
    noDatabaseFound();
}

[[nodiscard]] bool renameDatabase(const Rename& rename) {
    // QFile::rename does not overwrite, so a target that already exists also gives false. The note
    // is written only after the rename has succeeded.
    if (!QFile::rename(rename.from, rename.to)) return false;
    noteMaintenance(QStringLiteral("Maint: Renamed ") + rename.from + QStringLiteral(" to ") + rename.to);
    return true;
}

// A failed delete puts the database back under its old name before the failure is reported.
[[nodiscard]] bool clearObsoleteFiles(const Rename& rename) {
    for (int i = 0; i < obsoleteProgramFiles.size(); ++i) {
        const QString path = inProgramFolder(obsoleteProgramFiles[i]);
        if (!QFileInfo::exists(path)) continue;
        // Files deleted before the failure stay deleted; a later run finds them absent and skips
        // them. With the old name back, chooseRename can find the database again at the next
        // start.
        if (!QFile::remove(path)) {
            (void)QFile::rename(rename.to, rename.from);
            return false;
        }
        if (i < loggedObsoleteDeletes)
            noteMaintenance(QStringLiteral("Maint: Deleted ") + obsoleteProgramFiles[i]);
    }
    return true;
}

} // namespace

void setUpgradeProcedure(UpgradeProcedure upgrade) {
    collaborators().upgrade = std::move(upgrade);
}
void setCompactProcedure(CompactProcedure compact) {
    collaborators().compact = std::move(compact);
}
// Unlike the other collaborators, an empty provider is not skipped: deleteAllDatabaseData raises
// error 91 when the file exists.
void setWorkspaceProvider(WorkspaceProvider workspace) {
    collaborators().workspace = std::move(workspace);
}
void setMaintenanceNote(MaintenanceNote note) {
    collaborators().note = std::move(note);
}

// The upgrade comes last, once the database has its new name and the obsolete files are gone. It
// is given base::databasePath, not the name chosen here.
void RenameDatabaseFiles() {
    FS_SUB("RenameDatabaseFiles");
    const Rename rename = chooseRename();
    if (!renameDatabase(rename)) databaseInUse();
    if (!QFileInfo::exists(inProgramFolder(referenceDatabase))) referenceDatabaseMissing();
    if (!clearObsoleteFiles(rename)) databaseInUse();
    if (collaborators().upgrade) collaborators().upgrade(base::databasePath);
}

namespace {

// These tables are emptied by name, whether or not they have a register number field.
const QStringList sharedLists = {QStringLiteral("tblLinkedBarcodes"), QStringLiteral("tblPluRetail"),
                                 QStringLiteral("tblDepartments")};
const QString keptDirectoryTemplate = QStringLiteral("FDS160");
const QString departmentProductRelation = QStringLiteral("tblDepartmentstblPluRetail");

// The whole field name must match, in any letter case: "RegNum" counts, "RegNum2" does not.
bool holdsRegisterRows(const platform::dao::TableDef& table) {
    for (const platform::dao::FieldInfo& field : table.Fields()) {
        const QString name = field.name.toLower();
        if (name == QLatin1String("regnum") || name == QLatin1String("registernumber")) return true;
    }
    return false;
}

// The exclusions are tested first, so FDS160 keeps its rows even if it has a register number
// field.
bool isEmptiedTable(const platform::dao::TableDef& table) {
    if (table.isSystem() || table.Name().compare(keptDirectoryTemplate, Qt::CaseInsensitive) == 0)
        return false;
    return sharedLists.contains(table.Name(), Qt::CaseInsensitive) || holdsRegisterRows(table);
}

bool hasRelationNamed(const platform::dao::Database& db, const QString& name) {
    for (const platform::dao::RelationInfo& relation : db.Relations())
        if (relation.name == name) return true;
    return false;
}

// Opens the file exclusively and closes it on both ways out. The transaction lives inside the try
// block, so on an exception it is destroyed before the handler closes the database.
void emptyTables(platform::dao::Workspace& ws, const QString& path) {
    platform::dao::Database db = ws.OpenDatabase(path, true);
    try {
        // One transaction over all tables: a failing delete leaves the copy as it was.
        platform::dao::Transaction transaction(ws);
        for (const platform::dao::TableDef& table : db.TableDefs()) {
            if (!isEmptiedTable(table)) continue;
            // Products may still refer to departments at this point, because the tables come in
            // the order TableDefs gives them. The relation is therefore dropped before the
            // department rows are deleted, and it is not created again here. The check by name
            // avoids deleting a relation the copy does not have.
            if (table.Name().compare(QLatin1String("tblDepartments"), Qt::CaseInsensitive) == 0 &&
                hasRelationNamed(db, departmentProductRelation))
                db.DeleteRelation(departmentProductRelation);
            // The brackets let a table name contain spaces or other special characters.
            db.Execute(QStringLiteral("Delete * from [") + table.Name() + QStringLiteral("]"), {}, true);
        }
        transaction.commit();
    } catch (...) {
        db.Close(); // the file must be free for its removal
        throw;
    }
    db.Close();
}

} // namespace

// A DaoError while emptying is swallowed and shows only as false; other exceptions, such as the
// missing workspace, reach the caller.
bool deleteAllDatabaseData(const QString& DBpath_and_Name) {
    FS_FUNC_ARGS("deleteAllDatabaseData", DBpath_and_Name);
    bool emptied = false;
    if (QFileInfo::exists(DBpath_and_Name)) {
        if (!collaborators().workspace)
            base::raise(91, QStringLiteral("No database workspace"), QStringLiteral("deleteAllDatabaseData"));
        try {
            emptyTables(collaborators().workspace(), DBpath_and_Name);
            emptied = true;
        } catch (const platform::dao::DaoError&) {
        }
    }
    // Compaction is called even when emptying failed, but cannot turn the result to true: emptied
    // false with compacted true still gives false. An empty compaction procedure counts as a
    // success.
    const bool compacted = !collaborators().compact || collaborators().compact(DBpath_and_Name);
    return emptied && compacted;
}

} // namespace database::housekeeping
