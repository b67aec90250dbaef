#pragma once

#include <QList>
#include <QString>

// The edition names and paths that follow from the running executable's name, the version text,
// the computer name and the change of the current folder.
namespace startup {

struct Edition {
    QString databaseFile; // empty: the edition names no database
    QString shortName;
    QString displayName;
    QString familyName;
};

// The first row of the edition table whose name equals exeName without regard to case; any other
// name takes every name from the program title.
Edition editionFor(const QString& exeName, const QString& title);

// The working database files that the edition table names, each once in the order of the rows,
// with the first edition that names it; the build makes one of each beside the program.
struct EditionDatabase {
    QString databaseFile;
    QString executable;
};
QList<EditionDatabase> editionDatabases();

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};
ProgramVersion programVersion();
QString minorTwoDigits(int minor);                // "07"; of a larger number its last two digits
QString revisionFourDigits(int revision);         // "0007"; of a larger number its last four digits
QString makeVersionText(const ProgramVersion& v); // "2.01 [build 0007]"

// The folder and name of the running executable (the program folder has no trailing separator).
void setProgramLocation(const QString& executablePath);

QString GetThisComputerName();
void GetLocalNames();
void ChangeDriveAndPath(const QString& path_name);

// Developer machines are site settings; an empty name never matches.
bool usesDeveloperPaths(const QString& computer); // the first two names
bool isDeveloperMachine(const QString& computer); // any of the three
// Sets updatesDatabase and workgroupFile beside the program, or to the developer paths.
void setCompanionPaths(const QString& computer);

} // namespace startup
