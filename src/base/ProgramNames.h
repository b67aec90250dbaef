#pragma once

#include <QString>

// The program's names and paths, set once during the splash stage (databasePath and databaseFolder
// change when the user opens another customer database). Read everywhere afterwards.
namespace base {

inline QString programShortName;   // base of the options file, comms log and export names
inline QString programDisplayName; // captions, message titles, about box
inline QString programFamilyName;  // base name of the database file of other customer folders
inline QString databasePath;       // full path of the working database
inline QString dataFolder;         // option 35, else the program folder
inline QString databaseFolder;     // where file dialogs start and exports are written
inline QString programFolder;      // the folder of the running executable
inline QString executableName;     // the running executable's file name without folder and extension
inline QString programTitle = QStringLiteral("Palquin"); // the build's application title
inline QString workgroupFile;                            // "Kelvoran.mdw" beside the program
inline QString updatesDatabase;                          // "dbUpdates.mdb" beside the program
inline QString versionText;                              // "2.01 [build 0007]"
inline QString computerName;

inline bool bMainLoaded = false; // false during the splash stage only
inline bool bFirstActivation = false;
inline bool bDebugMode = false;
inline bool bDeveloperMachine = false;

} // namespace base
