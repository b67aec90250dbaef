/*
 * Drives the main window through its life: loading with various options, folders and command
 * lines, activation, menus, the status label and closing. A test prepares the work folder and the
 * global paths first, then loads the window and looks at its widgets and at the global session
 * state. Prompts are answered from a script and modal windows by a handler, and both must be set
 * up before the action that opens them, since that action does not return until they are closed.
 * The end of the program shows as a ProgramEnded exception or as a request flag.
 */
#include "mainwindow_helpers.h"
#include "startup/ModalHelper.h"

#include "base/FailSafe.h"
#include "database/RegisterOps.h"
#include "database/Session.h"
#include "database/Version.h"
#include "mainwindow/frmMain.h"
#include "platform/serial/SerialControl.h"
#include "registers/ModemWindow.h"
#include "registers/RegSelect.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "startup/Help.h"
#include "startup/QtStartupSupport.h"
#include "startup/StartupWiring.h"
#include "startup/frmConfig.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace startup;

TEST_F(MainWindowTest, LoadFitsTheWindowToTheEdition) {
    // The options have to be on disk before the load, which reads them.
    work.write(QStringLiteral("Palquin.cfg"),
               "qldpharmacycode = Q1\r\nconverttotaviksmart = y\r\nenablegetallfiles = y\r\n");
    // Starts from another value, so the 3 expected below must come from the load.
    runstate::pluSendOption = 0;
    auto main = loaded();
    // isVisible() is true only when the window itself is shown. The boxes and buttons are tested
    // with isHidden() instead, which reports a widget's own hiding, whatever its window or tab
    // page does.
    main->showMaximized();
    EXPECT_TRUE(base::bMainLoaded);
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(main->windowTitle(),
              QStringLiteral("Palquin, Current Database is [") + base::databasePath + "]");
    EXPECT_EQ(action(main.get(), "mnuH_About")->text(), QStringLiteral("&About Palquin..."));
    EXPECT_TRUE(child<QLabel>(main.get(), "picPalquinMain")->isVisible());
    EXPECT_FALSE(child<QLabel>(main.get(), "picKelvoLinkMain")->isVisible());
    EXPECT_FALSE(child<QLabel>(main.get(), "picTavikLink")->isVisible());
    EXPECT_EQ(child<QLabel>(main.get(), "picPalquinMain")->toolTip(),
              QStringLiteral("Palquin Version 2.01 [build 0007, dbVer = ") +
                  QString::number(database::currentDatabaseVersion) + "]");
    // chkBlow and chkSuck are hidden here although enablegetallfiles is on; the load does not show
    // them.
    for (const char* name :
         {"chkGetTcpConfig", "chkSendTcpConfig", "chkGetEanLinks", "chkSendEanLinks", "chkBlow", "chkSuck"})
        EXPECT_TRUE(child<QCheckBox>(main.get(), name)->isHidden()) << name;
    EXPECT_TRUE(child<QPushButton>(main.get(), "cmdTcpConfig")->isHidden());
    EXPECT_TRUE(child<QPushButton>(main.get(), "cmdLocations")->isHidden());
    for (const char* name :
         {"mnuTcpConfig", "mnuImportScalePLUData", "mnuScaleSeparator", "mnuSupportSeparator", "mnuSupport"})
        EXPECT_FALSE(action(main.get(), name)->isVisible()) << name;
    EXPECT_TRUE(action(main.get(), "mnuChangeType")->isVisible());
    EXPECT_TRUE(action(main.get(), "mnuImportQldPharmacyData")->isVisible());
    EXPECT_TRUE(action(main.get(), "zzz")->isVisible());
    EXPECT_TRUE(child<QLabel>(main.get(), "lblQuilbyHospital")->isVisible());
    EXPECT_FALSE(action(main.get(), "mnuHangupModem")->isEnabled());
    EXPECT_FALSE(child<QMenu>(main.get(), "mnuKelvoranPrograms")->menuAction()->isVisible());
    EXPECT_TRUE(child<QGroupBox>(main.get(), "fraModemStatus")->isHidden());
    // The load sets the interval but leaves the timer stopped.
    auto* timer = child<QTimer>(main.get(), "Timer1");
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(child<QGroupBox>(main.get(), "Frame3")->title(),
              QStringLiteral("Edit Database [") + QFileInfo(work.path()).fileName() + "]");
    EXPECT_EQ(child<QTabWidget>(main.get(), "sstGet")->currentIndex(), 0);
    EXPECT_EQ(child<QTabWidget>(main.get(), "sstSend")->currentIndex(), 0);
    EXPECT_EQ(child<QPushButton>(main.get(), "cmdClearGet")->toolTip(),
              QStringLiteral("Ticks all boxes on this Tab except ECR RAM Image"));
    EXPECT_EQ(runstate::pluSendOption, 3);
    EXPECT_TRUE(registers::lastRegisterNumberUsed.isEmpty());
    EXPECT_TRUE(child<QLabel>(main.get(), "lblStatus")->text().isEmpty());
    expectOpenedAndCounted(main.get());
    EXPECT_EQ(appHelpFile(), work.path() + QStringLiteral("/Palquin.HLP"));
    EXPECT_NE(runstate::progressForm, nullptr);
}

// The caption and the database frame name the working database as its folder is spelt on the disk:
// "Shop/Bin" is another folder than "shop/bin".
TEST_F(MainWindowTest, CaptionsKeepTheLettersOfTheDatabaseFolder) {
    const QString folder = work.file(QStringLiteral("Shop/Bin"));
    ASSERT_TRUE(QDir().mkpath(folder));
    copyShippedFiles(folder);
    // Folder and file path are separate globals, and both have to name the new folder before the
    // load.
    base::databaseFolder = folder;
    base::databasePath = folder + QStringLiteral("/Palquin.mdb");
    auto main = loaded();
    EXPECT_EQ(main->windowTitle(),
              QStringLiteral("Palquin, Current Database is [") + folder + QStringLiteral("/Palquin.mdb]"));
    // The frame shows just the last part of the folder, Bin, while the caption has the whole path.
    EXPECT_EQ(child<QGroupBox>(main.get(), "Frame3")->title(), QStringLiteral("Edit Database [Bin]"));
}

TEST_F(MainWindowTest, OldDatabaseIsRenamedIntoPlace) {
    // Now the database exists only under the old name, while the global path still gives the new
    // one; the load has to find it and rename it back.
    ASSERT_TRUE(QFile::rename(base::databasePath, work.file(QStringLiteral("Vostrel.mdb"))));
    auto main = loaded();
    EXPECT_FALSE(QFileInfo::exists(work.file(QStringLiteral("Vostrel.mdb"))));
    EXPECT_TRUE(QFileInfo::exists(base::databasePath));
    expectOpenedAndCounted(main.get());
}

TEST_F(MainWindowTest, MissingWorkgroupFileEndsBeforeAnyDatabaseIsTouched) {
    QFile::remove(base::workgroupFile);
    // Built by hand instead of with loaded(), because the load is expected to throw.
    auto main = std::make_unique<frmMain>();
    // Even with the switch for the options editor, the missing file ends the start first.
    main->setCommandLine(QStringLiteral("-c"));
    EXPECT_THROW(main->Form_Load(), platform::ProgramEnded);
    // No workspace has been assigned yet, so the check for the file comes before the database
    // layer is set up.
    EXPECT_EQ(runstate::TlCt.ws, nullptr);
    EXPECT_FALSE(database::dbWorkingOpen);
    // value(0) gives a default item for an empty list, so a missing message fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(prompter.messages().value(0).title, QStringLiteral("Error Opening Database"));
    EXPECT_EQ(
        prompter.lastMessage(),
        QStringLiteral("There doesn't appear to be a valid 'Kelvoran.mdw' in the program directory (") +
            work.path() +
            QStringLiteral(").  You may have to restore from a backup.  Please correct this error and try "
                           "again.  Palquin will now be un-loaded."));
}

TEST_F(MainWindowTest, DashCOpensOnlyTheOptionsEditorAfterTheFullStart) {
    // Upper case here, so the switch is recognised without regard to case.
    auto main = loaded(QStringLiteral("-C"));
    expectOpenedAndCounted(main.get());
    QString shown;
    // Set before the activation, which stays inside the modal editor until this handler closes it.
    // The name is kept because the window may be gone by the time it is checked.
    onNextModal([&](QWidget* w) {
        shown = w->objectName();
        w->close();
    });
    // The load has already finished; it is the activation that opens the editor and then ends the
    // program.
    EXPECT_THROW(main->Form_Activate(), platform::ProgramEnded);
    EXPECT_EQ(shown, QStringLiteral("frmConfig"));
    EXPECT_TRUE(configFormDone);
    EXPECT_TRUE(platform::EndProgram::requested());
}

TEST_F(MainWindowTest, LeadingBlankBeforeDashCStartsNormally) {
    // The switch counts only at the very start of the command line, so this blank turns it into an
    // ordinary start.
    auto main = loaded(QStringLiteral(" -c"));
    QString shown;
    QObject watch;
    onNextModal(
        [&](QWidget* w) {
            shown = w->objectName();
            w->close();
        },
        &watch);
    main->Form_Activate();
    // Lets the event loop run for a while, so an editor opened by a queued call or a timer would
    // still be caught.
    QTest::qWait(50);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(platform::EndProgram::requested());
    main->Form_Activate(); // later activations never open the editor either
    EXPECT_FALSE(platform::EndProgram::requested());
}

TEST_F(MainWindowTest, DataFolderWithoutOptionsFileGivesDefaults) {
    // Leaves the folder without Palquin.cfg, while the options in memory say no from program.cfg.
    // The load must return to the default of True, so neither the value in memory nor the other
    // file may count.
    work.write(QStringLiteral("Palquin.cfg"), "");
    QFile::remove(work.file(QStringLiteral("Palquin.cfg")));
    (void)base::readConfigFile(false, work.file(QStringLiteral("Palquin.cfg")));
    work.write(QStringLiteral("program.cfg"), "exitconfirmation = n\r\n");
    (void)base::readConfigFile(false, work.file(QStringLiteral("program.cfg")));
    // Without this the last check would pass even if the option had never been changed.
    ASSERT_EQ(base::getConfig(base::cfgExitConfirmation), QVariant(false));
    auto main = loaded();
    EXPECT_EQ(base::getConfig(base::cfgExitConfirmation), QVariant(true));
}

TEST_F(MainWindowTest, ClosingWithOption30AsksAndCancelKeepsEverythingOpen) {
    auto main = loaded();
    main->show();
    // Queued first, because the question is asked and answered inside close().
    prompter.answerMsg(platform::vbCancel);
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(database::dbWorkingOpen);
    EXPECT_FALSE(platform::EndProgram::requested());
    const auto asked = prompter.asked();
    // Two beeps come before the question, so the message is the third entry.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].kind, platform::ScriptedPrompter::Kind::Beep);
    EXPECT_EQ(asked[1].kind, platform::ScriptedPrompter::Kind::Beep);
    EXPECT_EQ(asked[2].prompt,
              QStringLiteral("You are about to close Palquin, please remember to backup your data files."));
    EXPECT_EQ(asked[2].title, QStringLiteral("Close Palquin"));
    // The second button, Cancel, is the default, so pressing Enter does not close the program.
    EXPECT_EQ(asked[2].style, platform::vbOKCancel + platform::vbQuestion + platform::vbDefaultButton2);

    prompter.answerMsg(platform::vbOK);
    bool cancel = false;
    // Called directly, so the exception reaches the test; by then the database is closed.
    EXPECT_THROW(main->Form_Unload(cancel), platform::ProgramEnded);
    EXPECT_FALSE(database::dbWorkingOpen);
}

TEST_F(MainWindowTest, ClosingWithOption30OffAsksNothing) {
    work.write(QStringLiteral("Palquin.cfg"), "exitconfirmation = n\r\n");
    auto main = loaded();
    main->show();
    auto* exit = action(main.get(), "mnuF_exit");
    EXPECT_EQ(exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    exit->trigger();
    EXPECT_TRUE(prompter.messages().isEmpty());
    // Through the menu no exception reaches the test, and the end of the program is seen in the
    // flag alone.
    EXPECT_TRUE(platform::EndProgram::requested());
}

// The window's own serial port is closed at the end, also when no run has made it the register's port
// (modem programming uses it on its own).
TEST_F(MainWindowTest, ClosingClosesTheWindowsSerialPort) {
    // A pseudo-terminal stands in for a serial line. grantpt and unlockpt have to succeed before
    // its other end can be opened by the name from ptsname. O_NOCTTY keeps it from becoming the
    // test's controlling terminal.
    const int line = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(line, 0);
    ASSERT_EQ(::grantpt(line), 0);
    ASSERT_EQ(::unlockpt(line), 0);
    // Port 9 now leads to the pseudo-terminal. The mapping is static and outlives the window, so
    // it is cleared again at the end of the test.
    platform::SerialControl::setDevicePath(9, QString::fromLatin1(::ptsname(line)));
    work.write(QStringLiteral("Palquin.cfg"), "exitconfirmation = n\r\n");
    auto main = loaded();
    platform::SerialControl& port = registers::modemWindow().MSComm1();
    port.setCommPort(9);
    port.setPortOpen(true);
    // With no port in the session, the unload can find the open one only through the window
    // itself.
    runstate::TlCt.MSComm = nullptr;
    bool cancel = false;
    EXPECT_THROW(main->Form_Unload(cancel), platform::ProgramEnded);
    EXPECT_FALSE(port.portOpen());
    platform::SerialControl::setDevicePath(9, {});
    ::close(line);
}

TEST_F(MainWindowTest, StatusLabelOpensTheEditorThenShowsTheAllFilesBoxes) {
    auto main = loaded();
    main->show();
    // The file is written and read again after the load, so the option is on in memory while the
    // window has not reacted to it.
    work.write(QStringLiteral("Palquin.cfg"), "enablegetallfiles = y\r\n");
    (void)base::readConfigFile(true, QStringLiteral("Palquin.cfg"));
    EXPECT_TRUE(
        child<QCheckBox>(main.get(), "chkBlow")->isHidden()); // hidden after start-up even with option 20
    QString shown;
    onNextModal([&](QWidget* w) {
        shown = w->objectName();
        w->close();
    });
    QTest::mouseDClick(child<QLabel>(main.get(), "lblStatus"), Qt::LeftButton);
    EXPECT_EQ(shown, QStringLiteral("frmConfig"));
    // Once the editor has closed, the double-click goes on to bring the boxes in line with the
    // option.
    EXPECT_FALSE(child<QCheckBox>(main.get(), "chkBlow")->isHidden());
    EXPECT_FALSE(child<QCheckBox>(main.get(), "chkSuck")->isHidden());
}

TEST_F(MainWindowTest, AboutMenuOpensTheAboutBox) {
    auto main = loaded();
    QString title;
    onNextModal([&](QWidget* w) {
        title = w->windowTitle();
        w->close();
    });
    action(main.get(), "mnuH_About")->trigger();
    EXPECT_EQ(title, QStringLiteral("About Palquin"));
}

TEST_F(MainWindowTest, TestHookFileRaisesARunTimeErrorAtLoad) {
    // The load takes the error number from this file, so 13 comes back as the number of the
    // exception.
    work.write(QStringLiteral("ForceRunTimeError.txt"), "13\r\n");
    frmMain main;
    try {
        main.Form_Load();
        FAIL() << "no run-time error";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.number(), 13);
    }
    // The error is raised before the workspace is assigned or the database opened, so nothing is
    // left to close.
    EXPECT_EQ(runstate::TlCt.ws, nullptr);
    EXPECT_FALSE(database::dbWorkingOpen);
}

using ShippedDatabaseTest = MainWindowTest;

TEST_F(ShippedDatabaseTest, LoadOpensTheShippedDatabaseAndShowsItsCounts) {
    auto main = loaded();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.lastMessage().toStdString();
    ASSERT_TRUE(database::dbWorkingOpen);
    // The program opens the database shared, not exclusively.
    EXPECT_FALSE(database::dbWorkingExclusive);
    // The link code works on the session's own workspace, not on a second one, so both take part
    // in the same transactions.
    EXPECT_EQ(runstate::TlCt.ws, &database::dbWorkspace);
    // The expected count is queried instead of written down, so it follows the shipped data.
    // Products marked as deleted are left out of it.
    const QString products =
        database::dbWorking.scalar(QStringLiteral("SELECT count(*) FROM tblPluRetail WHERE [Delete] = 0"))
            .toString();
    EXPECT_EQ(child<QLineEdit>(main.get(), "txtTotalPLURecords")->text(), products);
    // The schema version comes from the upgrade ladder, which has not yet reported it to the session.
    EXPECT_TRUE(child<QLabel>(main.get(), "picPalquinMain")
                    ->toolTip()
                    .startsWith(QStringLiteral("Palquin Version 2.01 [build 0007, dbVer = ")));
    EXPECT_TRUE(child<QLabel>(main.get(), "lblStatus")->text().isEmpty());

    bool cancel = false;
    // Closing asks for confirmation by default, so an answer has to be waiting.
    prompter.answerMsg(platform::vbOK);
    EXPECT_THROW(main->Form_Unload(cancel), platform::ProgramEnded);
    EXPECT_FALSE(database::dbWorkingOpen);
}

TEST_F(ShippedDatabaseTest, NonCommsMessageFromTheDatabaseLayerReachesTheLog) {
    // The register deletion of the database layer runs the link helpers' deletion set at start-up.
    ASSERT_TRUE(database::OpenTavikDbase(false));
    // The type 380 given here is what the log line later names as KV-380.
    database::dbWorking.Execute(
        QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, regtype) VALUES (?, ?)"),
        {QStringLiteral("000012"), 380});
    database::DeleteRegister(QStringLiteral("000012"), 380);
    // The user is told by a message, while the log gets its own wording with the model.
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("Register 000012 successfully deleted from database."));
    EXPECT_EQ(database::dbWorking
                  .scalar(QStringLiteral("SELECT count(*) FROM RegisterParameters WHERE RegisterNumber = ?"),
                          {QStringLiteral("000012")})
                  .toInt(),
              0);
    // Compares just the end of the log, as the start may have written lines before. The leading
    // line break makes sure the entry begins on a line of its own.
    EXPECT_TRUE(work.read(QStringLiteral("PalquinLog.Txt"))
                    .endsWith("\r\nInfo: Register 000012, a KV-380, was removed from the database.\r\n"));
}
