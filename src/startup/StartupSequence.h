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

// Upgrades the working database or renames an older one into place; false when there is no
// database layer to do it.
bool upgradeWorkingDatabase();
// Opens the working database shared; false when it could not be opened or there is no layer.
bool openWorkingDatabase();
void closeWorkingDatabase();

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
