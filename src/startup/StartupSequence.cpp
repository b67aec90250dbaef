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
    bMainLoaded = false;
    computerName = GetThisComputerName();
    setCompanionPaths(computerName);
    configureEngine(workgroupFile,
                    platform::setting(QStringLiteral("Workgroup"), QStringLiteral("DefaultUser")),
                    platform::setting(QStringLiteral("Workgroup"), QStringLiteral("DefaultPassword")));
    versionText = makeVersionText(programVersion());
    GetLocalNames();
    ChangeDriveAndPath(dataFolder);
    databaseFolder = dataFolder;
    database::commsLogPath = programShortName + QStringLiteral("Log.Txt");
}

QString programCommandLine() {
    const QStringList args = QCoreApplication::arguments();
    return args.mid(1).join(QLatin1Char(' '));
}

bool optionsOnlyCommandLine(const QString& commandLine) {
    return commandLine.toLower().startsWith(QLatin1String("-c"));
}

void reloadDataFolderOptions() {
    FS_SUB("reloadDataFolderOptions");
    (void)readConfigFile(true, programShortName + QStringLiteral(".cfg"));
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
    database::dbWorkspace = dao::Workspace::login(e.workgroupFile, e.user, e.password);
    comms::TlCt.ws = &database::dbWorkspace;
}

void upgradeWorkingDatabase() {
    FS_SUB("upgradeWorkingDatabase");
    if (!databasePath.isEmpty() && QFileInfo::exists(databasePath))
        dbupgrade::updateDatabaseVersion(databasePath);
    else
        housekeeping::RenameDatabaseFiles();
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
    return QStringLiteral("Starting in ") + dataFolder;
}

QString workgroupMissingMessage() {
    return QStringLiteral("There doesn't appear to be a valid 'Kelvoran.mdw' in the program ") +
           QStringLiteral("directory (") + programFolder +
           QStringLiteral(").  You may have to restore from a backup.  Please correct this ") +
           QStringLiteral("error and try again.  ") + programDisplayName +
           QStringLiteral(" will now be un-loaded.");
}

QString closingMessage() {
    return QStringLiteral("You are about to close ") + programShortName + QStringLiteral(", please ") +
           QStringLiteral("remember to backup your data files.");
}

QString closingTitle() {
    return QStringLiteral("Close ") + programShortName;
}

QString mainWindowCaption() {
    return programDisplayName + QStringLiteral(", Current Database is [") + databasePath.toLower() +
           QLatin1Char(']');
}

QString aboutMenuCaption() {
    return QStringLiteral("&About ") + programDisplayName + QStringLiteral("...");
}

QString versionToolTip(long schemaVersion) {
    const ProgramVersion v = programVersion();
    return programShortName + QStringLiteral(" Version ") + QString::number(v.major) + QLatin1Char('.') +
           minorTwoDigits(v.minor) + QStringLiteral(" [build ") + revisionFourDigits(v.revision) +
           QStringLiteral(", dbVer = ") + QString::number(schemaVersion) + QLatin1Char(']');
}

QString editDatabaseCaption() {
    QString folder = databaseFolder;
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    const qsizetype cut = qMax(folder.lastIndexOf(QLatin1Char('/')), folder.lastIndexOf(QLatin1Char('\\')));
    return QStringLiteral("Edit Database [") + folder.mid(cut + 1).toLower() + QLatin1Char(']');
}

QString aboutVersionLine() {
    const ProgramVersion v = programVersion();
    return programTitle + QStringLiteral(" Version ") + QString::number(v.major) + QLatin1Char('.') +
           minorTwoDigits(v.minor) + QStringLiteral(" [build ") + revisionFourDigits(v.revision) +
           QLatin1Char(']');
}

} // namespace startup
