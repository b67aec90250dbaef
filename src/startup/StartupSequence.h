#pragma once

#include <QString>

// The start-up steps that need no window: the names, paths and engine settings of the splash stage,
// the options of the data folder, the database upgrade, and the texts the two forms show.
namespace startup {

// Splash load after the instance test: names, paths, engine settings, version, data folder.
void prepareSplashStage();

// The command line as the program was given it, arguments after the program's name joined by blanks.
QString programCommandLine();
bool optionsOnlyCommandLine(const QString& commandLine); // starts "-c" in any case, untrimmed

void reloadDataFolderOptions(); // programShortName + ".cfg" in the current folder, must exist

// The engine's workgroup file, default user and password, given during the splash stage; the main
// window's load logs in with them.
struct EngineLogin {
    QString workgroupFile;
    QString user;
    QString password;
};
void configureEngine(const QString& workgroupFile, const QString& user, const QString& password);
const EngineLogin& engineLogin();
// dbWorkspace: the engine's workspace for the engine login, also TlCt.ws.
void takeWorkspace();

// Upgrades the working database, or renames an older one into place and upgrades that.
void upgradeWorkingDatabase();
// Opens the working database shared; false when it could not be opened.
bool openWorkingDatabase();
void closeWorkingDatabase();

inline const QString databaseNotOpenedText = QStringLiteral("The working database could not be opened.");

QString secondInstanceMessage(const QString& executable);
QString startingInMessage();
QString workgroupMissingMessage();
QString closingMessage();
QString closingTitle();
QString mainWindowCaption();
QString aboutMenuCaption();
QString versionToolTip(long schemaVersion);
QString editDatabaseCaption();
QString aboutVersionLine();

} // namespace startup
