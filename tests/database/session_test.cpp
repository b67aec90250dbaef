/*
 * Checks how the session opens, closes, compacts and repairs its database, and how it behaves when
 * a step fails. The tests compare returned values, the messages the scripted prompter collected,
 * and the flags dbWorkingOpen and dbWorkingExclusive. A second workspace stands for another user
 * of the file, and FailingDisk makes chosen disk operations fail from a given statement on. A
 * compaction writes a copy named Compacted.mdb beside the database, puts it in the database's
 * place and opens the session again in shared mode, so the file, the copy and the flags are what
 * to look at afterwards.
 */
#include "db_helpers.h"

#include "database/Session.h"
#include "platform/EndProgram.h"
#include "support/FailingDisk.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>

using namespace database;
using platform::ScriptedPrompter;

namespace {

struct Session : ::testing::Test, SessionFixture {
    // Rows that a compaction gives back.
    void fillAndEmpty() {
        // Leaves the session open in shared mode, with 2000 rows of 500 characters, about a
        // million in all, written and deleted. The freed pages stay in the file until it is
        // compacted.
        ASSERT_TRUE(OpenTavikDbase(false));
        const QString pad(500, QLatin1Char('x'));
        platform::dao::Statement st =
            dbWorking.Prepare(QStringLiteral("INSERT INTO tblDepartments (DeptName) VALUES (?)"));
        dbWorkspace.BeginTrans();
        for (int i = 0; i < 2000; ++i)
            st.execute({pad});
        dbWorkspace.CommitTrans();
        dbWorking.Execute(QStringLiteral("DELETE FROM tblDepartments"));
    }
    // A new QFileInfo each time, as an object kept between calls could return the size it cached.
    qint64 fileSize() { return QFileInfo(base::databasePath).size(); }
};

} // namespace

TEST_F(Session, OpenReopensOnlyForTheOtherMode) {
    ASSERT_TRUE(OpenTavikDbase(true));
    EXPECT_TRUE(dbWorkingOpen);
    EXPECT_TRUE(dbWorkingExclusive);
    // This copy shares the connection with dbWorking, so it shows whether that connection was
    // closed: it stays open after the second exclusive request and closes on the change to shared
    // mode.
    platform::dao::Database same = dbWorking;
    EXPECT_TRUE(OpenTavikDbase(true));
    EXPECT_TRUE(same.isOpen()); // nothing was reopened

    ASSERT_TRUE(OpenTavikDbase(false));
    EXPECT_FALSE(same.isOpen());
    EXPECT_FALSE(dbWorkingExclusive);
    platform::dao::Workspace other;
    EXPECT_TRUE(other.OpenDatabase(base::databasePath).isOpen()); // shared now

    CloseTavikDbase();
    CloseTavikDbase(); // nothing open: only the flags
    EXPECT_FALSE(dbWorkingOpen);
    EXPECT_FALSE(dbWorkingExclusive);
}

TEST_F(Session, FailedOpenReturnsFalseWithoutAMessageAndLeavesNoConnection) {
    platform::dao::Workspace other;
    platform::dao::Database holder = other.OpenDatabase(base::databasePath);
    ASSERT_TRUE(OpenTavikDbase(false));
    // The session gives up its shared connection when it asks for the exclusive one, so it ends
    // closed and not in its earlier mode.
    EXPECT_FALSE(OpenTavikDbase(true)); // held elsewhere
    EXPECT_FALSE(dbWorkingOpen);
    EXPECT_EQ(daoErrorOf([] { dbWorking.Execute(QStringLiteral("DELETE FROM fds")); }),
              platform::dao::errc::ObjectInvalid);
    base::databasePath = dir.file(QStringLiteral("missing.mdb"));
    EXPECT_FALSE(OpenTavikDbase(false));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Session, CompactionReplacesTheFileAndReopensShared) {
    fillAndEmpty();
    ASSERT_TRUE(OpenTavikDbase(true));
    const qint64 before = fileSize();
    // A compaction removes an old copy of this name first; a repair does not, as a later test
    // shows.
    dir.write(QStringLiteral("Compacted.mdb"), "left over");
    EXPECT_TRUE(CompactOrRepairTheSecureDatabase(false, false, false, base::databasePath));
    EXPECT_LT(fileSize(), before);
    EXPECT_TRUE(dbWorkingOpen);
    EXPECT_FALSE(dbWorkingExclusive);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("Compacted.mdb"))));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.lastMessage(),
              QStringLiteral("The Palquin Link database has been successfully compacted."));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Compact Database"));
    EXPECT_EQ(prompts.messages()[0].style, platform::vbInformation);
    // The one index is that of the primary key, which the copy has to carry over.
    EXPECT_EQ(dbWorking.tableDef(QStringLiteral("RegisterParameters")).Indexes().size(), 1);
}

// The compacted copy takes the mode of the file it replaces: a private database stays private.
TEST_F(Session, CompactionKeepsTheFilesMode) {
    // The second mode adds group read, so a copy made with a fixed owner-only mode would fail
    // here. On Unix the first mode reads back for the file's owner as 0x6600, with the current
    // user's bits repeated, and the mask 0x7077 reduces it to 0x6000.
    for (const QFileDevice::Permissions mode :
         {QFileDevice::ReadOwner | QFileDevice::WriteOwner,
          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup}) {
        SCOPED_TRACE(int(mode));
        ASSERT_TRUE(QFile::setPermissions(base::databasePath, mode));
        EXPECT_TRUE(CompactOrRepairTheSecureDatabase(false, false, false, base::databasePath));
        // Owner, group and others: the bits of the current user repeat one of them.
        EXPECT_EQ(QFile::permissions(base::databasePath) & 0x7077, mode);
    }
}

TEST_F(Session, RepairAsksFirstAndLeavesALeftoverCopyInPlace) {
    prompts.answerMsg(platform::vbOK);
    EXPECT_TRUE(CompactOrRepairTheSecureDatabase(true, false, true, base::databasePath));
    const auto asked = prompts.messages();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].prompt,
              QStringLiteral("Please confirm you wish to Repair the Palquin Link Database."));
    EXPECT_EQ(asked[0].title, QStringLiteral("Repair Database"));
    // The second button is Cancel, so pressing Enter does not start the repair.
    EXPECT_EQ(asked[0].style, platform::vbOKCancel + platform::vbQuestion + platform::vbDefaultButton2);
    EXPECT_EQ(asked[1].prompt, QStringLiteral("The Palquin Link database has been successfully repaired."));

    // A copy an earlier run left is not deleted by a repair, which then fails on it.
    dir.write(QStringLiteral("Compacted.mdb"), "left over");
    EXPECT_FALSE(CompactOrRepairTheSecureDatabase(true, false, false, base::databasePath));
    EXPECT_EQ(prompts.lastMessage(), QStringLiteral("The Repair of the database was not successful, "
                                                    "you may need to restore from a backup."));
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Repair Database Error"));
    EXPECT_EQ(prompts.messages().last().style, platform::vbCritical);
    EXPECT_EQ(dir.read(QStringLiteral("Compacted.mdb")), QByteArray("left over"));
    EXPECT_TRUE(dbWorkingOpen);
}

TEST_F(Session, CancellingTheConfirmationKeepsTheConnection) {
    ASSERT_TRUE(OpenTavikDbase(true));
    prompts.answerMsg(platform::vbCancel);
    // Cancelling returns true as success does; false is kept for a failure.
    EXPECT_TRUE(CompactOrRepairTheSecureDatabase(false, false, true, base::databasePath));
    EXPECT_TRUE(dbWorkingOpen);
    // A compaction would have reopened the session in shared mode, so this flag shows that none
    // ran.
    EXPECT_TRUE(dbWorkingExclusive);
}

TEST_F(Session, CompactionOfAFileInUseFailsAndLeavesItUsable) {
    platform::dao::Workspace other;
    platform::dao::Database editorForm = other.OpenDatabase(base::databasePath);
    editorForm.Execute(QStringLiteral("INSERT INTO tblDepartments (DeptNo) VALUES (1)"));
    ASSERT_TRUE(OpenTavikDbase(false));
    // The last argument goes in front of the title, which is why it ends in a space.
    EXPECT_FALSE(
        CompactOrRepairTheSecureDatabase(false, true, false, base::databasePath, "Palquin startup "));
    EXPECT_TRUE(dbWorkingOpen); // the session goes on with its database after a failure too
    EXPECT_EQ(prompts.lastMessage(),
              QStringLiteral("The Compaction has been cancelled as the database is already "
                             "open. Please close any open form and try again."));
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Palquin startup Compaction Failed"));
    EXPECT_EQ(prompts.messages().last().style, platform::vbExclamation);
    EXPECT_EQ(editorForm.scalar(QStringLiteral("SELECT count(*) FROM tblDepartments")).toInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(compactedPathFor(base::databasePath)));
}

// A copy from an earlier compaction that cannot be removed (a folder of its name, the copy's own or its
// write-ahead log's) is a database that exists: the compaction fails with the generic failure, changes
// nothing, and the session goes on with its database open again.
TEST_F(Session, ALeftoverCopyThatCannotBeRemovedFailsTheCompactionAndTheDatabaseIsOpenAgain) {
    for (const char* left : {"Compacted.mdb", "Compacted.mdb-wal"}) {
        SCOPED_TRACE(left);
        prompts.clear();
        const QString path = dir.file(QString::fromLatin1(left));
        // A folder cannot be removed as a file is, which blocks the cleanup in both cases.
        ASSERT_TRUE(QDir().mkdir(path));
        ASSERT_TRUE(OpenTavikDbase(false));
        dbWorking.Execute(QStringLiteral("INSERT INTO tblDepartments (DeptNo) VALUES (1)"));

        EXPECT_FALSE(CompactOrRepairTheSecureDatabase(false, false, false, base::databasePath));
        EXPECT_EQ(prompts.lastMessage(), QStringLiteral("The Compaction of the database was not successful, "
                                                        "you may need to restore from a backup."));
        EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Compact Database Error"));
        EXPECT_TRUE(QFileInfo(path).isDir());
        ASSERT_TRUE(dbWorkingOpen);
        // This second row goes through the reopened connection; a count of 2 shows that the first
        // row survived and that the database takes writes.
        dbWorking.Execute(QStringLiteral("INSERT INTO tblDepartments (DeptNo) VALUES (2)"));
        EXPECT_EQ(dbWorking.scalar(QStringLiteral("SELECT count(*) FROM tblDepartments")).toInt(), 2);
        // The rows and the folder are removed so that the second round starts from an empty table
        // and is blocked by its own folder only.
        dbWorking.Execute(QStringLiteral("DELETE FROM tblDepartments"));
        ASSERT_TRUE(QDir().rmdir(path));
    }
}

// A compaction the disk had no room for, after which the database cannot be opened again (the disk has
// no room for the log beside it either): the program could not see the database as it was, so it does
// not say so.
TEST_F(Session, ACompactionWithoutRoomWhoseReopeningFailsDoesNotSayTheDatabaseIsAsItWas) {
    FailingDisk disk;
    // The disk starts failing at the VACUUM INTO statement, so the opening and the insert before
    // it succeed. The copy then runs out of room, and the files SQLite needs beside Palquin.mdb
    // are refused, which stops the reopening.
    disk.changeFrom(QStringLiteral("VACUUM INTO"), [&disk] {
        disk.failWrites(SQLITE_FULL, QStringLiteral("Compacted.mdb"));
        disk.refuseFilesBeside(QStringLiteral("Palquin.mdb"), ENOSPC);
    });
    ASSERT_TRUE(OpenTavikDbase(false));
    dbWorking.Execute(QStringLiteral("INSERT INTO tblDepartments (DeptNo) VALUES (1)"));

    EXPECT_FALSE(CompactOrRepairTheSecureDatabase(false, false, false, base::databasePath));
    EXPECT_FALSE(dbWorkingOpen);
    EXPECT_EQ(prompts.lastMessage(), QStringLiteral("The Compaction of the database was not successful, "
                                                    "you may need to restore from a backup."));
    // With the disk working again the row is still there: the failed compaction left the original
    // data in place.
    disk.heal();
    ASSERT_TRUE(OpenTavikDbase(false));
    EXPECT_EQ(dbWorking.scalar(QStringLiteral("SELECT count(*) FROM tblDepartments")).toInt(), 1);
}

// The database is compacted though it cannot be opened again at once (the disk refuses the files beside
// it): the compaction is told as done and the session stays closed until the next opening.
TEST_F(Session, ACompactionWhoseReopeningFailsIsStillToldAsDone) {
    fillAndEmpty();
    // Closing comes before the size is read, because SQLite folds a write-ahead log into the main
    // file when the last connection closes.
    CloseTavikDbase();
    const qint64 before = fileSize();
    FailingDisk disk;
    // Only the files beside Palquin.mdb are refused, so the copy itself is written and the failure
    // falls on the reopening.
    disk.changeFrom(QStringLiteral("VACUUM INTO"),
                    [&disk] { disk.refuseFilesBeside(QStringLiteral("Palquin.mdb"), EIO); });
    EXPECT_TRUE(CompactOrRepairTheSecureDatabase(false, false, false, base::databasePath));
    EXPECT_EQ(prompts.lastMessage(),
              QStringLiteral("The Palquin Link database has been successfully compacted."));
    EXPECT_FALSE(dbWorkingOpen);
    disk.heal();
    EXPECT_LT(fileSize(), before);
    EXPECT_TRUE(OpenTavikDbase(false));
}

TEST_F(Session, CompactionOfADamagedFileShowsTheGenericFailure) {
    dir.write(QStringLiteral("Palquin.mdb"), QByteArray(8192, 'x'));
    // The second argument is true here, and the generic message gains the sentence that the
    // program will terminate.
    EXPECT_FALSE(CompactOrRepairTheSecureDatabase(false, true, false, base::databasePath));
    EXPECT_EQ(prompts.lastMessage(),
              QStringLiteral("The Compaction of the database was not successful, you may need "
                             "to restore from a backup. Palquin Link will now terminate."));
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Compact Database Error"));
    EXPECT_EQ(prompts.messages().last().style, platform::vbCritical);
    EXPECT_EQ(dir.read(QStringLiteral("Palquin.mdb")), QByteArray(8192, 'x'));
}

TEST_F(Session, SetupForUpdateCompactsOnceAndBeginsATransactionEachCall) {
    bool databaseSetup = false;
    // The first call compacts and sets the flag, which the later two find set; each call begins
    // one more nested transaction, so the level ends at 3.
    for (int i = 0; i < 3; ++i)
        SetupDatabaseForUpdate(databaseSetup);
    EXPECT_TRUE(databaseSetup);
    EXPECT_EQ(dbWorkspace.transactionLevel(), 3);
    // Compaction leaves the session shared, so the setup has to open it exclusively afterwards.
    EXPECT_TRUE(dbWorkingOpen && dbWorkingExclusive);
    EXPECT_TRUE(prompts.messages().isEmpty()); // unconditional: no success box
    // Three commits match the three levels, so no transaction is open when the fixture closes the
    // session.
    for (int i = 0; i < 3; ++i)
        dbWorkspace.CommitTrans();
}

TEST_F(Session, SetupForUpdateEndsTheProgramWhenTheCompactionFails) {
    platform::dao::Workspace other;
    platform::dao::Database holder = other.OpenDatabase(base::databasePath);
    int exitCode = -1;
    platform::EndProgram::setHandler([&](int code) { exitCode = code; });
    bool databaseSetup = false;
    EXPECT_THROW(SetupDatabaseForUpdate(databaseSetup), platform::ProgramEnded);
    EXPECT_NE(exitCode, -1);
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Palquin startup Compaction Failed"));
    // The handler is global and refers to the local exitCode, so it must be taken out before the
    // test returns.
    platform::EndProgram::setHandler({});
    platform::EndProgram::reset();
}

TEST_F(Session, AnyDataTellsAnEmptyRecordset) {
    ASSERT_TRUE(OpenTavikDbase(false));
    EXPECT_FALSE(AnyData(dbWorking.OpenRecordset(QStringLiteral("tblDepartments"))));
    // A single row is enough, even with DeptName left NULL.
    dbWorking.Execute(QStringLiteral("INSERT INTO tblDepartments (DeptNo) VALUES (1)"));
    EXPECT_TRUE(AnyData(dbWorking.OpenRecordset(QStringLiteral("tblDepartments"))));
}
