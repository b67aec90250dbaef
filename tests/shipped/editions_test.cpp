// Every edition of the build: its working database beside the program, and the program started
// under its name reaching its main window on that database (on a private X display).
#include "platform/dao/Dao.h"
#include "startup/LocalNames.h"
#include "support/TestSupport.h"
#include "support/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString shipped(const QString& name) {
    return QDir(testsupport::binDir()).filePath(name);
}

// Every table with its row count: two databases made by the same upgrade show the same.
QMap<QString, int> tableRows(platform::dao::Database& db) {
    // The map is keyed by table name, so two databases compare equal whatever order TableDefs()
    // gives the tables in. System tables are left out, and the names go into the SQL unquoted.
    QMap<QString, int> rows;
    for (const platform::dao::TableDef& table : db.TableDefs())
        if (!table.isSystem())
            rows.insert(table.Name(),
                        db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table.Name()).toInt());
    return rows;
}

// Tests the condition before the deadline, so it is tried at least once even with a limit of 0,
// and a success on the last pass still counts.
bool waitFor(const std::function<bool()>& condition, int limitMs) {
    const QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

TEST(EditionDatabases, EveryDatabaseOfTheEditionTableIsShippedAsTheUpgradeMakesIt) {
    const QList<startup::EditionDatabase> databases = startup::editionDatabases();
    QStringList files;
    for (const auto& d : databases)
        files << d.databaseFile;
    // Joining the names checks their order too, so reordering the edition table fails here as much
    // as dropping an entry.
    EXPECT_EQ(files.join(QLatin1Char(' ')).toStdString(), "Taviklink.mdb Palquin.mdb KelvoConfig.mdb");
    EXPECT_EQ(databases.value(0).executable.toStdString(), "TavikLink");

    platform::dao::Workspace ws;
    platform::dao::Database palquin = ws.OpenDatabase(shipped(QStringLiteral("Palquin.mdb")));
    const QMap<QString, int> expected = tableRows(palquin);
    // Without a lower bound, an empty map would let three empty databases pass as equal.
    ASSERT_GT(expected.size(), 50);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // A fatal check, so that a missing file is named and the test stops before anything tries
        // to open it.
        ASSERT_TRUE(QFile::exists(shipped(file))) << "not beside the program";
        platform::dao::Database db = ws.OpenDatabase(shipped(file));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT DatabaseVersionNumber FROM DatabaseVersion")).toInt(), 38);
        EXPECT_EQ(tableRows(db), expected);
        db.Close();
    }
}

// One edition as the build delivers it. Several editions may name the same database: TavikLink,
// Quenlith and KelvoLink share Taviklink.mdb and differ in executable and display name.
struct EditionStart {
    const char* executable;
    const char* database; // empty: the edition names none
    const char* displayName;
};

class EditionsFromTheBuild : public ::testing::TestWithParam<EditionStart> {};

// The program is copied with the files the build puts beside it; the closing question is turned off
// in the data folder's options so that closing the main window ends the program at once.
TEST_P(EditionsFromTheBuild, StartsOnItsOwnDatabaseOrReportsThatItHasNone) {
    const EditionStart& e = GetParam();
    testsupport::XvfbDisplay display;
    QString why;
    if (!display.start(&why)) GTEST_SKIP() << why.toStdString();
    testsupport::WorkDir work;
    // The folder becomes part of the window title that is compared exactly below, so links in the
    // temporary path are resolved first.
    const QString folder = QFileInfo(work.path()).canonicalFilePath();
    // The program runs on copies in the work folder, so changes it makes to these files do not
    // reach the build's own, which other tests open.
    QStringList files = {QString::fromLatin1(e.executable), QStringLiteral("Kelvoran.mdw"),
                         QStringLiteral("dbUpdates.mdb"), QStringLiteral("settings.ini")};
    if (*e.database) files << QString::fromLatin1(e.database);
    for (const QString& f : files)
        ASSERT_TRUE(QFile::copy(shipped(f), QDir(folder).filePath(f))) << f.toStdString();
    work.write(QString::fromLatin1(e.executable) + QStringLiteral(".cfg"), "exitconfirmation = n\r\n");

    QProcess program;
    program.setProcessEnvironment(display.environment());
    program.setWorkingDirectory(folder);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QDir(folder).filePath(QString::fromLatin1(e.executable)), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // For TavikLink this gives "TavikLink, Current Database is [<folder>/Taviklink.mdb]". Worbel
    // has no database and an empty display name, so its title starts with the blank before the
    // dash.
    const QString expected =
        *e.database ? QString::fromLatin1(e.displayName) + QStringLiteral(", Current Database is [") +
                          QDir(folder).filePath(QString::fromLatin1(e.database)) + QLatin1Char(']')
                    : QStringLiteral(" - Error Updating Database");
    QStringList seen;
    quint32 window = 0;
    // Each pass adds the window names not met before to the list, in order of appearance, and
    // keeps the id of the window with the expected title. The list outlives the wait because the
    // last check needs it.
    const bool shown = waitFor(
        [&] {
            for (const testsupport::ScreenWindow& w : display.viewableWindows()) {
                if (!seen.contains(w.name)) seen << w.name;
                if (w.name == expected) window = w.id;
            }
            return window != 0 || program.state() == QProcess::NotRunning;
        },
        60000);
    EXPECT_TRUE(shown && window != 0) << "windows seen: " << seen.join(QStringLiteral(" | ")).toStdString();
    if (window) display.closeWindow(window);
    EXPECT_TRUE(program.waitForFinished(30000));
    // A program that outlasted its 30 seconds is killed so that it does not linger after the test.
    if (program.state() != QProcess::NotRunning) program.kill();
    // An edition with a database ends normally with 0; the one that reports having none ends with
    // 1.
    EXPECT_EQ(program.exitCode(), *e.database ? 0 : 1);
    // The splash form has no caption of its own: it shows under the program's name.
    seen.removeAll(QString::fromLatin1(e.executable));
    // With the splash name removed, one title must be left, so an unexpected message box seen on
    // the way fails the test even if the main window did appear.
    EXPECT_EQ(seen.join(QStringLiteral(" | ")).toStdString(), expected.toStdString()) << "no other window";
}

INSTANTIATE_TEST_SUITE_P(, EditionsFromTheBuild,
                         ::testing::Values(EditionStart{"TavikLink", "Taviklink.mdb", "TavikLink"},
                                           EditionStart{"KelvoConfig", "KelvoConfig.mdb", "KelvoConfig"},
                                           EditionStart{"Quenlith", "Taviklink.mdb", "Quenlith"},
                                           EditionStart{"KelvoLink", "Taviklink.mdb", "KelvoLink"},
                                           EditionStart{"Palquin", "Palquin.mdb", "Palquin"},
                                           EditionStart{"Worbel", "", ""}),
                         [](const ::testing::TestParamInfo<EditionStart>& info) {
                             // The executable name becomes part of the test name, so it must be
                             // unique in the list and consist of letters, digits or underscores.
                             return std::string(info.param.executable);
                         });
