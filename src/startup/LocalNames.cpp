/*
 * Works out the names, version text and paths of the running edition and stores most of them in
 * the shared variables of base. setProgramLocation has to run first, because GetLocalNames builds
 * the config file's path from the program folder and executable name, and setCompanionPaths also
 * starts from that folder. The edition table then decides the names and the database file, with
 * the program title as the fallback.
 */
#include "startup/LocalNames.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <array>

namespace startup {

namespace {
struct EditionRow {
    const char* exe;
    const char* databaseFile;
    const char* shortName;
    const char* displayName;
    const char* familyName;
};

// Row order counts, since editionDatabases credits a shared file to the first row that names it.
// An empty database file means that the edition has none. The array size has to grow with the
// rows.
constexpr std::array<EditionRow, 9> kEditions = {{
    {"TavikLink", "Taviklink.mdb", "TavikLink", "TavikLink", "TavikLink"},
    {"Quenlith", "Taviklink.mdb", "Quenlith", "Quenlith", "TavikLink"},
    {"Palquin", "Palquin.mdb", "Palquin", "Palquin", "Palquin"},
    {"KelvoLink", "Taviklink.mdb", "KelvoLink", "KelvoLink", "TavikLink"},
    {"KelvoConfig", "KelvoConfig.mdb", "KelvoConfig", "KelvoConfig", "KelvoConfig"},
    {"Worbel", "", "Worbel", "", ""},
    {"Tessop", "", "Tessop", "", ""},
    {"Brask", "", "Brask", "", ""},
    {"KelvoKeys", "", "KelvoKeys", "", ""},
}};

// Puts as many zeros in front as digits are wanted and keeps the right end: 7 in two digits goes
// through "007" to "07", and 12345 in four digits gives "2345".
QString lastDigits(int value, int digits) {
    const QString padded = QString(digits, QLatin1Char('0')) + QString::number(value);
    return padded.right(digits);
}

// The names come in the order of their setting numbers, which usesDeveloperPaths relies on when it
// takes the first two.
QStringList developerMachineNames() {
    QStringList names;
    for (int i = 1; i <= 3; ++i)
        names.append(
            platform::setting(QStringLiteral("Startup"), QStringLiteral("DeveloperMachine%1").arg(i)));
    return names;
}

bool matchesAny(const QString& computer, const QStringList& names) {
    // A developer name left blank in the settings would otherwise match a computer whose name
    // could not be found.
    if (computer.isEmpty()) return false;
    for (const auto& n : names)
        if (n == computer) return true;
    return false;
}
} // namespace

Edition editionFor(const QString& exeName, const QString& title) {
    for (const auto& r : kEditions) {
        if (exeName.compare(QLatin1String(r.exe), Qt::CaseInsensitive) == 0)
            return {QLatin1String(r.databaseFile), QLatin1String(r.shortName), QLatin1String(r.displayName),
                    QLatin1String(r.familyName)};
    }
    // An executable that is not in the table still gets a database: the title "Demo" gives
    // "Demo.mdb" and "Demo" for the three names.
    return {title + QStringLiteral(".mdb"), title, title, title};
}

QList<EditionDatabase> editionDatabases() {
    QList<EditionDatabase> databases;
    for (const auto& r : kEditions) {
        const QString file = QLatin1String(r.databaseFile);
        // Three rows name Taviklink.mdb, but only the TavikLink row adds it; with Palquin.mdb and
        // KelvoConfig.mdb the list has three entries.
        const bool listed = std::any_of(databases.cbegin(), databases.cend(),
                                        [&](const EditionDatabase& d) { return d.databaseFile == file; });
        if (!file.isEmpty() && !listed) databases.append({file, QLatin1String(r.exe)});
    }
    return databases;
}

ProgramVersion programVersion() {
    return {PALQUIN_VERSION_MAJOR, PALQUIN_VERSION_MINOR, PALQUIN_VERSION_PATCH};
}
QString minorTwoDigits(int minor) {
    return lastDigits(minor, 2);
}
QString revisionFourDigits(int revision) {
    return lastDigits(revision, 4);
}

QString makeVersionText(const ProgramVersion& v) {
    return QString::number(v.major) + QLatin1Char('.') + minorTwoDigits(v.minor) +
           QStringLiteral(" [build ") + revisionFourDigits(v.revision) + QLatin1Char(']');
}

void setProgramLocation(const QString& executablePath) {
    const QFileInfo info(executablePath);
    base::programFolder = QDir::toNativeSeparators(info.absolutePath());
    // Only the last suffix is dropped, so Palquin.exe gives "Palquin" and Palquin.2.exe gives
    // "Palquin.2". This name selects the edition row and the .cfg file.
    base::executableName = info.completeBaseName();
}

QString GetThisComputerName() {
    FS_FUNC("GetThisComputerName");
    QString name = QSysInfo::machineHostName().left(255);
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0) name.truncate(nul);
    return name;
}

void GetLocalNames() {
    FS_SUB("GetLocalNames");
    (void)base::readConfigFile(false, base::programFolder + QStringLiteral("/") + base::executableName +
                                          QStringLiteral(".cfg"));
    // Has to follow the reading of the config file, which may set this option, and come before
    // databasePath, which is built on the result.
    base::dataFolder = base::getConfig(base::cfgDefaultDirectory).toString();
    if (base::dataFolder.isEmpty()) base::dataFolder = base::programFolder;
    const Edition e = editionFor(base::executableName, base::programTitle);
    base::programShortName = e.shortName;
    base::programDisplayName = e.displayName;
    base::programFamilyName = e.familyName;
    // The path stays empty for an edition without a database, and upgradeWorkingDatabase tests for
    // that.
    base::databasePath =
        e.databaseFile.isEmpty() ? QString() : base::dataFolder + QStringLiteral("/") + e.databaseFile;
}

void ChangeDriveAndPath(const QString& path_name) {
    FS_SUB_ARGS("ChangeDriveAndPath", QStringLiteral("(path_name=") + path_name + QStringLiteral(")"));
    (void)QDir::setCurrent(path_name); // a folder that cannot be entered is ignored
}

bool usesDeveloperPaths(const QString& computer) {
    // The third developer machine is left out here: it counts as a developer machine but keeps the
    // companion files beside the program.
    return matchesAny(computer, developerMachineNames().mid(0, 2));
}
bool isDeveloperMachine(const QString& computer) {
    return matchesAny(computer, developerMachineNames());
}

void setCompanionPaths(const QString& computer) {
    if (usesDeveloperPaths(computer)) {
        base::updatesDatabase =
            platform::setting(QStringLiteral("Startup"), QStringLiteral("DeveloperUpdatesDatabase"));
        base::workgroupFile =
            platform::setting(QStringLiteral("Startup"), QStringLiteral("DeveloperWorkgroupFile"));
        return;
    }
    base::updatesDatabase = base::programFolder + QStringLiteral("/dbUpdates.mdb");
    base::workgroupFile = base::programFolder + QStringLiteral("/Kelvoran.mdw");
}

} // namespace startup
