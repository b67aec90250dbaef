// The main window's menu bar: every menu and item in its place with its caption and state, the file-open
// command starting a viewer program with the file as its argument, and menu items that reach the data
// files commands and forms on real database files.
#include "launchers_helpers.h"
#include "mainwindow_helpers.h"
#include "startup/ModalHelper.h"

#include "database/CommsLog.h"
#include "database/Counts.h"
#include "database/Session.h"
#include "datafiles/CustomerDatabases.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// One line per entry of a menu: "name caption", a shortcut after it, ">" for a submenu, "-" (and its
// name) for a separator, and "(hidden)" for an entry not shown, "(off)" for one shown but not enabled.
QStringList entries(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) {
        // A separator without an object name gives a bare "-", a named one "-mnuScaleSeparator",
        // so the lists below also pin which separators have a name of their own.
        QString line = a->isSeparator() ? (QStringLiteral("-") + a->objectName()).trimmed()
                                        : a->objectName() + u' ' + a->text();
        // QKeySequence::toString() gives the portable form by default, so the expected "Ctrl+Q"
        // doesn't change with the desktop. The order is fixed: caption, shortcut, ">", then the
        // state mark.
        if (!a->shortcut().isEmpty()) line += u' ' + a->shortcut().toString();
        if (a->menu()) line += QStringLiteral(" >");
        // Hidden is tested first and wins: an entry both hidden and disabled reads "(hidden)"
        // only, so the lists say nothing of whether a hidden entry is enabled.
        if (!a->isVisible())
            line += QStringLiteral(" (hidden)");
        else if (!a->isEnabled())
            line += QStringLiteral(" (off)");
        out << line;
    }
    return out;
}

// Fixture for the menu tests. A test first appends what it needs to `settings`, then calls load(),
// which writes the text out and makes the window from it; text appended after load() has no effect
// unless the test writes the file again itself. The viewer and its argument file live in the same
// work folder as the settings.
class Menus : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Ends in a newline with the [Startup] section open, so a test that appends a setting has
        // to start with a section header of its own, as "[Viewer]\n" does.
        settings = "[Workgroup]\nDefaultUser=Kelvoran Services\nDefaultPassword=kprdlow36\n[Startup]\n";
    }
    void TearDown() override {
        // The window is a member, so without this it would live until the fixture object is
        // destroyed, which comes after the base class has torn down.
        main.reset();
        MainWindowTest::TearDown();
    }
    void load() {
        // The order matters: the file has to be on disk before the settings are reread, and both
        // come before the window is made, so that the window starts from this test's settings.
        work.write(QStringLiteral("settings.ini"), settings);
        platform::reloadSettings();
        main = loaded();
        main->show();
        // Prompts shown while the window loaded are dropped, so a test can count messages and file
        // dialogs from zero.
        prompter.clear();
    }
    // Needs load() first, as `main` is null before it. QMenu::actions() returns hidden entries as
    // well, in menu order, which is what lets the lists check them.
    QStringList menuEntries(const char* name) const {
        return entries(child<QMenu>(main.get(), name)->actions());
    }

    // A viewer program that writes each of its arguments on a line of "viewer-args.txt" beside it.
    QString fakeViewer() {
        const QString path = work.file(QStringLiteral("viewer"));
        // The arguments go to a temporary file that is then renamed, so "viewer-args.txt" is
        // complete as soon as it exists and a waiting test can't read half of it. "$0" is the path
        // the script was started by, so the output lands beside the script whatever the working
        // directory. Quoting "$@" keeps an argument with spaces on one line.
        work.write(QStringLiteral("viewer"),
                   "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0-args.tmp\"\n"
                   "mv \"$0-args.tmp\" \"$0-args.txt\"\n");
        // A freshly written file isn't executable; without the execute bit the viewer could not be
        // started at all.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // The arguments the fake viewer was started with, once it has run; empty when it did not.
    QStringList viewerArguments(int waitMs = 5000) {
        // The viewer is a process of its own and may still be running when the menu command has
        // returned, so its output is waited for. The file is not removed after reading: a second
        // call in one test would return at once with what is already there.
        const QString args = work.file(QStringLiteral("viewer-args.txt"));
        (void)QTest::qWaitFor([&] { return QFile::exists(args); }, waitMs);
        // The result of the wait is ignored because this check decides. When no viewer starts, the
        // whole of `waitMs` passes first, so a test that expects nothing gives a shorter time.
        if (!QFile::exists(args)) return {};
        // The script ends each argument with a newline, and skipping empty parts drops the empty
        // piece after the last one. An empty argument would be dropped in the same way.
        return QString::fromUtf8(work.read(QStringLiteral("viewer-args.txt")))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // The text of settings.ini as the next load() will write it.
    QByteArray settings;
    // Null until load(), and null again once a test resets it to check what happens without a
    // window.
    std::unique_ptr<frmMain> main;
};

} // namespace

TEST_F(Menus, EveryMenuAndItemInItsPlace) {
    load();
    // text() returns the raw caption, so "&" marks the mnemonic letter, and "&&" in the File menu
    // below is Qt's way to write one plain ampersand.
    EXPECT_EQ(entries(main->menuBar()->actions()),
              (QStringList{"mnuFile &File >", "mnuEdit &Edit >", "mnuTools &Tools >", "mnuReports &Reports >",
                           "mnuKelvoranPrograms &Kelvoran Programs > (hidden)", "mnuHelp &Help >"}));
    // The entries marked hidden are part of the expectation: "-zzz" and the Qld Pharmacy import
    // appear once a customer database with the matching configuration is opened, which the Open
    // Database test checks.
    EXPECT_EQ(menuEntries("mnuFile"),
              (QStringList{"mnuOpenDatabase Open Database",
                           "mnuCreateCustFile Create New Database",
                           "-",
                           "mnuImportAllRam Import All Ram Data from File",
                           "mnuExportAllRam Export All Ram Data to File",
                           "-",
                           "mnuImportProductData Import Product Data",
                           "mnuExportProducts Export Product Data",
                           "-",
                           "mnuImportDepartmentData Import Department Data",
                           "mnuExportDepartmentData Export Department Data",
                           "-mnuScaleSeparator (hidden)",
                           "mnuImportScalePLUData Import Scale PLU Data (hidden)",
                           "-zzz (hidden)",
                           "mnuImportQldPharmacyData Import Qld Pharmacy Data (hidden)",
                           "-",
                           "mnuDeleteFiles Delete Files >",
                           "-",
                           "mnuFileOpen Open Log, Sales && Export Files",
                           "mnuPrintReports Print Reports",
                           "-",
                           "mnuF_exit Exit Ctrl+Q"}));
    EXPECT_EQ(menuEntries("mnuDeleteFiles"),
              (QStringList{"mnuDeleteLogFile Delete Log File",
                           "mnuDeleteAllSalesFiles Delete ALL Sales Files", "mnuDeleteData Delete Data Files",
                           "mnuDeleteAllRamExports Delete AllRam Export Files"}));
    EXPECT_EQ(menuEntries("mnuEdit"),
              (QStringList{"mnuEditLogo Edit Logos", "mnuEditFunctionText Edit Function Text",
                           "mnuEditEcr Edit ECRs", "mnuEditFreeKeys Edit Free Keys",
                           "mnuEditDirectKeys Edit Direct Keys", "mnuEditAutoKeys Edit Auto Keys",
                           "mnuEditPlu Edit Products", "mnuEditDept Edit Departments",
                           "mnuEditCondiments Edit Condiment Tables", "mnuEditMenus Edit PLU Menus",
                           "mnuEditModems Edit Modem Configurations",
                           "mnuTcpConfig Edit TCP/IP Configurations (hidden)"}));
    // Hangup Modem is the one entry that is shown but off: no call is up in a window that has just
    // loaded.
    EXPECT_EQ(menuEntries("mnuTools"),
              (QStringList{"mnuCompactDatabase Compact/Repair Database", "-",
                           "mnuChangeType Change ECR Type to SmartCard (hidden)",
                           "mnuConvertkeyboardToGaming Convert Touch Screen Keyboard to Gaming",
                           "mnuCopyDataFiles Copy Compatible Data Files", "-",
                           "mnuViewStoredData View Currency of Stored Data", "-",
                           "mnuHangupModem &Hangup Modem (off)"}));
    EXPECT_EQ(menuEntries("mnuReports"), QStringList{"mnuGluTotalsReport GLU Totals Report"});
    // The submenu exists but is empty, so its entry in the menu bar has ">" and is hidden.
    EXPECT_EQ(menuEntries("mnuKelvoranPrograms"), QStringList{});
    EXPECT_EQ(menuEntries("mnuHelp"),
              (QStringList{"mnuH_Help Help... Ctrl+H", "mnuH_About &About Palquin...",
                           "-mnuSupportSeparator (hidden)", "mnuSupport Support (hidden)"}));

    // During a register of a run the menus are off, and with them every item under them.
    main->ChangeStateCommandButtons(false);
    // A menu is switched through its menuAction(), the entry that stands for it in the bar, so
    // that is where the state is read. The hidden Kelvoran Programs menu is not among those
    // checked.
    for (const char* name : {"mnuFile", "mnuEdit", "mnuTools", "mnuReports", "mnuHelp"})
        EXPECT_FALSE(child<QMenu>(main.get(), name)->menuAction()->isEnabled()) << name;
    main->ChangeStateCommandButtons(true);
    EXPECT_TRUE(action(main.get(), "mnuDeleteFiles")->isEnabled());
}

TEST_F(Menus, FileOpenStartsTheViewerWithTheChosenFileAsItsOneArgument) {
    // The viewer has to be in the settings before load() writes them.
    settings += "[Viewer]\nTextViewer=" + fakeViewer().toUtf8() + "\n";
    load();
    // A name a shell would take apart and run: here it is one argument, and nothing runs.
    const QString chosen = work.file(QStringLiteral("Sales 1; touch $(echo pwned) `x`.csv"));
    work.write(QStringLiteral("Sales 1; touch $(echo pwned) `x`.csv"), "1,2\r\n");
    // The answer is queued before the command is triggered, because the dialog is asked inside
    // trigger() and there is no later moment to answer it.
    prompter.answerFile(chosen);
    const QString elsewhere = work.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Moves the process away from the database folder, so the last check of this test can only
    // pass if the command itself changes the directory.
    QDir::setCurrent(elsewhere);

    action(main.get(), "mnuFileOpen")->trigger();

    // A list of exactly one element: a name split at its spaces, or at the semicolon, would give
    // several lines here.
    EXPECT_EQ(viewerArguments(), QStringList{chosen});
    // A shell would create "pwned" relative to its working directory, so both the work folder and
    // the folder left before the command are looked at. The checks follow the wait above; made
    // earlier, they could pass just because nothing had run yet.
    EXPECT_FALSE(QFile::exists(work.file(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFile::exists(elsewhere + QStringLiteral("/pwned")));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().first().kind, platform::ScriptedPrompter::Kind::OpenFile);
    EXPECT_EQ(prompter.asked().first().prompt, QStringLiteral("Open Palquin Files"));
    // This test writes no comms log, and the proposed name then ends in "txt". With
    // "PalquinLog.Txt" on the disk that spelling is proposed instead, as a later test expects.
    EXPECT_EQ(prompter.asked().first().detail, QStringLiteral("PalquinLog.txt"));
    // Canonical paths are compared, so a symbolic link in the temporary folder's path can't make
    // two names of one folder differ.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(base::databaseFolder).canonicalPath());
}

TEST_F(Menus, FileOpenCancelledStartsNothingAndAMissingViewerIsSaid) {
    settings += "[Viewer]\nTextViewer=" + fakeViewer().toUtf8() + "\n";
    load();
    const QString elsewhere = work.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QDir::setCurrent(elsewhere);
    prompter.answerFile(QString()); // Cancel
    action(main.get(), "mnuFileOpen")->trigger();
    // Nothing should arrive, so this wait runs to its end; half a second keeps the test short.
    EXPECT_TRUE(viewerArguments(500).isEmpty());
    EXPECT_TRUE(prompter.messages().isEmpty());
    // The directory is expected to change even though the dialog was cancelled.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(base::databaseFolder).canonicalPath());

    // The configured viewer is not there.
    work.write(QStringLiteral("settings.ini"),
               settings + "[Viewer]\nTextViewer=" + work.file(QStringLiteral("no-such-viewer")).toUtf8() +
                   "\n");
    // The window stays as it was loaded, so the command has to look the viewer up at the click.
    // The file now has two [Viewer] sections, and the case depends on the later TextViewer being
    // the one that counts.
    platform::reloadSettings();
    work.write(QStringLiteral("PalquinLog.txt"), "log\r\n");
    prompter.answerFile(work.file(QStringLiteral("PalquinLog.txt")));
    // The cancelled command has already moved to the database folder, so the directory is set away
    // again to make the check below mean something for this second command.
    QDir::setCurrent(elsewhere);
    action(main.get(), "mnuFileOpen")->trigger();
    // One message in all: the cancelled command before it added none. No wait is needed, as a
    // viewer that can't be started is reported before trigger() returns.
    ASSERT_EQ(prompter.messages().size(), 1);
    // The wording is fixed and names Notepad.exe whatever program the settings give.
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("Palquin cannot find Notepad.exe.  You may need to "
                                                     "re-install or re-register this program."));
    EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Error Opening Log File"));
    EXPECT_EQ(prompter.messages().first().style, platform::vbCritical);
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(base::databaseFolder).canonicalPath());
}

// The dialog proposes the comms log as the disk names it ("PalquinLog.Txt", which the program writes),
// and a file the desktop has no program for is told: the viewer, as "xdg-open" does then, fails.
TEST_F(Menus, FileOpenProposesTheCommsLogAndTellsAFileNothingCanShow) {
    // This viewer does start, unlike the missing one in the test above, and reports its failure
    // only through its exit code, 3.
    const QString noProgram = work.file(QStringLiteral("no-program-for-it"));
    work.write(QStringLiteral("no-program-for-it"), "#!/bin/sh\nexit 3\n");
    QFile::setPermissions(noProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    settings += "[Viewer]\nTextViewer=" + noProgram.toUtf8() + "\n";
    load();
    work.write(QStringLiteral("PalquinLog.Txt"), "log\r\n");
    const QString csv = work.file(QStringLiteral("Sales.csv"));
    work.write(QStringLiteral("Sales.csv"), "1,2\r\n");
    prompter.answerFile(csv);

    action(main.get(), "mnuFileOpen")->trigger();

    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_EQ(prompter.asked().first().kind, platform::ScriptedPrompter::Kind::OpenFile);
    EXPECT_EQ(prompter.asked().first().detail, QStringLiteral("PalquinLog.Txt"));
    // The failure is known only once the viewer has ended, which may be after trigger() has
    // returned, so the event loop runs until the message comes or ten seconds are over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.messages().isEmpty(); }, 10000));
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("No program was found to show ") + csv + u'.');
    EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Error Opening Log File"));
}

// "Open Database" on a real customer database: the switch refreshes the window through its seam.
TEST_F(Menus, OpenDatabaseSwitchesAndTheWindowFollows) {
    const QString root = work.file(QStringLiteral("customers"));
    // The folder name is what the user types at the prompt, and it comes back in the frame title
    // as "[Shop1]".
    const QString shop = root + QStringLiteral("/Shop1");
    ASSERT_TRUE(QDir().mkpath(shop));
    const QString shopDb = shop + QStringLiteral("/Palquin.mdb");
    ASSERT_TRUE(QFile::copy(testsupport::binDir() + QStringLiteral("/Palquin.mdb"), shopDb));
    // QFile::copy() carries the permissions over, so a copy of a read-only file would be read-only
    // too and the inserts below would fail.
    QFile::setPermissions(shopDb, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The scope ends the connection before the window opens the same file.
        platform::dao::Workspace ws;
        platform::dao::Database db = ws.OpenDatabase(shopDb);
        // Three products with codes padded to 14 digits, 1 becoming "00000000000001". They are the
        // "3" the total shows at the end.
        for (int code : {1, 2, 3})
            db.Execute(QStringLiteral("INSERT INTO tblPluRetail (Code, Code14, PluString, Description1) "
                                      "VALUES (?, ?, ?, 'Bun')"),
                       {QString::number(code), QString::number(code).rightJustified(14, u'0'),
                        QString::number(code).rightJustified(14, u'0')});
        db.Close();
    }
    QFile cfg(shop + QStringLiteral("/Palquin.cfg"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("enablegetallfiles = Yes\r\nqldpharmacycode = QLD\r\n");
    // Closing flushes the text to disk; the switch reads the file by its path.
    cfg.close();
    settings += "[CustomerDatabases]\nCustomerRoot=" + root.toUtf8() + "\n";
    load();
    // isHidden() asks for the widget's own flag. isVisible() would also be false for a box that is
    // merely on a tab page not in front.
    EXPECT_TRUE(child<QCheckBox>(main.get(), "chkBlow")->isHidden());
    EXPECT_TRUE(child<QLabel>(main.get(), "lblQuilbyHospital")->isHidden());

    prompter.answerInput(QStringLiteral("Shop1"));
    action(main.get(), "mnuOpenDatabase")->trigger();

    EXPECT_EQ(base::databasePath, shopDb);
    // last() is used because the switch may show other messages before the one that ends it.
    EXPECT_EQ(prompter.messages().last().title, QStringLiteral("Changed Database - Setup Required"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Palquin, Current Database is [") + shopDb + u']');
    EXPECT_EQ(child<QGroupBox>(main.get(), "Frame3")->title(), QStringLiteral("Edit Database [Shop1]"));
    EXPECT_FALSE(child<QCheckBox>(main.get(), "chkBlow")->isHidden());
    EXPECT_FALSE(child<QCheckBox>(main.get(), "chkSuck")->isHidden());
    EXPECT_FALSE(child<QLabel>(main.get(), "lblQuilbyHospital")->isHidden());
    EXPECT_TRUE(action(main.get(), "zzz")->isVisible());
    EXPECT_TRUE(action(main.get(), "mnuImportQldPharmacyData")->isVisible());
    EXPECT_EQ(child<QLineEdit>(main.get(), "txtTotalPLURecords")->text(), QStringLiteral("3"));

    // A window gone is no longer refreshed (the sanitizer sees any use of it).
    main.reset();
    // There is no menu left to trigger, so the command's function is called directly, and a second
    // answer is queued for its prompt.
    prompter.answerInput(QStringLiteral("Shop1"));
    datafiles::mnuOpenDatabase_Click();
    EXPECT_EQ(base::databasePath, shopDb);
}

TEST_F(Menus, ItemsReachTheirFormsAndCommands) {
    settings += "[Viewer]\nTextViewer=" + fakeViewer().toUtf8() + "\n";
    load();

    // The report form, owned by the window, with no check.
    QString form;
    QWidget* owner = nullptr;
    // Set up before the trigger, since a modal form holds trigger() until it is closed. The
    // callback notes the form and its parent while the form still exists, then closes it so the
    // test can go on.
    onNextModal([&](QWidget* w) {
        form = formClass(w);
        owner = w->parentWidget();
        w->close();
    });
    action(main.get(), "mnuPrintReports")->trigger();
    EXPECT_EQ(form, QStringLiteral("sales::frmReportPrint"));
    // Only the pointers are compared; the form itself is not touched after it has closed.
    EXPECT_EQ(owner, main.get());

    // The stored-data view, with no check.
    form.clear();
    // The name was cleared just before, so the report form's name can't stand in for this one if
    // no form appears.
    onNextModal([&](QWidget* w) {
        form = formClass(w);
        w->close();
    });
    action(main.get(), "mnuViewStoredData")->trigger();
    EXPECT_EQ(form, QStringLiteral("retrieve::frmViewData"));

    // The comms log deleted from the database folder after the confirmation.
    work.write(QStringLiteral("PalquinLog.Txt"), "log\r\n");
    // Answers the confirmation that is asked before the file goes.
    prompter.answerMsg(platform::vbOK);
    action(main.get(), "mnuDeleteLogFile")->trigger();
    EXPECT_FALSE(QFile::exists(work.file(QStringLiteral("PalquinLog.Txt"))));
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("The Log File has been deleted."));

    // The GLU totals report of a GLU buffer file, saved beside the database and opened in the viewer.
    work.write(QStringLiteral("20250303R000012XGLU.CSV"), "12,\"0005\",0,25.5\r\n");
    prompter.answerFile(work.file(QStringLiteral("20250303R000012XGLU.CSV")));
    action(main.get(), "mnuGluTotalsReport")->trigger();
    // The report takes the name of the chosen file with TXT in place of CSV.
    const QString report = work.file(QStringLiteral("20250303R000012XGLU.TXT"));
    EXPECT_TRUE(QFile::exists(report));
    // The viewer was not started earlier in this test, so the arguments read here belong to this
    // report.
    EXPECT_EQ(viewerArguments(), QStringList{report});

    // The support notice.
    prompter.clear();
    // The menu list test finds this item hidden; trigger() reaches its command without the item
    // being shown.
    action(main.get(), "mnuSupport")->trigger();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Support"));
    // Only the closing sentence is pinned, so the text before it may change without breaking the
    // test.
    EXPECT_TRUE(prompter.lastMessage().endsWith(
        QStringLiteral("Kelvoran gives no support to end users or dealers.")));
}
