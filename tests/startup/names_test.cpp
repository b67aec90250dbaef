/*
 * Checks what the program settles at startup, from its names, folders and version text to its log,
 * help file and instance lock. The functions under test answer largely through globals and the
 * PalquinLog.Txt file, so a test typically sets a global or writes a file in the work folder,
 * makes the call and reads the result back. Tests that alter debug mode, the link record, the
 * database version or the help viewer put them back before they end.
 */
#include "StartupFixture.h"

#include "database/Version.h"
#include "errortrap/FailSafeHooks.h"
#include "linkutil/RegisterNumbers.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "startup/Help.h"
#include "startup/LocalNames.h"
#include "startup/StartupSequence.h"
#include "startup/StartupWiring.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

using namespace startup;

// The second argument is the title for a program that is not in the table: "Other" gets Title for
// all three names and Title.mdb as its database. Known programs ignore it and come back in the
// table's spelling even when the input differs in case, as quenlith shows. Brask has a short name
// only.
TEST_F(StartupTest, EditionTable) {
    struct Case {
        const char* exe;
        const char* db;
        const char* shortName;
        const char* display;
        const char* family;
    } const cases[] = {
        {"PALQUIN", "Palquin.mdb", "Palquin", "Palquin", "Palquin"},
        {"quenlith", "Taviklink.mdb", "Quenlith", "Quenlith", "TavikLink"},
        {"KelvoConfig", "KelvoConfig.mdb", "KelvoConfig", "KelvoConfig", "KelvoConfig"},
        {"Brask", "", "Brask", "", ""},
        {"Other", "Title.mdb", "Title", "Title", "Title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe);
        const Edition e = editionFor(QString::fromLatin1(c.exe), QStringLiteral("Title"));
        EXPECT_EQ(e.databaseFile, QString::fromLatin1(c.db));
        EXPECT_EQ(e.shortName, QString::fromLatin1(c.shortName));
        EXPECT_EQ(e.displayName, QString::fromLatin1(c.display));
        EXPECT_EQ(e.familyName, QString::fromLatin1(c.family));
    }
}

TEST_F(StartupTest, LocalNamesTakeTheDataFolderFromOption35) {
    base::executableName = QStringLiteral("PALQUIN");
    GetLocalNames();
    EXPECT_EQ(base::dataFolder, work.path());
    EXPECT_EQ(base::databasePath, work.path() + QStringLiteral("/Palquin.mdb"));

    work.write(QStringLiteral("PALQUIN.cfg"), "defaultdirectory = /no/such/folder\r\n");
    GetLocalNames();
    EXPECT_EQ(base::dataFolder, QStringLiteral("/no/such/folder"));
    EXPECT_EQ(base::databasePath, QStringLiteral("/no/such/folder/Palquin.mdb"));
    ChangeDriveAndPath(base::dataFolder); // ignored: the current folder stays
    // The current folder is reported with symbolic links resolved, so the work folder must be
    // resolved too, or the comparison fails where that folder lies behind a link.
    EXPECT_EQ(QDir::currentPath(), QDir(work.path()).canonicalPath());

    base::executableName = QStringLiteral("Worbel");
    GetLocalNames();
    EXPECT_EQ(base::programShortName, QStringLiteral("Worbel"));
    EXPECT_TRUE(base::programDisplayName.isEmpty());
    EXPECT_TRUE(base::databasePath.isEmpty());
}

TEST_F(StartupTest, VersionTextDigits) {
    EXPECT_EQ(makeVersionText({2, 1, 7}), QStringLiteral("2.01 [build 0007]"));
    // Minor has two digits and build four: short numbers are filled with zeros and long ones lose
    // their leading digits, so 123 becomes 23 and 12345 becomes 2345. Two versions can therefore
    // share one text.
    EXPECT_EQ(makeVersionText({3, 123, 12345}), QStringLiteral("3.23 [build 2345]"));
    base::programShortName = QStringLiteral("Palquin");
    EXPECT_EQ(versionToolTip(38), QStringLiteral("Palquin Version 2.01 [build 0007, dbVer = 38]"));
}

TEST_F(StartupTest, CommandLineSwitch) {
    EXPECT_TRUE(optionsOnlyCommandLine(QStringLiteral("-c")));
    EXPECT_TRUE(optionsOnlyCommandLine(QStringLiteral("-Config")));
    // The match is made at the very start of the text: a longer word with a capital C is accepted
    // above, but a leading blank is not trimmed away.
    EXPECT_FALSE(optionsOnlyCommandLine(QStringLiteral(" -c")));
    EXPECT_FALSE(optionsOnlyCommandLine(QString()));
}

TEST_F(StartupTest, DeveloperMachinesAreSettings) {
    work.write(
        QStringLiteral("settings.ini"),
        "[Startup]\nDeveloperMachine1=dev-a\nDeveloperMachine3=dev-c\nDeveloperWorkgroupFile=/dev/wg.mdw\n");
    // Names 1 and 3 are set and 2 is left out, so finding dev-c shows that the search goes on past
    // a gap.
    platform::reloadSettings();
    EXPECT_TRUE(isDeveloperMachine(QStringLiteral("dev-c")));
    // Being listed is not enough for the developer paths: dev-c is refused them, while dev-a gets
    // the developer workgroup file below.
    EXPECT_FALSE(usesDeveloperPaths(QStringLiteral("dev-c")));
    EXPECT_FALSE(isDeveloperMachine(QString())); // the empty second name matches nothing
    setCompanionPaths(QStringLiteral("dev-a"));
    EXPECT_EQ(base::workgroupFile, QStringLiteral("/dev/wg.mdw"));
    setCompanionPaths(QStringLiteral("till"));
    EXPECT_EQ(base::workgroupFile, work.path() + QStringLiteral("/Kelvoran.mdw"));
    EXPECT_EQ(base::updatesDatabase, work.path() + QStringLiteral("/dbUpdates.mdb"));
}

TEST_F(StartupTest, SplashStageGivesTheEngineTheWorkgroupSettings) {
    prepareSplashStage();
    EXPECT_EQ(engineLogin().workgroupFile, work.path() + QStringLiteral("/Kelvoran.mdw"));
    EXPECT_EQ(engineLogin().user, QStringLiteral("Kelvoran Services"));
    EXPECT_EQ(engineLogin().password, QStringLiteral("kprdlow36"));
    EXPECT_FALSE(base::bMainLoaded);
    EXPECT_EQ(base::databaseFolder, base::dataFolder);
}

TEST_F(StartupTest, NonCommsMessageBlock) {
    database::LogNonCommsMessage(QStringLiteral("first\r\nsecond"));
    const QStringList lines =
        QString::fromLatin1(work.read(QStringLiteral("PalquinLog.Txt"))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7); // six lines and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[1], QString(34, QLatin1Char('-')) + QStringLiteral("Ver:2.01 [build 0007]"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Date/Time: \\d\\d/\\d\\d/\\d{4} at \\d\\d:\\d\\d:\\d\\d$"))
            .match(lines[2])
            .hasMatch());
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[4], QStringLiteral("first"));
    EXPECT_EQ(lines[5], QStringLiteral("second"));
    // The log was closed before the message, so the call closes it again; a log that was already
    // open stays open, as the next test shows.
    EXPECT_FALSE(database::commsLogOpen);
}

TEST_F(StartupTest, NonCommsMessageLeavesARunsOpenLogOpen) {
    database::OpenTheLogFile();
    database::LogNonCommsMessage(QStringLiteral("note"));
    EXPECT_TRUE(database::commsLogOpen);
    EXPECT_TRUE(database::logComms);
    database::AppendCommsLogLine(QStringLiteral("run line"));
    database::CloseTheLogFile();
    EXPECT_TRUE(work.read(QStringLiteral("PalquinLog.Txt")).endsWith("note\r\nrun line\r\n"));
}

TEST_F(StartupTest, HelpFileBesideTheProgram) {
    QStringList opened;
    setHelpViewer([&](const QString& f) { opened << f; });
    base::programFolder = QStringLiteral("/");
    SetAppHelp(42);
    EXPECT_EQ(appHelpFile(), QStringLiteral("/Palquin.HLP"));
    base::programFolder = QStringLiteral("/opt/pal ");
    SetAppHelp(42);
    EXPECT_EQ(appHelpFile(), QStringLiteral("/opt/pal /Palquin.HLP")); // the folder's own blank stays
    base::programFolder = work.path();
    SetAppHelp(7);
    EXPECT_EQ(helpOwnerWindow(), 7u);
    ShowContentsTab(); // no help file: nothing happens
    EXPECT_TRUE(opened.isEmpty());
    work.write(QStringLiteral("Palquin.HLP"), "help");
    ShowContentsTab();
    QuitHelp();
    // A single entry shows that neither the call made without a file nor QuitHelp reached the
    // viewer.
    EXPECT_EQ(opened, QStringList{work.path() + QStringLiteral("/Palquin.HLP")});
    // The viewer holds a reference to the local list, so it must be removed before the list goes
    // out of scope.
    setHelpViewer({});
}

TEST_F(StartupTest, SecondInstanceLockIsRefused) {
    const QString exe = QStringLiteral("PalquinTest%1").arg(QCoreApplication::applicationPid());
    // The question also takes the lock when it is free, which is why the second one is refused
    // until releaseInstanceLock.
    EXPECT_FALSE(previousInstanceRunning(exe));
    InstanceLock second(exe);
    EXPECT_FALSE(second.acquire());
    releaseInstanceLock();
    EXPECT_TRUE(second.acquire());
}

TEST_F(StartupTest, EveryEditionHasItsOwnCopyOfTheProgram) {
    const QFileInfo program(testsupport::binDir() + QStringLiteral("/Palquin"));
    ASSERT_TRUE(program.isExecutable());
    for (const char* edition :
         {"TavikLink", "Quenlith", "KelvoLink", "KelvoConfig", "Worbel", "Tessop", "Brask", "KelvoKeys"}) {
        const QFileInfo copy(testsupport::binDir() + QLatin1Char('/') + QLatin1String(edition));
        EXPECT_TRUE(copy.isExecutable()) << edition;
        // The other two checks follow a link to its target, so a link to the program would pass
        // them.
        EXPECT_FALSE(copy.isSymLink()) << edition;
        EXPECT_EQ(copy.size(), program.size()) << edition;
    }
}

TEST_F(StartupTest, LinkMessagesOutsideAConversationGoToTheCommsLog) {
    int rows = 0;
    runstate::SetProgressBarStartValues(rows);
    EXPECT_TRUE(work.read(QStringLiteral("PalquinLog.Txt")).endsWith("\r\nrows_Max was 0\r\n"));
    readOptions("debuggingmode = y\r\n");
    base::bDebugMode = true;
    linkutil::regno_type_t type;
    // The logged message gives the character code of what is not numeric: the a in 12a is 97.
    EXPECT_FALSE(linkutil::verifyRegisterNumber(QStringLiteral("12a"), type));
    base::bDebugMode = false;
    EXPECT_TRUE(work.read(QStringLiteral("PalquinLog.Txt"))
                    .endsWith("\r\nError: badregno -> Not numeric = '97'\r\n"));
}

TEST_F(StartupTest, StartupServicesAnswerWhatTheLowerLayersAsk) {
    installStartupServices();
    const int saved = database::dbVersionNumber;
    // Set after the services are installed, so the answer must be fetched when asked for and not
    // copied at installation.
    database::dbVersionNumber = 37;
    EXPECT_EQ(errortrap::databaseVersion(), 37);
    database::dbVersionNumber = saved;

    // Starting from an empty record leaves just the three fields set below to shape the header,
    // and the reset afterwards keeps them from later tests.
    runstate::TlCt = runstate::comms_t{};
    runstate::TlCt.commsType = runstate::commsMws;
    runstate::TlCt.regno = QStringLiteral("10.1.1.5");
    runstate::TlCt.regtype = 380;
    database::AppendHeaderToLogFile(true, true);
    database::CloseTheLogFile();
    runstate::TlCt = runstate::comms_t{};
    const QStringList lines =
        QString::fromLatin1(work.read(QStringLiteral("PalquinLog.Txt"))).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[3], QStringLiteral("ECR 10.1.1.5, a KV-380 using TCP/IP"));
}
