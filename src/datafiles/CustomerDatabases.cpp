/*
 * Switches the program from one customer database to another and makes new empty ones. The open
 * command turns a typed name or a browsed folder into a database file, renaming files left under
 * older names, and passes it to ChangeCurrentDatabase. That closes the working database, points
 * the shared folder and path at the new one, upgrades and opens it, and goes back to the old one
 * if it does not open. The create command copies the working database through a temporary file,
 * empties the copy and may then switch to it. base::databaseFolder, base::databasePath and the
 * process's current folder must change together.
 */
#include "datafiles/CustomerDatabases.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/FileFlags.h"
#include "base/FileNameOnDisk.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/Counts.h"
#include "database/Session.h"
#include "database/housekeeping/DatabaseHousekeeping.h"
#include "database/upgrade/UpdateDatabaseVersion.h"
#include "database/upgrade/UpgradeValues.h"
#include "platform/EndProgram.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "platform/dao/Dao.h"
#include "startup/LocalNames.h"
#include "startup/StartupSequence.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace datafiles {

namespace {

const QString crLf = QStringLiteral("\r\n");
const QString openDatabaseError = QStringLiteral("Error Opening Database");

// Returns a reference to the stored pointer so that setDatabaseSwitchWindow can assign through it.
// The window is not owned here: it must be replaced by null before it is destroyed. While it is
// null, refreshWindow does nothing.
DatabaseSwitchWindow*& switchWindow() {
    static DatabaseSwitchWindow* w = nullptr;
    return w;
}

// Empty until setDatabaseUpgrade fills it, and upgrade() then runs it in place of the built-in
// upgrade. Setting an empty function brings the built-in one back.
DatabaseUpgrade& upgradeOverride() {
    static DatabaseUpgrade upgrade;
    return upgrade;
}

void upgrade(const QString& dbName) {
    if (upgradeOverride())
        upgradeOverride()(dbName);
    else
        database::upgrade::updateDatabaseVersion(dbName);
}

QString familyFile() {
    return base::programFamilyName + QStringLiteral(".mdb");
}

QString secureFile() {
    return QStringLiteral("Secure ") + familyFile();
}

// The entry of that name in the folder, found without regard to letter case as the customer folders
// were made on a file system that ignores it; empty when there is none.
QString entryIn(const QString& folder, const QString& name, QDir::Filters kind = QDir::Files) {
    const QString onDisk = base::fileNameOnDisk(folder, name, kind);
    return onDisk.isEmpty() ? QString() : QDir(folder).filePath(onDisk);
}

void bothFilesError(const QString& shownFolder) {
    platform::prompter().msgBox(QStringLiteral("You appear to have both a '") + secureFile() +
                                    QStringLiteral("' and a '") + familyFile() +
                                    QStringLiteral("' in this directory [") + shownFolder +
                                    QStringLiteral("].  Please remove one or the other from the directory."),
                                platform::vbCritical, openDatabaseError);
}

// A read-only "Secure" file found by browsing: the flag goes, or the program ends.
void clearReadOnlyOrEnd(const QString& file) {
    if (!base::isFileReadOnly(file)) return;
    const int answer = platform::prompter().msgBox(
        QStringLiteral("The database that ") + base::programShortName +
            QStringLiteral(
                " has tried to open is 'Read Only'.  Do you wish to clear this flag and proceed?  ") +
            crLf + crLf + QStringLiteral("Selecting 'No' will terminate ") + base::programShortName +
            QStringLiteral("."),
        platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
        QStringLiteral("Opening database - Warning"));
    // The code counts on EndProgram::now not returning; if it did, the flag would be cleared in
    // spite of the No. The working database is closed first so that the program does not end with
    // it open.
    if (answer != platform::vbYes) {
        database::CloseTavikDbase();
        platform::EndProgram::now(0);
    }
    try {
        base::ClearReadOnlyFlag(file);
    } catch (const base::RuntimeError&) {
        // A browsed folder's file tests do not stop the command: the upgrade asks again.
    }
}

// Gives a database file left under an older name the current one. A rename never replaces a file, so
// an old file beside a current one stays as it is. False (after the message) when the folder holds
// both the "Secure" and the current name.
bool takeOlderNames(const QString& folder, const QString& shownFolder, bool browsed) {
    // The "Secure" name is looked at first, and finding it settles the matter: the file is either
    // renamed or reported as standing beside a current one. The result of a rename is ignored
    // because a failed one shows later: databaseFileIn then finds no current file, and the open
    // command reports that the folder has no database.
    const QString secure = entryIn(folder, secureFile());
    if (!secure.isEmpty()) {
        if (browsed) clearReadOnlyOrEnd(secure);
        // Has to be tested before the rename, since afterwards the two cases could not be told
        // apart.
        if (!entryIn(folder, familyFile()).isEmpty()) {
            bothFilesError(shownFolder);
            return false;
        }
        (void)QFile::rename(secure, QDir(folder).filePath(familyFile()));
        return true;
    }
    // The earlier product's file is this edition's database only where it bears the Palquin name.
    const QString palquin = QStringLiteral("Palquin.mdb");
    if (familyFile().compare(palquin, Qt::CaseInsensitive) != 0) return true;
    const QString older = entryIn(folder, QStringLiteral("Vostrel.mdb"));
    // With both files present the current one is used and the older one stays, with no message,
    // unlike the "Secure" case above.
    if (!older.isEmpty() && entryIn(folder, palquin).isEmpty())
        (void)QFile::rename(older, QDir(folder).filePath(palquin));
    return true;
}

// The database file of a customer folder, in the letter case it has on disk.
QString databaseFileIn(const QString& folder) {
    // When nothing is found the expected path is returned rather than an empty one, so the result
    // is no proof that a file exists; the open command tests it with isFile().
    const QString found = entryIn(folder, familyFile());
    return found.isEmpty() ? QDir(folder).filePath(familyFile()) : found;
}

void noDatabaseError(const QString& folder) {
    platform::prompter().msgBox(QStringLiteral("The directory [") + folder +
                                    QStringLiteral("], does not contain the ") + base::programDisplayName +
                                    QStringLiteral(" Database ") + familyFile() + QStringLiteral("."),
                                platform::vbCritical, openDatabaseError);
}

QString openPrompt() {
    return QStringLiteral("Please enter the name of the Customer Folder you wish to open. These are folders "
                          "created under [") +
           customerRoot() + QStringLiteral("].  Please note that if you enter a name here, ") +
           base::programShortName + QStringLiteral(" will look on the drive where it was installed. ") +
           crLf + crLf +
           QStringLiteral(
               "If the Customer Folder is on another drive, if you don't know the name, or wish to "
               "open a database in another location, leave blank and click OK.");
}

// The visibility of the boxes comes from the configuration, so after a switch this has to run once
// the new configuration has been read.
void refreshWindow() {
    DatabaseSwitchWindow* w = switchWindow();
    if (!w) return;
    w->setAllFilesBoxesVisible(base::getConfig(base::cfgEnableGetAllFiles).toBool());
    w->setPharmacyImportVisible(!base::getConfig(base::cfgQldPharmacyCode).toString().isEmpty());
    w->setMainCaption(startup::mainWindowCaption());
    w->setEditDatabaseCaption(startup::editDatabaseCaption());
}

// The registers are asked of the working database, so this is called only after the new one has
// opened.
void showNowUsing(const QString& sBuffer) {
    const QString nowUsing = QStringLiteral("Now using ") + base::programDisplayName +
                             QStringLiteral(" Database located in [") + sBuffer + QStringLiteral("].");
    if (database::NoRegistersExist())
        platform::prompter().msgBox(
            nowUsing + QStringLiteral(" ") + crLf + crLf +
                QStringLiteral("This database has no registers configured. You should "
                               "check your Comm Port settings and add your register(s)."),
            platform::vbExclamation, QStringLiteral("Changed Database - Setup Required"));
    else
        platform::prompter().msgBox(nowUsing, platform::vbInformation, QStringLiteral("Changed Database"));
}

// The three things ChangeCurrentDatabase alters, kept so that putBack can restore them. The
// process's current folder is held apart from the database folder because the two need not be the
// same.
struct WorkingDatabase {
    QString currentFolder;
    QString databaseFolder;
    QString databasePath;
};

// OpenTavikDbase is given no path, so the folder and path must be back in place before it is
// called.
void putBack(const WorkingDatabase& previous) {
    startup::ChangeDriveAndPath(previous.currentFolder);
    base::databaseFolder = previous.databaseFolder;
    base::databasePath = previous.databasePath;
    (void)database::OpenTavikDbase(false);
}

// A copy of the working database through the engine (sound with its write-ahead log), emptied and
// compacted under a temporary name and renamed into place only when all of that worked: a failure
// leaves no database that "Open Database" would take. The working database is closed meanwhile.
bool makeEmptyCopy(const QString& newFile) {
    // Lies beside its target, so the rename stays within one folder: "X.mdb" is built as
    // "X.mdb.new". The working database is opened again below whether or not the copy worked.
    const QString temporary = newFile + QStringLiteral(".new");
    database::CloseTavikDbase();
    bool made = false;
    {
        database::BusyPointer busy;
        try {
            platform::dao::CompactDatabase(base::databasePath, temporary);
            // The order of the two operands matters: the rename runs only when the emptying has
            // succeeded, so a copy that still holds the old customer's data does not get the final
            // name. QFile::rename also refuses to replace an existing file.
            made =
                database::housekeeping::deleteAllDatabaseData(temporary) && QFile::rename(temporary, newFile);
        } catch (const platform::dao::DaoError&) {
        }
        // Besides clearing up, this leaves the new folder empty, which the create command needs
        // for its rmdir to work.
        if (!made) QFile::remove(temporary);
    }
    (void)database::OpenTavikDbase(false);
    return made;
}

// The block in the comms log of the folder that was copied. The log records the creation; a log the disk
// refuses is told on its own and does not undo a database that was made.
void logCreation(const QString& shownFolder) {
    database::AppendCommsLogBlock(database::upgrade::maintenanceBlock(
        base::versionText, QDateTime::currentDateTime(),
        QStringLiteral("File: Created Customer Database ") + shownFolder));
}

void creationError(const QString& newFile) {
    platform::prompter().msgBox(QStringLiteral("There was a problem creating the file [") + newFile +
                                    QStringLiteral("].  The file ") + base::databasePath +
                                    QStringLiteral(" may be in use or write protected."),
                                platform::vbCritical, QStringLiteral("Error Creating Customer File"));
}

} // namespace

void setDatabaseSwitchWindow(DatabaseSwitchWindow* window) {
    switchWindow() = window;
}

void setDatabaseUpgrade(DatabaseUpgrade upgrade) {
    upgradeOverride() = std::move(upgrade);
}

QString customerRoot() {
    // Without a setting the root is a default folder under the home folder. A relative setting is
    // taken from the home folder and an absolute one is kept: "customers" becomes customers under
    // home, while "/data/customers" stays as it is.
    const QString set =
        platform::setting(QStringLiteral("CustomerDatabases"), QStringLiteral("CustomerRoot"));
    return QDir::cleanPath(set.isEmpty() ? QDir::home().filePath(QStringLiteral("palqarc.bak"))
                                         : QDir::home().absoluteFilePath(set));
}

QString customerFolderName(const QString& typed) {
    QString name = typed;
    // lastIndexOf gives -1 for a separator that is absent, so with none the cut is -1 and mid(0)
    // keeps the whole text. "C:\Shops\North.mdb" is cut after the last backslash to "North.mdb"
    // and then at its last dot to "North".
    const qsizetype cut = std::max({name.lastIndexOf(u'\\'), name.lastIndexOf(u':'), name.lastIndexOf(u'/')});
    name = name.mid(cut + 1);
    // The last dot always counts as the start of an extension, so "St. Ives" becomes "St" and
    // "a.b.c" becomes "a.b". A name whose only dot comes first becomes empty.
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0) name.truncate(dot);
    return name == QLatin1String(".") ? QString() : name; // ".." loses its last "." above
}

void mnuOpenDatabase_Click() {
    FS_SUB("mnuOpenDatabase_Click");
    auto& ask = platform::prompter();
    const QString name =
        customerFolderName(ask.inputBox(openPrompt(), QStringLiteral("Open Customer Database"), QString()));
    QString folder;
    QString databaseFile;
    // Typed text that reduces to nothing, such as "C:\", takes the browsing branch as well as an
    // empty answer.
    if (!name.isEmpty()) {
        const QString root = QDir(customerRoot()).absolutePath();
        // A folder that exists is taken in the spelling it has on disk. When there is none the
        // path is still built from the typed name, and the isFile() test below reports it with
        // that path.
        const QString existing = entryIn(root, name, QDir::Dirs);
        folder = existing.isEmpty() ? QDir(root).filePath(name) : existing;
        // False means that the message about the two files has been shown, so nothing more is
        // said. The last argument is false for a typed name, which means no question about a
        // read-only "Secure" file.
        if (!takeOlderNames(folder, folder, false)) return;
        databaseFile = databaseFileIn(folder);
    } else {
        // The dialog starts in the customer root when that exists and otherwise in the home
        // folder. section() keeps only what stands before the first null character of the answer.
        const QString chosen =
            ask.folderName({QStringLiteral("Select Location of ") + base::programDisplayName +
                                QStringLiteral(" Database."),
                            QDir(customerRoot()).exists() ? customerRoot() : QDir::homePath(),
                            {},
                            {}})
                .section(QChar(0), 0, 0);
        if (chosen.isEmpty()) return;
        folder = chosen;
        if (!takeOlderNames(folder, folder, true)) return;
        databaseFile = databaseFileIn(folder);
    }
    // The last test made before the working database is touched: up to here a return leaves the
    // program as it was.
    if (!QFileInfo(databaseFile).isFile()) {
        noDatabaseError(folder);
        return;
    }
    (void)ChangeCurrentDatabase(folder, databaseFile, true);
}

// Returns true only when the new database is open and the window has been refreshed. False comes
// either from the write test, before anything is closed, or after a failed opening, once the
// earlier folder and path have been put back.
bool ChangeCurrentDatabase(const QString& sBuffer, const QString& sNewDatabase, bool show_message) {
    FS_FUNC_ARGS("ChangeCurrentDatabase", sNewDatabase);
    // A database the program cannot write is not switched to; one marked read-only is offered to be
    // cleared by the upgrade instead.
    if (!base::isFileReadOnly(sNewDatabase)) {
        // An empty optional means that the file can be written. Otherwise the text gives the
        // reason, and the working database, still open at this point, stays in use.
        if (const std::optional<QString> why = database::whyNotWritable(sNewDatabase)) {
            platform::prompter().msgBox(*why + QStringLiteral("  ") + base::programShortName +
                                            QStringLiteral(" goes on using the database located in [") +
                                            base::databaseFolder + QStringLiteral("]."),
                                        platform::vbCritical, openDatabaseError);
            return false;
        }
    }
    // Has to be taken before the next four statements, which overwrite all three values.
    const WorkingDatabase previous{QDir::currentPath(), base::databaseFolder, base::databasePath};
    // The old database is closed while the shared path still names it; only then are the folder
    // and path moved on.
    database::CloseTavikDbase();
    startup::ChangeDriveAndPath(sBuffer);
    base::databaseFolder = sBuffer;
    base::databasePath = sNewDatabase;
    {
        database::BusyPointer busy;
        // The upgrade hands back no result, so whether the switch worked is judged by the opening
        // below. The block ends the busy pointer before a message box can appear.
        upgrade(base::databasePath);
    }
    // The message takes the folder from `previous` because base::databaseFolder already names the
    // new one. The old database is reopened only after the box has been answered.
    if (!database::OpenTavikDbase(false)) {
        platform::prompter().msgBox(QStringLiteral("The database [") + sNewDatabase +
                                        QStringLiteral("] could not be opened.  ") + base::programShortName +
                                        QStringLiteral(" goes on using the database located in [") +
                                        previous.databaseFolder + QStringLiteral("]."),
                                    platform::vbCritical, openDatabaseError);
        putBack(previous);
        return false;
    }
    if (show_message) showNowUsing(sBuffer);
    database::UpdatePLUCountDisplay();
    (void)base::readConfigFile(true, base::programShortName + QStringLiteral(".cfg"));
    // Comes after the configuration has been read again, or the boxes would follow the settings of
    // the previous customer.
    refreshWindow();
    return true;
}

void mnuCreateCustFile_Click() {
    FS_SUB("mnuCreateCustFile_Click");
    auto& ask = platform::prompter();
    const QString root = customerRoot();
    // The result is not looked at: if the root cannot be made, mkdir below fails too and the
    // creation error is shown.
    if (!QDir(root).exists()) (void)QDir().mkpath(root);
    const QString name = customerFolderName(
        ask.inputBox(QStringLiteral("Please enter a name for the folder for your new Customer Database, then "
                                    "press OK.  This operation copies a blank database to this folder."),
                     QStringLiteral("Create New Customer Database"), QStringLiteral("New Customer")));
    // An empty name names the root folder itself, which exists.
    if (name.isEmpty() || !entryIn(root, name, QDir::AllEntries).isEmpty()) {
        // Reached for a file as well as a folder of that name, and whatever its letter case: with
        // "North" on disk, "north" is refused.
        ask.msgBox(QStringLiteral("Sorry, that Customer Name [") + name + QStringLiteral("] already exists."),
                   platform::vbExclamation, QStringLiteral("Error Creating Folder"));
        return;
    }
    const QString folder = QDir(root).filePath(name);
    const QString newFile = QDir(folder).filePath(familyFile());
    const QString shownFolder = QDir(root).absolutePath() + u'/' + name;
    // The copy is tried only when the folder was made. When the copy fails, makeEmptyCopy has
    // removed its temporary file, so the new folder can go again and the same name stays free for
    // another try.
    if (!QDir(root).mkdir(name) || !makeEmptyCopy(newFile)) {
        (void)QDir(root).rmdir(name); // only when it is still empty
        creationError(newFile);
        return;
    }
    // Must come before the switch offered below, while the folder that was copied is still the
    // current one, because the entry belongs in that folder's log.
    logCreation(shownFolder);
    // Yes is the default button here. Another answer leaves the program on the database it had,
    // which makeEmptyCopy has already opened again.
    if (ask.msgBox(QStringLiteral("Customer Folder [") + shownFolder +
                       QStringLiteral("] created with an empty database.  ") + crLf + crLf +
                       QStringLiteral("Would you like to open this database now?"),
                   platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton1,
                   QStringLiteral("Create Customer File")) != platform::vbYes)
        return;
    if (ChangeCurrentDatabase(folder, newFile, true)) (void)database::OpenTavikDbase(false);
}

} // namespace datafiles
