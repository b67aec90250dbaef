/*
 * Drives the splash form, the options editor, the main window and the About box as real widgets,
 * finding their controls by object name and calling their click and load handlers directly.
 * Prompts go to the fixture's scripted prompter, where the tests read them back. The editor takes
 * its rows and ticks from the option store, so an options file has to be read before the editor is
 * built, and its rewrite goes to the file read last. The rewrite tests then compare the file, its
 * backup and the store, which have to agree after a success as after a failure.
 */
#include "ModalHelper.h"
#include "StartupFixture.h"

#include "mainwindow/frmMain.h"
#include "splash/frmSplash.h"
#include "startup/ConfigEditing.h"
#include "startup/QtStartupSupport.h"
#include "startup/SystemInfo.h"
#include "startup/frmConfig.h"
#include "startup/frmTLAboutUK.h"
#include "support/NoRoomOnDisk.h"
#include "support/OrdinaryUser.h"
#include "support/RefusedFileCalls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <optional>
#include <utility>

using namespace startup;

namespace {
// The n is the row's position in the option table counted from 1, not the option's id. The result
// is null where the editor made no such row, which the tests use to tell whether an option is
// shown.
QCheckBox* includeBox(QWidget* f, int n) {
    return f->findChild<QCheckBox*>(QStringLiteral("Inc%1").arg(n));
}
// Turns an option's id into the position that the editor's object names carry: Inc for the tick,
// Tb or Cb for the value and Label for the caption. Returns 0, which no row has, when the id is
// not in the table.
int positionOf(int id) {
    const auto& t = base::configData();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].id == id) return i + 1;
    return 0;
}
} // namespace

class FormsTest : public StartupTest {};

TEST_F(FormsTest, SecondInstanceIsRefusedBeforeAnythingElse) {
    // The process number keeps the lock's name apart from a Palquin, or another run of these
    // tests, on the same machine.
    base::executableName = QStringLiteral("PalquinUi%1").arg(QCoreApplication::applicationPid());
    InstanceLock firstInstance(base::executableName);
    ASSERT_TRUE(firstInstance.acquire());
    // Emptied so that the last check can show that Form_Load stopped at the lock, before it filled
    // in the version.
    base::versionText.clear();
    frmSplash splash;
    // The fixture's end handler does nothing, so the end of the program reaches the test as this
    // exception.
    EXPECT_THROW(splash.Form_Load(), platform::ProgramEnded);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage(), base::executableName + QStringLiteral(" is already running."));
    EXPECT_EQ(prompter.messages()[0].title, QStringLiteral("Error Loading"));
    EXPECT_EQ(prompter.messages()[0].style, platform::vbOKOnly + platform::vbCritical);
    EXPECT_TRUE(base::versionText.isEmpty());
}

TEST_F(FormsTest, SplashShowsTheVersionAndTheDataFolderMessage) {
    base::executableName = QStringLiteral("PalquinUi%1").arg(QCoreApplication::applicationPid());
    const QString data = work.file(QStringLiteral("data"));
    QDir(work.path()).mkdir(QStringLiteral("data"));
    // The start takes the options file named after the executable, from the program folder, and
    // this line in it moves the data to a folder of its own.
    work.write(base::executableName + QStringLiteral(".cfg"), "defaultdirectory = " + data.toUtf8() + "\r\n");
    copyShippedFiles(data);
    {
        frmSplash splash;
        splash.Form_Load();
        EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
                  QStringLiteral("Version 2.01 [build 0007]"));
        // isHidden tells the label's own state; isVisible would be false for both pictures, as the
        // splash itself has not been shown.
        EXPECT_FALSE(splash.findChild<QLabel*>(QStringLiteral("picPalquinSmall"))->isHidden());
        EXPECT_TRUE(splash.findChild<QLabel*>(QStringLiteral("picTavikLinkSmall"))->isHidden());
        // Loading the form also changes the process's current folder. The canonical path is
        // compared because currentPath may come back with symbolic links resolved.
        EXPECT_EQ(QDir::currentPath(), QDir(data).canonicalPath());
        EXPECT_EQ(screenPointer(), ScreenPointer::Hourglass);
        // Called by hand, since no event loop runs here to activate the form. It loads the main
        // window, which in turn unloads the splash and puts the pointer back.
        splash.Form_Activate();
        EXPECT_EQ(prompter.messages().value(0).prompt, QStringLiteral("Starting in ") + data);
        EXPECT_EQ(prompter.messages().value(0).title, QStringLiteral("Changing Database"));
        EXPECT_EQ(frmSplash::current(), nullptr); // the main window's load unloaded it
        EXPECT_EQ(screenPointer(), ScreenPointer::Default);
    }
    // The main window outlives the splash's block and is deleted by the test itself at the end.
    frmMain* main = mainForm();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isMaximized());
    delete main;
}

// Only the main window's load unloads the splash form: Esc and a close request leave it shown and loaded,
// with the start-up's hourglass.
TEST_F(FormsTest, SplashStaysThroughEscAndACloseRequest) {
    base::executableName = QStringLiteral("PalquinUi%1").arg(QCoreApplication::applicationPid());
    frmSplash splash; // its activation is not let run: no event is processed here
    splash.Form_Load();
    splash.show();
    // A QDialog would close on Esc by default, so this and the refused close() below check that
    // the form overrides both ways out.
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.close());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(frmSplash::current(), &splash);
    EXPECT_EQ(screenPointer(), ScreenPointer::Hourglass);
    // The call that does take the splash down: it hides the form and ends the hourglass.
    frmSplash::unloadSplash();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(screenPointer(), ScreenPointer::Default);
}

TEST_F(FormsTest, EditorShowsTheOrdinaryRowsAndThoseOfTheFile) {
    readOptions("concessionprice = 2.5\r\n");
    frmConfig editor;
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Palquin - Configuration Information"));
    for (int n = 1; n <= base::configOptionCount; ++n) {
        const base::ConfigOption& o = base::configData().at(n - 1);
        // The mask is compared without its top bit: 0xFFFF and 0x7FFF both count as a row for all,
        // and 0x0002 alone is shown too. Option 7 matches neither rule and appears because the
        // file names it.
        const bool shown = (o.editionMask & 0x7FFF) == 0x7FFF || o.editionMask == 0x0002 || o.id == 7;
        EXPECT_EQ(includeBox(&editor, n) != nullptr, shown) << o.name.toStdString();
    }
    const int price = positionOf(7);
    EXPECT_TRUE(includeBox(&editor, price)->isChecked());
    // A bold caption marks a row that the file holds; row 1, checked below, is not in it and stays
    // plain.
    EXPECT_TRUE(editor.findChild<QLabel*>(QStringLiteral("Label%1").arg(price))->font().bold());
    // The tag packs two numbers into one: the position times ten plus a last digit, which is 2 for
    // this row. Position 12 would give 122.
    EXPECT_EQ(includeBox(&editor, price)->property("tag").toString(), QString::number(price * 10 + 2));
    EXPECT_FALSE(editor.findChild<QLabel*>(QStringLiteral("Label1"))->font().bold());
}

TEST_F(FormsTest, RewriteWithNothingTickedWarnsAndWritesNothing) {
    readOptions("");
    const QByteArray before = work.read(QStringLiteral("Palquin.cfg"));
    frmConfig editor;
    // Ticks the rows and clears them again, so that nothing is ticked whatever the editor began
    // with.
    editor.mnuIncludeAll_Click();
    editor.mnuExcludeAll_Click();
    editor.mnuRewrite_Click();
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("No fields are marked for inclusion! Operation Cancelled"));
    EXPECT_EQ(prompter.messages().value(0).title, QStringLiteral("Rewrite Config File"));
    EXPECT_EQ(prompter.messages().value(0).style, platform::vbOKOnly + platform::vbExclamation);
    // The missing backup shows that the rewrite was cancelled before it touched the disk.
    EXPECT_FALSE(QFile::exists(work.file(QStringLiteral("Palquin.cfg.bak"))));
    EXPECT_EQ(work.read(QStringLiteral("Palquin.cfg")), before);
}

TEST_F(FormsTest, RewriteWritesOnlyTheTickedRowsAndKeepsTheOldFile) {
    // An older backup is in the way and has to give place to the file being replaced.
    work.write(QStringLiteral("Palquin.cfg.bak"), "old backup");
    readOptions("exitconfirmation = n\r\ntcptimeout = 45\r\n# a comment\r\n");
    base::bDeveloperMachine = true; // shows the transport row
    frmConfig editor;
    // The exit and timeout rows are ticked from the start because the file names them; the other
    // three are ticked by hand below.
    const int exitRow = positionOf(30), timeoutRow = positionOf(10), proxyPortRow = positionOf(9);
    const int transportRow = positionOf(26), passwordRow = positionOf(28);
    includeBox(&editor, proxyPortRow)->setChecked(true); // no default, empty text: 0
    includeBox(&editor, transportRow)->setChecked(true);
    includeBox(&editor, passwordRow)->setChecked(true);
    editor.findChild<QComboBox*>(QStringLiteral("cboTransportOverride"))->setCurrentIndex(2);
    auto* timeout = editor.findChild<QLineEdit*>(QStringLiteral("Tb%1").arg(timeoutRow));
    // A whole-number row rounds a half to the even neighbour, so 12.5 is written as 12.
    timeout->setText(QStringLiteral("12.5"));
    auto* password = editor.findChild<QLineEdit*>(QStringLiteral("Tb%1").arg(passwordRow));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // Turns the value from n to y. This is the row's value box (Cb), not its inclusion tick (Inc).
    QTest::mouseClick(editor.findChild<QCheckBox*>(QStringLiteral("Cb%1").arg(exitRow)), Qt::LeftButton);
    editor.mnuRewrite_Click();

    EXPECT_EQ(work.read(QStringLiteral("Palquin.cfg.bak")),
              QByteArray("exitconfirmation = n\r\ntcptimeout = 45\r\n# a comment\r\n"));
    // The lines follow the table's positions, not the ids: options 30, 9, 10, 28 and 26. The old
    // file's comment line is not carried over and survives in the backup alone. The password row
    // was ticked without typing, so its default is written, scrambled.
    const QByteArray expected = "exitconfirmation = y\r\ntcpproxyport = 0\r\ntcptimeout = 12\r\n"
                                "realmpassword = " +
                                base::MungRealmPassword(QStringLiteral("qowlem")).toLatin1() +
                                "\r\noverriders232withtcp = 2\r\n";
    EXPECT_EQ(work.read(QStringLiteral("Palquin.cfg")), expected);
    // The store follows the rewrite at once; the test does not read the file again.
    EXPECT_EQ(base::getConfig(base::cfgExitConfirmation), QVariant(true));
    EXPECT_EQ(base::getConfig(base::cfgTcpTimeout), QVariant(12));
    EXPECT_EQ(base::getConfig(base::cfgTcpProxyPort), QVariant(0));
    EXPECT_EQ(base::getConfig(base::cfgOverrideRs232WithTcp), QVariant(2));
    EXPECT_EQ(base::getConfig(base::cfgRealmPassword), QVariant(QStringLiteral("qowlem")));

    // Text that is no number falls back to the option's default, so the second rewrite writes 60
    // and not the 12 in use.
    timeout->setText(QStringLiteral("not a number"));
    editor.mnuOnlyInOriginal_Click(); // the rows of the file just written
    EXPECT_TRUE(includeBox(&editor, proxyPortRow)->isChecked());
    EXPECT_FALSE(includeBox(&editor, positionOf(2))->isChecked());
    editor.mnuRewrite_Click();
    EXPECT_TRUE(work.read(QStringLiteral("Palquin.cfg")).contains("tcptimeout = 60\r\n"));
    // The backup is one generation deep: it now holds the first rewrite's text, and the original
    // file is gone.
    EXPECT_EQ(work.read(QStringLiteral("Palquin.cfg.bak")), expected);
}

namespace {
// A folder and a read-only options file of the ordinary user, with a read-only backup of the rewrite
// before: a rewrite works there for them as the folder may be written.
void usersReadOnlyOptions(const testsupport::WorkDir& folder, const QByteArray& file,
                          const QByteArray& backup) {
    OrdinaryUser::own(folder.path());
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("Palquin.cfg"), file},
                                      std::pair{QStringLiteral("Palquin.cfg.bak"), backup}}) {
        folder.write(name, bytes);
        OrdinaryUser::own(folder.file(name));
        // The permissions come after the write, which a read-only file would refuse.
        QFile::setPermissions(folder.file(name), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }
}
} // namespace

TEST_F(FormsTest, AnOrdinaryUserRewritesAReadOnlyOptionsFileInAFolderTheyMayWrite) {
    testsupport::WorkDir folder;
    usersReadOnlyOptions(folder, "exitconfirmation = n\r\n", "the backup before");
    // Reading from this folder also makes it the place of the rewrite, instead of the fixture's
    // work folder.
    ASSERT_TRUE(base::readConfigFile(true, folder.file(QStringLiteral("Palquin.cfg"))));
    frmConfig editor;
    includeBox(&editor, positionOf(10))->setChecked(true);
    editor.findChild<QLineEdit*>(QStringLiteral("Tb%1").arg(positionOf(10)))->setText(QStringLiteral("12"));
    {
        // The ordinary user covers the rewrite alone; the set-up before it and the checks after it
        // run as the test itself.
        OrdinaryUser user;
        editor.mnuRewrite_Click();
    }
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.lastMessage().toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("Palquin.cfg")),
              QByteArray("exitconfirmation = n\r\ntcptimeout = 12\r\n"));
    // The read-only backup from before is replaced as well, which the right to write in the folder
    // allows.
    EXPECT_EQ(folder.read(QStringLiteral("Palquin.cfg.bak")), QByteArray("exitconfirmation = n\r\n"));
    // The file's own mode: owner, group and others, not what "the user" running the test may do.
    const QFileDevice::Permissions modeBits =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
        QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(folder.file(QStringLiteral("Palquin.cfg"))).permissions() & modeBits,
              QFileDevice::ReadOwner | QFileDevice::ReadGroup)
        << "read-only to them still";
    // Exactly two files, hidden ones counted, so no working file of the rewrite stays behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Palquin.cfg"), QStringLiteral("Palquin.cfg.bak")}));
    EXPECT_EQ(base::getConfig(base::cfgTcpTimeout), QVariant(12));
}

// A rewrite that cannot be made whole leaves the options as they were, the file, its backup and the
// options in use, and tells which file could not be written and why: a full disk at once or after part
// of the text, a backup that cannot go, the sync of the new file refused once its text was written, or
// its placing refused and every rename onto the options file after it. All as an ordinary user whose
// options file is read-only.
TEST_F(FormsTest, RewriteThatCannotBeWrittenLeavesTheOptionsAsTheyWere) {
    enum class Refused { nothing, sync, placing };
    const struct {
        const char* name;
        std::optional<rlim_t> room; // the disk takes this many bytes of the new file
        bool backupIsFolder;        // the backup's name is taken by a folder that cannot be removed
        Refused refused;
        // The system's text for the first error. The two full-disk cases expect "File too large"
        // because the room is set as a process limit (rlim_t), and going over a file size limit
        // gives EFBIG, not ENOSPC.
        QString reason;
    } cases[] = {
        {"a disk without room", 0, false, Refused::nothing, QStringLiteral("File too large")},
        {"a disk full after part of the text", 20, false, Refused::nothing, QStringLiteral("File too large")},
        {"a backup that cannot be removed", {}, true, Refused::nothing, QStringLiteral("Is a directory")},
        {"the sync of the new text refused", {}, false, Refused::sync, QStringLiteral("Input/output error")},
        {"the new file refused its place, and the old one its way back",
         {},
         false,
         Refused::placing,
         QStringLiteral("Input/output error")},
    };
    // The old text is 39 bytes long and the new one, with more rows ticked, longer still, so a
    // room of 20 bytes runs out part way through the text.
    const QByteArray file = "exitconfirmation = n\r\ntcptimeout = 45\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that what one failure leaves behind cannot help or hinder
        // the next.
        testsupport::WorkDir folder;
        usersReadOnlyOptions(folder, file, "the backup before");
        if (c.backupIsFolder) {
            ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Palquin.cfg.bak"))));
            // The subfolder keeps the backup's folder from being empty, so that it cannot simply
            // be removed to make way.
            ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Palquin.cfg.bak/kept")));
        }
        ASSERT_TRUE(base::readConfigFile(true, folder.file(QStringLiteral("Palquin.cfg"))));
        // Taken after the set-up and before the rewrite, to be compared with the listing after the
        // failure.
        const QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);
        // The prompter collects messages over the whole test, and each case expects exactly one of
        // its own.
        prompter.clear();
        frmConfig editor;
        editor.mnuIncludeAll_Click();
        editor.findChild<QLineEdit*>(QStringLiteral("Tb%1").arg(positionOf(10)))
            ->setText(QStringLiteral("12"));
        {
            OrdinaryUser user;
            RefusedFileCalls disk;
            if (c.refused == Refused::sync) disk.refuseSync(folder.path(), EIO);
            if (c.refused == Refused::placing) {
                disk.refuseRename(folder.file(QStringLiteral("Palquin.cfg")), EIO);
                // A second refusal with a different error waits for any further rename onto the
                // options file. The message has to name the first error, and the count of one
                // below shows that no second attempt was made.
                disk.refuseRename(folder.file(QStringLiteral("Palquin.cfg")), ENOSPC);
            }
            std::optional<NoRoomOnDisk> noRoom;
            // Tests whether a room was given, not its size: 0 bytes is a limit too, and an empty
            // optional means no limit.
            if (c.room) noRoom.emplace(*c.room);
            editor.mnuRewrite_Click();
            // Makes sure that the failure came from the refused call and that the rewrite got as
            // far as making it.
            if (c.refused != Refused::nothing) EXPECT_EQ(disk.refusedCalls(), 1);
        }
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.lastMessage().toStdString(),
                  (QStringLiteral("The options file '") + folder.file(QStringLiteral("Palquin.cfg")) +
                   QStringLiteral("' could not be written: ") + c.reason +
                   QStringLiteral(".  It is left as it was."))
                      .toStdString());
        EXPECT_EQ(prompter.messages()[0].title, QStringLiteral("Rewrite Config File"));
        EXPECT_EQ(folder.read(QStringLiteral("Palquin.cfg")), file);
        if (c.refused == Refused::placing) {
            // The backup is made before the new file is put in place, so at this late failure it
            // already holds the old text. The refusals before that point leave the earlier backup
            // alone.
            EXPECT_EQ(folder.read(QStringLiteral("Palquin.cfg.bak")), file) << "the old file is its backup";
        } else if (!c.backupIsFolder) {
            EXPECT_EQ(folder.read(QStringLiteral("Palquin.cfg.bak")), QByteArray("the backup before"));
        }
        if (c.refused != Refused::placing) {
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden), entries)
                << "nothing beside";
        }
        // The working file is cleared away in every case, also where the placing was refused.
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Palquin.cfg.new"))));
        // The store still holds the file's 45, not the 12 typed into the editor: the values change
        // only with a rewrite that worked.
        EXPECT_EQ(base::getConfig(base::cfgTcpTimeout), QVariant(45));
    }
}

TEST_F(FormsTest, EditorCloseTellsTheMainWindow) {
    readOptions("");
    frmMain main;
    configFormDone = false;
    {
        frmConfig editor(&main);
        // Has to be set up before exec(), which does not return until the dialog closes. The timer
        // runs inside exec's own event loop and closes the editor from there.
        onNextModal([](QWidget* w) { w->close(); });
        editor.exec();
    }
    EXPECT_TRUE(configFormDone);
}

// The editor closes by Exit or its close box only: Esc in a row leaves it open with what was typed.
TEST_F(FormsTest, EscInTheEditorKeepsItOpenWithTheTypedValue) {
    frmConfig editor;
    configFormDone = false;
    editor.show();
    QLineEdit* row = nullptr;
    // Takes the first row with a text box; which option it belongs to does not matter here.
    for (QLineEdit* box : editor.findChildren<QLineEdit*>())
        if (!row && box->objectName().startsWith(QStringLiteral("Tb"))) row = box;
    ASSERT_NE(row, nullptr);
    row->setFocus();
    QTest::keyClicks(row, QStringLiteral("7"));
    // Read back from the box, as the row may already have held text before the 7.
    const QString typed = row->text();
    QTest::keyClick(row, Qt::Key_Escape);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(configFormDone);
    EXPECT_EQ(row->text(), typed);
    // The same flag that Esc left alone is set by a real close.
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(configFormDone);
}

TEST_F(FormsTest, AboutBox) {
    // Changes the display name alone, so the test can tell the texts apart: the title follows it,
    // while the version line keeps Palquin.
    base::programDisplayName = QStringLiteral("Quenlith");
    // Building the box has to end a waiting pointer, so one is set first.
    setScreenPointer(ScreenPointer::Hourglass);
    frmTLAboutUK about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quenlith"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("Palquin Version 2.01 [build 0007]"));
    EXPECT_TRUE(about.findChild<QLabel*>(QStringLiteral("lblText"))
                    ->text()
                    .startsWith(QStringLiteral(
                        "Palquin allows communications between PCs and Tavik ECRs, for quick")));
    EXPECT_TRUE(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->isHidden());
    EXPECT_EQ(screenPointer(), ScreenPointer::Default);

    about.show();
    QTest::keyClick(&about, Qt::Key_Escape); // Ok is the default button, no cancel button
    EXPECT_TRUE(about.isVisible());
    // Return presses the default button Ok, which closes the box with Accepted.
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(FormsTest, SystemInfoStartsTheConfiguredProgramWithoutAShell) {
    {
        frmTLAboutUK box;
        // The fixture's settings name no program for this button, so the user gets the message.
        box.cmdSysInfo_Click();
        EXPECT_EQ(prompter.lastMessage(), systemInfoUnavailableText);
    }
    // The blanks and the semicolon would make a shell split this name into several words and a
    // second command. The file appears under the full name only if the program gets it as one
    // argument.
    const QString marker = work.file(QStringLiteral("sys info ran; rm -rf x"));
    work.write(QStringLiteral("settings.ini"),
               "[Startup]\nSystemInfoProgram=touch\nSystemInfoArguments=\"" + marker.toUtf8() + "\"\n");
    // The settings were read before the file changed, so they have to be loaded again for the new
    // program to count.
    platform::reloadSettings();
    prompter.clear();
    frmTLAboutUK box;
    box.cmdSysInfo_Click();
    EXPECT_TRUE(prompter.messages().isEmpty());
    // The started program runs on its own, so the test waits for its file for up to 100 times 20
    // ms, about two seconds.
    for (int i = 0; i < 100 && !QFile::exists(marker); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(QFile::exists(marker));
}

TEST_F(FormsTest, IncludeAllWritesEveryShownRowInPositionOrder) {
    readOptions("concessionprice = 2.5\r\nrealmusername = me\r\n");
    frmConfig editor;
    editor.mnuIncludeAll_Click();
    editor.mnuRewrite_Click();
    const QStringList lines = QString::fromLatin1(work.read(QStringLiteral("Palquin.cfg")))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList keys;
    // The key is what stands before the first " = ", so a row with an empty value still gives its
    // key.
    for (const auto& line : lines)
        keys << line.section(QStringLiteral(" = "), 0, 0);
    QStringList expected;
    // Walks the table in position order with the editor's own rule for shown rows. The false
    // stands for a machine that is not a developer's, as the fixture sets it.
    for (const auto& o : base::configData())
        if (rowShownInEditor(o, editorDisplayMask(false))) expected << base::fixConfDesc(o.name);
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(lines.contains(QStringLiteral("concessionprice = 2.5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("debuggingmode = n")));
    EXPECT_TRUE(lines.contains(QStringLiteral("realmusername = me")));
    // A ticked text row without a value is still written, with nothing after the equals sign and
    // its blank.
    EXPECT_TRUE(lines.contains(QStringLiteral("tcpproxyname = ")));
}
