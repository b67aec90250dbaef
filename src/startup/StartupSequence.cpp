/*
 * Carries out the start-up steps that need no window and builds the texts that the forms show.
 * prepareSplashStage comes first: it fills the shared names and paths and stores the engine login.
 * takeWorkspace later logs in with that login, and the database steps and captions read the names
 * and paths left in base.
 */
#include "startup/StartupSequence.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "database/housekeeping/DatabaseHousekeeping.h"
#include "database/upgrade/UpdateDatabaseVersion.h"
#include "platform/Settings.h"
#include "runstate/comms_t.h"
#include "startup/LocalNames.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace startup {

namespace {
EngineLogin& engine() {
    static EngineLogin e;
    return e;
}
} // namespace

void prepareSplashStage() {
    FS_SUB("prepareSplashStage");
    base::bMainLoaded = false;
    base::computerName = GetThisComputerName();
    // Has to come before configureEngine, which is given the workgroup file chosen here.
    setCompanionPaths(base::computerName);
    configureEngine(base::workgroupFile,
                    platform::setting(QStringLiteral("Workgroup"), QStringLiteral("DefaultUser")),
                    platform::setting(QStringLiteral("Workgroup"), QStringLiteral("DefaultPassword")));
    base::versionText = makeVersionText(programVersion());
    // Settles the data folder and short name, on which the remaining lines of this function
    // depend.
    GetLocalNames();
    ChangeDriveAndPath(base::dataFolder);
    base::databaseFolder = base::dataFolder;
    // A bare file name without a folder, for example "PalquinLog.Txt".
    database::commsLogPath = base::programShortName + QStringLiteral("Log.Txt");
}

QString programCommandLine() {
    const QStringList args = QCoreApplication::arguments();
    // The first argument is the program itself. Quotes that held an argument together are not put
    // back, so the result is for prefix tests and not for splitting again.
    return args.mid(1).join(QLatin1Char(' '));
}

bool optionsOnlyCommandLine(const QString& commandLine) {
    // Only the start is compared: "-C" and "-config" match, while " -c" with a leading blank does
    // not.
    return commandLine.toLower().startsWith(QLatin1String("-c"));
}

// The file name has no folder, so this depends on ChangeDriveAndPath having made the data folder
// current.
void reloadDataFolderOptions() {
    FS_SUB("reloadDataFolderOptions");
    (void)base::readConfigFile(true, base::programShortName + QStringLiteral(".cfg"));
}

void configureEngine(const QString& workgroupFile, const QString& user, const QString& password) {
    engine() = {workgroupFile, user, password};
}

const EngineLogin& engineLogin() {
    return engine();
}

void takeWorkspace() {
    FS_SUB("takeWorkspace");
    const EngineLogin& e = engine();
    database::dbWorkspace = platform::dao::Workspace::login(e.workgroupFile, e.user, e.password);
    // TlCt.ws points at the global object itself, so a later login that assigns a new workspace is
    // seen through the same pointer.
    runstate::TlCt.ws = &database::dbWorkspace;
}

void upgradeWorkingDatabase() {
    FS_SUB("upgradeWorkingDatabase");
    // An edition without a database has an empty path and takes the rename branch, as does one
    // whose file is not there yet.
    if (!base::databasePath.isEmpty() && QFileInfo::exists(base::databasePath))
        database::upgrade::updateDatabaseVersion(base::databasePath);
    else
        database::housekeeping::RenameDatabaseFiles();
}

bool openWorkingDatabase() {
    FS_FUNC("openWorkingDatabase");
    return database::OpenTavikDbase(false);
}

void closeWorkingDatabase() {
    FS_SUB("closeWorkingDatabase");
    database::CloseTavikDbase();
}

QString secondInstanceMessage(const QString& executable) {
    return executable + QStringLiteral(" is already running.");
}

QString startingInMessage() {
    return QStringLiteral("Starting in ") + base::dataFolder;
}

QString workgroupMissingMessage() {
    return QStringLiteral("There doesn't appear to be a valid 'Kelvoran.mdw' in the program ") +
           QStringLiteral("directory (") + base::programFolder +
           QStringLiteral(").  You may have to restore from a backup.  Please correct this ") +
           QStringLiteral("error and try again.  ") + base::programDisplayName +
           QStringLiteral(" will now be un-loaded.");
}

QString closingMessage() {
    return QStringLiteral("You are about to close ") + base::programShortName + QStringLiteral(", please ") +
           QStringLiteral("remember to backup your data files.");
}

QString closingTitle() {
    return QStringLiteral("Close ") + base::programShortName;
}

QString mainWindowCaption() {
    return base::programDisplayName + QStringLiteral(", Current Database is [") + base::databasePath +
           QLatin1Char(']');
}

QString aboutMenuCaption() {
    return QStringLiteral("&About ") + base::programDisplayName + QStringLiteral("...");
}

// With version 2.1, revision 7 and schema 31, Palquin shows "Palquin Version 2.01 [build 0007,
// dbVer = 31]".
QString versionToolTip(long schemaVersion) {
    const ProgramVersion v = programVersion();
    return base::programShortName + QStringLiteral(" Version ") + QString::number(v.major) +
           QLatin1Char('.') + minorTwoDigits(v.minor) + QStringLiteral(" [build ") +
           revisionFourDigits(v.revision) + QStringLiteral(", dbVer = ") + QString::number(schemaVersion) +
           QLatin1Char(']');
}

QString editDatabaseCaption() {
    QString folder = base::databaseFolder;
    // Trailing separators would leave an empty last part: "/data/shop/" becomes "/data/shop" and
    // shows "shop". A lone "/" is kept, so the loop ends with at least one character.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    // Either kind of separator may occur in the path, so the later one wins. With none, cut is -1
    // and mid(0) takes the whole name.
    const qsizetype cut = qMax(folder.lastIndexOf(QLatin1Char('/')), folder.lastIndexOf(QLatin1Char('\\')));
    return QStringLiteral("Edit Database [") + folder.mid(cut + 1) + QLatin1Char(']');
}

QString aboutVersionLine() {
    const ProgramVersion v = programVersion();
    return base::programTitle + QStringLiteral(" Version ") + QString::number(v.major) + QLatin1Char('.') +
           minorTwoDigits(v.minor) + QStringLiteral(" [build ") + revisionFourDigits(v.revision) +
           QLatin1Char(']');
}

} // namespace startup
