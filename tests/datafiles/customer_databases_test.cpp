// Switching to another customer database and making a new one, over real database files in customer
// folders under a root given by the site settings.
#include "datafiles_helpers.h"

#include "base/Config.h"
#include "base/ProgramNames.h"
#include "database/Counts.h"
#include "database/Session.h"
#include "datafiles/CustomerDatabases.h"
#include "platform/EndProgram.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace datafiles;
using platform::vbNo;
using platform::vbYes;

namespace {

// Records what a switch tells the main window. The captions start empty and the flags false, so an
// empty caption after a command means that no refresh took place.
struct Window : DatabaseSwitchWindow {
    QString caption, editCaption;
    bool allFiles = false, pharmacy = false;
    void setMainCaption(const QString& c) override { caption = c; }
    void setEditDatabaseCaption(const QString& c) override { editCaption = c; }
    void setAllFilesBoxesVisible(bool v) override { allFiles = v; }
    void setPharmacyImportVisible(bool v) override { pharmacy = v; }
};

// Only the product total is kept; the other callbacks are accepted and dropped, since no test here
// looks at them.
struct Counts : database::CountsDisplay {
    QString total;
    void setTotalPLURecords(const QString& text) override { total = text; }
    void setModifiedPLURecords(const QString&) override {}
    void setProductsToolTip(const QString&) override {}
    void setDepartmentsToolTip(const QString&) override {}
    void unloadAfterCountFailure() override {}
};

QString binFile(const QString& name) {
    return QDir(testsupport::binDir()).filePath(name);
}

// Adds a customer root, a settings file and the two recording displays to the data-files fixture.
// The displays are registered through global pointers, so the constructor and destructor have to
// stay a pair: whatever is hooked in at the start must be unhooked at the end, or the next test
// would call into a dead object.
class CustomerDatabases : public ::testing::Test, public DataFilesFixture {
protected:
    CustomerDatabases() {
        root = dir.file(QStringLiteral("Customers")); // messages show its capital as it is
        // The code under test learns the root from this INI entry, so the entry and the root
        // member must name the same folder.
        dir.write(QStringLiteral("settings.ini"),
                  "[CustomerDatabases]\nCustomerRoot=" + root.toUtf8() + "\n");
        platform::setSettingsPath(dir.file(QStringLiteral("settings.ini")));
        base::updatesDatabase = binFile(QStringLiteral("dbUpdates.mdb"));
        // Forgets a request left by an earlier test; the empty handler then lets a test observe a
        // program end without the test process quitting.
        platform::EndProgram::reset();
        platform::EndProgram::setHandler([](int) {});
        setDatabaseSwitchWindow(&window);
        database::setCountsDisplay(&counts);
        // Noted before any command runs, because base::databasePath moves with a switch.
        working = base::databasePath;
    }
    // The body runs before the members are destroyed, so the global pointers are null by the time
    // window and counts go. The upgrade hook is emptied too, as a test may have set one that
    // refers to its own local variables.
    ~CustomerDatabases() override {
        setDatabaseSwitchWindow(nullptr);
        setDatabaseUpgrade({});
        database::setCountsDisplay(nullptr);
        platform::setSettingsPath({});
        platform::EndProgram::reset();
    }

    // A customer folder under the root holding copies of the shipped database under the names given.
    QString folder(const QString& name, const QStringList& databases = {}) {
        // The path is built from the root, and mkpath also makes the root itself if it is missing.
        // Without database names the result is an empty folder.
        const QString path = QDir(root).filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        for (const QString& db : databases) {
            const QString file = QDir(path).filePath(db);
            EXPECT_TRUE(QFile::copy(binFile(QStringLiteral("Palquin.mdb")), file));
            // QFile::copy carries over the permissions of its source. Setting them here keeps a
            // read-only shipped file from bringing up the read-only question in tests that queue
            // no answer for it.
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        }
        return path;
    }
    // The database files of a folder (not the engine's -wal and -shm companions).
    QStringList filesIn(const QString& path) {
        // Qt matches name filters without regard to case unless told otherwise, and sorting by
        // name lets the result be compared with a fixed list.
        return QDir(path).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    }
    int versionOf(const QString& path) {
        // A workspace of its own reads the number stored in the file, independently of the session
        // and its global version number.
        platform::dao::Workspace ws;
        platform::dao::Database db = ws.OpenDatabase(path);
        const int v = db.scalar(QStringLiteral("SELECT DatabaseVersionNumber FROM DatabaseVersion")).toInt();
        db.Close();
        return v;
    }
    // The file is opened beside the session's working database and closed again before returning,
    // so the check leaves no handle that could block a later command. The table name is joined
    // into the SQL as it stands and must be a plain identifier.
    int rowsIn(const QString& path, const QString& table) {
        platform::dao::Database db = database::dbWorkspace.OpenDatabase(path);
        const int n = db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
        db.Close();
        return n;
    }
    void openTyped(const QString& typed) {
        // The answer has to be queued first, because the command asks for the name while it runs.
        prompts.answerInput(typed);
        mnuOpenDatabase_Click();
    }

    // working keeps the path from the start of the test, so comparing it with base::databasePath
    // tells whether a switch took place.
    QString root, working;
    Window window;
    Counts counts;
};

} // namespace

// Only the part after the last slash, backslash or drive colon counts, and then the last extension
// is cut: C:Shop1.old gives Shop1.old, then Shop1, while a.b.c gives a.b. The dot names give an
// empty name, so none of these inputs leads to a folder above the root. Unlike GetFileBaseName, a
// forward slash divides here too.
TEST_F(CustomerDatabases, TypedNamesAreOneFolderUnderTheRoot) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {{"Shop1", "Shop1"},
                 {"D:\\x\\Shop1.mdb", "Shop1"},
                 {"../../etc/Shop1", "Shop1"},
                 {"C:Shop1.old", "Shop1"},
                 {"..", ""},
                 {".", ""},
                 {"", ""},
                 {"a.b.c", "a.b"}};
    for (const auto& c : cases)
        EXPECT_EQ(customerFolderName(QLatin1String(c.typed)), QLatin1String(c.name)) << c.typed;
}

TEST_F(CustomerDatabases, OpeningATypedFolderTakesItsOlderFileNames) {
    const struct {
        const char* name;
        QStringList files;
        bool opens;
        QStringList after;
        const char* title; // of the last message
    } cases[] = {
        {"plain", {"Palquin.mdb"}, true, {"Palquin.mdb"}, "Changed Database - Setup Required"},
        {"secure", {"Secure Palquin.mdb"}, true, {"Palquin.mdb"}, "Changed Database - Setup Required"},
        {"vostrel", {"Vostrel.mdb"}, true, {"Palquin.mdb"}, "Changed Database - Setup Required"},
        {"both",
         {"Palquin.mdb", "Secure Palquin.mdb"},
         false,
         {"Palquin.mdb", "Secure Palquin.mdb"},
         "Error Opening Database"},
        {"vostrelbeside",
         {"Palquin.mdb", "Vostrel.mdb"},
         true,
         {"Palquin.mdb", "Vostrel.mdb"},
         "Changed Database - Setup Required"},
        {"empty", {}, false, {}, "Error Opening Database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder(QLatin1String(c.name), c.files);
        // An earlier case may have switched databases, so every case starts again from the first
        // one. The prompts are cleared afterwards, or messages from the way back would be taken
        // for those of the case.
        ASSERT_TRUE(ChangeCurrentDatabase(dir.path(), working, false)); // back to the start
        prompts.clear();
        openTyped(QLatin1String(c.name));
        EXPECT_EQ(filesIn(path), c.after);
        EXPECT_EQ(titles().last(), QLatin1String(c.title));
        EXPECT_EQ(base::databasePath, c.opens ? QDir(path).filePath(QStringLiteral("Palquin.mdb")) : working);
        // Holds for the refused cases as well: a switch that is turned down must leave a usable
        // session.
        EXPECT_TRUE(database::dbWorkingOpen);
    }
    // Reads the message of the last case in the table, so the empty folder has to stay last.
    EXPECT_EQ(texts().last(),
              QStringLiteral("The directory [") + QDir(root).filePath("empty") +
                  QStringLiteral("], does not contain the Palquin Link Database Palquin.mdb."));
}

TEST_F(CustomerDatabases, BothFilesErrorNamesTheFolder) {
    // The second name is spelled in another case on purpose: the search has to find it regardless,
    // and the message shows the fixed spelling, not the one on disk.
    const QString path = folder(QStringLiteral("Shop1"), {"Palquin.mdb", "secure palquin.MDB"});
    openTyped(QStringLiteral("Shop1"));
    EXPECT_EQ(texts().last(),
              QStringLiteral("You appear to have both a 'Secure Palquin.mdb' and a 'Palquin.mdb' "
                             "in this directory [") +
                  path + QStringLiteral("].  Please remove one or the other from the directory."));
    EXPECT_EQ(base::databasePath, working);
}

// Follows one complete switch: the database is prepared and closed, an options file is put beside
// it, and then paths, current directory, options, captions, counts and session must all point to
// the new folder. A second switch shows that nothing of the first folder's options lingers.
TEST_F(CustomerDatabases, ASwitchMovesPathsOptionsCaptionsAndCounts) {
    const QString shop = folder(QStringLiteral("Shop1"), {"Palquin.mdb"});
    {
        platform::dao::Database db = database::dbWorkspace.OpenDatabase(QDir(shop).filePath("Palquin.mdb"));
        addProducts(db, 4);
        // With products and a register present the closing title is plain "Changed Database"; the
        // untouched copies in the test of older file names end in "Setup Required".
        db.Execute(QStringLiteral(
            "INSERT INTO RegisterParameters (RegisterNumber, RegType) VALUES ('000001', 370)"));
        db.Close();
    }
    QFile cfg(QDir(shop).filePath(QStringLiteral("Palquin.cfg")));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("enablegetallfiles = Yes\r\nqldpharmacycode = QLD\r\n");
    // Closing flushes the text to disk; before that the switch could read an incomplete options
    // file.
    cfg.close();

    openTyped(QStringLiteral("Shop1"));
    EXPECT_TRUE(prompts.asked().first().prompt.contains(QStringLiteral("created under [") + root + u']'))
        << prompts.asked().first().prompt.toStdString();
    const QString shopDb = QDir(shop).filePath(QStringLiteral("Palquin.mdb"));
    EXPECT_EQ(base::databasePath, shopDb);
    EXPECT_EQ(base::databaseFolder, shop);
    EXPECT_EQ(QDir::currentPath(), shop);
    EXPECT_EQ(titles().last(), QStringLiteral("Changed Database"));
    EXPECT_EQ(texts().last(),
              QStringLiteral("Now using Palquin Link Database located in [") + shop + QStringLiteral("]."));
    // The four products exist only in the new file, so this total shows that the counts were taken
    // again after the switch.
    EXPECT_EQ(counts.total, QStringLiteral("4"));
    EXPECT_TRUE(window.allFiles);
    EXPECT_TRUE(window.pharmacy);
    EXPECT_EQ(window.caption,
              QStringLiteral("Palquin Link, Current Database is [") + shopDb + QStringLiteral("]"));
    // The edit caption carries the folder name alone, while the main caption shows the full path.
    EXPECT_EQ(window.editCaption, QStringLiteral("Edit Database [Shop1]"));
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 4); // the session works on the new file

    // A folder without options file: every option back to its default.
    const QString bare = folder(QStringLiteral("Bare"), {"Palquin.mdb"});
    openTyped(QStringLiteral("bare")); // the letter case of a typed name does not matter
    // The path takes the spelling of the folder on disk, not the one that was typed.
    EXPECT_EQ(base::databaseFolder, bare);
    // Both flags were true after Shop1, so finding them false requires the switch to have set them
    // back.
    EXPECT_FALSE(window.allFiles);
    EXPECT_FALSE(window.pharmacy);
    EXPECT_EQ(counts.total, QStringLiteral("0"));
}

// Covers the way in through the folder browser together with the longest upgrade: a database built
// from the version 0 script, under an older file name and read-only, must end up renamed, writable
// and at version 38.
TEST_F(CustomerDatabases, ABrowsedFolderAndAVersionZeroDatabase) {
    const QString other = dir.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(other));
    const QString secure = QDir(other).filePath(QStringLiteral("Secure Palquin.mdb"));
    loadSqlFile(secure, QStringLiteral(PALQUIN_FIXTURES "/../../data/base_v0.sql"));
    QFile::setPermissions(secure, QFile::ReadOwner); // read-only: asked about before the rename

    // An empty name opens the browser; cancelling it changes nothing.
    prompts.answerInput(QString());
    mnuOpenDatabase_Click();
    // No folder answer was queued, which counts as cancelling the browser.
    EXPECT_EQ(prompts.asked().last().kind, platform::ScriptedPrompter::Kind::Folder);
    EXPECT_EQ(prompts.asked().last().title, QStringLiteral("Select Location of Palquin Link Database."));
    EXPECT_EQ(base::databasePath, working);

    prompts.clear();
    prompts.answerInput(QString());
    // The chosen path ends at the null character; what follows must be cut off, which the check of
    // databaseFolder confirms.
    prompts.answerFile(other + QChar(0) + QStringLiteral("garbage"));
    // Yes to the read-only warning lets the rename and the upgrade go ahead.
    prompts.answerMsg(vbYes);
    mnuOpenDatabase_Click();
    EXPECT_EQ(titles().first(), QStringLiteral("Opening database - Warning"));
    const QString opened = QDir(other).filePath(QStringLiteral("Palquin.mdb"));
    EXPECT_EQ(base::databasePath, opened);
    EXPECT_EQ(base::databaseFolder, other);
    EXPECT_FALSE(platform::EndProgram::requested());
    // Read from the file itself, so the upgrade must have stored its number as well as changed the
    // tables.
    EXPECT_EQ(versionOf(opened), 38);
    EXPECT_EQ(count(QStringLiteral("LocationMaster")), 0); // a table of a late version is there
}

// A new customer database is a copy of the working one with its data tables emptied. Both kinds of
// table get rows first, since an emptied table proves nothing if it had no rows: products,
// departments, linked barcodes, registers and free keys must go, while locations, modem settings
// and register types must stay.
TEST_F(CustomerDatabases, ANewDatabaseKeepsTheListsAndLosesTheData) {
    addProducts(db(), 3);
    exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum) VALUES (1)"));
    exec(QStringLiteral("INSERT INTO tblLinkedBarcodes (PluNum, EanNum) VALUES ('1000', '4000')"));
    exec(QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType) VALUES ('000001', 370)"));
    exec(QStringLiteral("INSERT INTO FreeKey (RegisterNumber, KeyNumber) VALUES ('000001', 1)"));
    exec(QStringLiteral("INSERT INTO LocationMaster (LocNum, LocDesc) VALUES (1, 'Front')"));
    exec(QStringLiteral("INSERT INTO ModemConfig (ModemConfigName) VALUES ('Shop modem')"));
    // Counted in the source instead of written as a number, so the test still holds when the
    // shipped list of types changes.
    const int types = count(QStringLiteral("tblRegisterTypes"));

    prompts.answerInput(QStringLiteral("Shop2"));
    // This answers the closing question whether to open the new database.
    prompts.answerMsg(vbNo);
    mnuCreateCustFile_Click();
    const QString made = QDir(root).filePath(QStringLiteral("Shop2/Palquin.mdb"));
    EXPECT_EQ(filesIn(QDir(root).filePath(QStringLiteral("Shop2"))),
              QStringList{QStringLiteral("Palquin.mdb")});
    EXPECT_EQ(texts().last(), QStringLiteral("Customer Folder [") + root +
                                  QStringLiteral("/Shop2] created with an empty database.  \r\n\r\nWould you "
                                                 "like to open this database now?"));
    EXPECT_EQ(base::databasePath, working); // No: nothing moves
    EXPECT_TRUE(database::dbWorkingOpen);
    // The three products are still in the source, so the emptying was done on the copy.
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 3);
    EXPECT_TRUE(commsLog().contains(QStringLiteral("File: Created Customer Database ") + root +
                                    QStringLiteral("/Shop2")));
    // These counts go through rowsIn because the session is still on the old database; count()
    // would read the wrong file.
    for (const char* t :
         {"tblPluRetail", "tblDepartments", "tblLinkedBarcodes", "RegisterParameters", "FreeKey"})
        EXPECT_EQ(rowsIn(made, QLatin1String(t)), 0) << t;
    EXPECT_EQ(rowsIn(made, QStringLiteral("LocationMaster")), 1);
    EXPECT_EQ(rowsIn(made, QStringLiteral("ModemConfig")), 1);
    EXPECT_EQ(rowsIn(made, QStringLiteral("tblRegisterTypes")), types);
    // The version row survives the emptying. Without it the copy would read as version 0 and be
    // taken for a database that still needs its upgrades.
    EXPECT_EQ(versionOf(made), 38);

    // The name again, and an empty one: both name a folder that exists.
    for (const QString& name : {QStringLiteral("shop2"), QString()}) {
        // No answer to the opening question is queued, because the command stops at the existing
        // folder. The message repeats the typed text, so shop2 appears in lower case and the empty
        // name as empty brackets.
        prompts.answerInput(name);
        mnuCreateCustFile_Click();
        EXPECT_EQ(texts().last(),
                  QStringLiteral("Sorry, that Customer Name [") + name + QStringLiteral("] already exists."));
    }

    prompts.answerInput(QStringLiteral("Shop3"));
    // With Yes, creation runs straight into a switch; the copy has no registers or products left,
    // hence the setup title.
    prompts.answerMsg(vbYes);
    mnuCreateCustFile_Click();
    EXPECT_EQ(base::databasePath, QDir(root).filePath(QStringLiteral("Shop3/Palquin.mdb")));
    EXPECT_EQ(titles().last(), QStringLiteral("Changed Database - Setup Required"));
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 0);
}

TEST_F(CustomerDatabases, ACopyThatFailsLeavesNoDatabaseBehind) {
    // Another program holds the working database: the engine cannot copy it.
    database::CloseTavikDbase();
    platform::dao::Workspace other;
    // The second argument asks for exclusive use, which is why the session's own hold on the file
    // is given up first.
    platform::dao::Database held = other.OpenDatabase(working, true);
    prompts.answerInput(QStringLiteral("Shop4"));
    mnuCreateCustFile_Click();
    EXPECT_EQ(titles().last(), QStringLiteral("Error Creating Customer File"));
    EXPECT_EQ(texts().last(), QStringLiteral("There was a problem creating the file [") +
                                  QDir(root).filePath(QStringLiteral("Shop4/Palquin.mdb")) +
                                  QStringLiteral("].  The file ") + working +
                                  QStringLiteral(" may be in use or write protected."));
    // The folder made for the copy has to go too. If it stayed, a second attempt under the same
    // name would be refused as an existing customer.
    EXPECT_FALSE(QFileInfo::exists(QDir(root).filePath(QStringLiteral("Shop4"))));
    // Released before the session reopens the same file, which the exclusive hold would prevent.
    held.Close();
    EXPECT_TRUE(database::OpenTavikDbase(false));
    EXPECT_EQ(base::databasePath, working);
}

// The comms log of the folder that was copied lies on a full disk: the creation's block is lost, the log
// says so in its own notice once the command has ended, and the new database stands.
TEST_F(CustomerDatabases, ACreationWhoseLogBlockTheDiskRefusesStandsAndTheLogIsTold) {
    addProducts(db(), 3);
    const QString log = dir.file(QStringLiteral("PalquinLog.Txt"));
    // On Linux /dev/full can be opened, but writes to it fail for lack of space, so the link gives
    // a full disk for the log alone while the database copy has room. The link cannot be made if a
    // log file already exists, hence the assertion before anything is logged.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), log));
    prompts.answerInput(QStringLiteral("Shop5"));
    prompts.answerMsg(vbNo);
    mnuCreateCustFile_Click();

    // The exact list fixes the order, with the creation's question first and the log notice after
    // it, and shows that no error about the database itself was raised.
    EXPECT_EQ(titles(), (QStringList{"Create Customer File", "Log File Not Written"}));
    EXPECT_EQ(texts().last(),
              QStringLiteral("The comms log '") + log +
                  QStringLiteral("' could not be written: No space left on device.  The lines "
                                 "it could not take are lost; the next line tries the file "
                                 "again."));
    const QString made = QDir(root).filePath(QStringLiteral("Shop5/Palquin.mdb"));
    EXPECT_EQ(filesIn(QDir(root).filePath(QStringLiteral("Shop5"))), QStringList{"Palquin.mdb"});
    EXPECT_EQ(versionOf(made), 38);
    EXPECT_EQ(rowsIn(made, QStringLiteral("tblPluRetail")), 0);
    EXPECT_EQ(base::databasePath, working);
    ASSERT_TRUE(database::dbWorkingOpen);
    // The source keeps its products and stays open: losing the log lines undoes nothing and
    // disturbs nothing else.
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 3);
}

// Here the switch fails late, after the folder was accepted and the upgrade step was reached, so
// the paths, the current directory and the session must all return to the previous database.
TEST_F(CustomerDatabases, ADatabaseThatWillNotOpenPutsThePreviousOneBack) {
    const QString shop = folder(QStringLiteral("Shop1"), {"Palquin.mdb"});
    const QString shopDb = QDir(shop).filePath(QStringLiteral("Palquin.mdb"));
    // Another program takes the new database for itself while it is upgraded.
    platform::dao::Workspace other;
    platform::dao::Database held;
    // The hook runs during the switch, and the exclusive open it makes outlives the call because
    // held belongs to the test. It captures local variables by reference, so it must not be called
    // once the test body has ended; the fixture's destructor removes it.
    setDatabaseUpgrade([&](const QString& path) { held = other.OpenDatabase(path, true); });
    const QString before = QDir::currentPath();
    // Two products mark the old database, so the later count shows that the session is back on
    // that file and not merely open.
    addProducts(db(), 2);

    openTyped(QStringLiteral("Shop1"));
    EXPECT_EQ(titles().last(), QStringLiteral("Error Opening Database"));
    EXPECT_EQ(texts().last(), QStringLiteral("The database [") + shopDb +
                                  QStringLiteral("] could not be opened.  Palquin goes on using the database "
                                                 "located in [") +
                                  dir.path() + QStringLiteral("]."));
    EXPECT_EQ(base::databasePath, working);
    EXPECT_EQ(base::databaseFolder, dir.path());
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(database::dbWorkingOpen);
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 2);
    EXPECT_EQ(window.caption, QString()); // nothing refreshed, no "Now using"
    held.Close();
}

// The counterpart of the Yes answer: No ends the program before the rename, so the older file name
// must still be there.
TEST_F(CustomerDatabases, NoToTheReadOnlyQuestionEndsTheProgramWithNothingRenamed) {
    const QString other = dir.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(other));
    const QString secure = QDir(other).filePath(QStringLiteral("Secure Palquin.mdb"));
    ASSERT_TRUE(QFile::copy(binFile(QStringLiteral("Palquin.mdb")), secure));
    // The missing write permission is what brings up the question; the name and content of the
    // copy would otherwise open normally.
    QFile::setPermissions(secure, QFile::ReadOwner);
    prompts.answerInput(QString());
    prompts.answerFile(other);
    prompts.answerMsg(vbNo);
    // The end of the program arrives as an exception that unwinds the command. The fixture's empty
    // handler lets the test go on and look at the state left behind.
    EXPECT_THROW(mnuOpenDatabase_Click(), platform::ProgramEnded);
    EXPECT_TRUE(platform::EndProgram::requested());
    EXPECT_EQ(filesIn(other), QStringList{QStringLiteral("Secure Palquin.mdb")});
    // The session was already closed when the question came and is not reopened, as the program is
    // ending; the path still names the old database because the switch did not get that far.
    EXPECT_FALSE(database::dbWorkingOpen);
    EXPECT_EQ(base::databasePath, working);
}
