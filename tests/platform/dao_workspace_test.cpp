/*
 * Exercises workspaces, databases, recordsets and prepared statements against real SQLite files in
 * a temporary folder. The fixture makes a one-row database and lets go of it before the test body
 * runs, so a test decides by its own handles who holds the file. Visibility and locking are
 * checked by opening the file a second time, from the same workspace, from another one or from a
 * forked process. Failures are compared by engine number through errorOf, and stored results
 * through codesIn, which opens exclusively and so needs the test's own handles closed first.
 */
#include "platform/dao/Dao.h"

#include "dao_helpers.h"
#include "platform/Settings.h"
#include "support/FailingDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform::dao;

namespace {

// The row with Code '1' is the baseline of the counts below: a count of 1 after a rollback means
// that nothing of the transaction stayed.
struct DaoWorkspace : ::testing::Test {
    testsupport::WorkDir dir;
    // Initialised from dir, so it has to stay declared after it.
    QString path = dir.file(QStringLiteral("Palquin.mdb"));
    // The workspace and the handle are locals: both are gone when SetUp returns, and a test may
    // open the file exclusively at once.
    void SetUp() override {
        Workspace ws;
        Database db = ws.CreateDatabase(path);
        // The primary key is what the duplicate-key tests run into and the single index the
        // compaction test counts. Modified is left out of the insert on purpose of no value: the
        // recordset test reads it back as 0.
        db.Execute(
            QStringLiteral("CREATE TABLE tblPluRetail (Code TEXT(14), Description1 TEXT(20), Modified YESNO, "
                           "CONSTRAINT PrimaryKey PRIMARY KEY (Code))"));
        db.Execute(QStringLiteral("INSERT INTO tblPluRetail (Code, Description1) VALUES (?, ?)"),
                   {"1", "Tea"});
    }
    // Counts through the given handle, so the answer includes what that handle's session has not
    // committed yet.
    qint64 count(Database& db) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM tblPluRetail")).toLongLong();
    }
    static void insert(Database& db, const char* code) {
        db.Execute(QStringLiteral("INSERT INTO tblPluRetail (Code) VALUES (?)"), {QString::fromLatin1(code)});
    }
};

// A child process that opens the file and holds it until told to go; reports the open's error number.
class Holder {
public:
    // Both pipes are made before the fork so that the two processes share them. The parent then
    // blocks on the ready pipe until the child has tried its open, so once the constructor returns
    // the file is either held or refused, with no race left for the test.
    Holder(const QString& path, bool exclusive) {
        if (pipe(ready) != 0 || pipe(go) != 0) throw std::runtime_error("pipe");
        pid = fork();
        if (pid == 0) {
            int result = 0;
            {
                // The inner scope closes the database and then the workspace before _exit, which
                // runs no destructors.
                Workspace ws;
                Database db;
                // Stays 0 when the open succeeds; a refusal leaves db unopened, and the child
                // still reports and waits like a successful one.
                result = errorOf([&] { db = ws.OpenDatabase(path, exclusive); });
                (void)!write(ready[1], &result, sizeof result);
                // The read blocks with the database still open; the byte written by the destructor
                // ends it.
                char c;
                (void)!read(go[0], &c, 1);
            }
            // The child is a copy of the test process: returning would run the rest of the test a
            // second time, and a plain exit would run the parent's exit handlers and flush its
            // copied output buffers.
            _exit(0);
        }
        (void)!read(ready[0], &openError, sizeof openError);
    }
    // The order matters: waiting before the byte is sent would block for good, as the child is
    // itself waiting for it. Since waitpid returns only after the child has ended, its hold on the
    // file is gone when the destructor finishes, and the next block of a test can rely on that.
    ~Holder() {
        (void)!write(go[1], "x", 1);
        int status = 0;
        waitpid(pid, &status, 0);
        for (int fd : {ready[0], ready[1], go[0], go[1]})
            close(fd);
    }
    // 0 when the child's open succeeded, otherwise the engine's error number; -1 remains only if
    // no answer came through the pipe.
    int openError = -1;

private:
    // Written by the child, read by the parent; go runs the other way. Index 0 is the read end and
    // index 1 the write end.
    int ready[2]{};
    int go[2]{};
    pid_t pid = -1;
};

} // namespace

// Handles of one workspace on the same file work in one transaction, whichever of them writes. The
// counts run 1, then 2 with row '2', 3 with row '3' from the second handle, and back to 1 for both
// after the rollback.
TEST_F(DaoWorkspace, SecondHandleSharesTheSessionsUncommittedRowsAndRollback) {
    Workspace ws;
    Database working = ws.OpenDatabase(path);
    ws.BeginTrans();
    working.Execute(QStringLiteral("INSERT INTO tblPluRetail (Code) VALUES ('2')"));
    Database second = ws.OpenDatabase(path); // the run's own connection
    EXPECT_EQ(count(second), 2);
    second.Execute(QStringLiteral("INSERT INTO tblPluRetail (Code) VALUES ('3')"));
    EXPECT_EQ(count(working), 3);
    ws.Rollback();
    EXPECT_EQ(count(working), 1);
    EXPECT_EQ(count(second), 1);
    // Closing one handle must not close the file under the other.
    second.Close();
    EXPECT_TRUE(working.isOpen());

    // Another workspace (or process) does not see uncommitted rows, and sees them after the commit.
    Workspace other;
    Database outside = other.OpenDatabase(path);
    ws.BeginTrans();
    working.Execute(QStringLiteral("INSERT INTO tblPluRetail (Code) VALUES ('4')"));
    // The reader gets the old count instead of a lock error, although the writer's transaction is
    // still open.
    EXPECT_EQ(count(outside), 1);
    ws.CommitTrans();
    EXPECT_EQ(count(outside), 2);
    // The commit above ended the only level, so there is none left to commit.
    EXPECT_EQ(errorOf([&] { ws.CommitTrans(); }), errc::NoTransaction);
}

// The transaction belongs to the workspace and not to a handle: it begins before any file is open,
// takes in the file opened later, and keeps its uncommitted table while no handle is open. The
// final rollback shows that neither the close nor the second open had committed it.
TEST_F(DaoWorkspace, TransactionCoversDatabasesOpenedAfterItBeganAndSurvivesAClose) {
    Workspace ws;
    ws.BeginTrans();
    Database db = ws.OpenDatabase(path, true);
    db.Execute(QStringLiteral("CREATE TABLE DatabaseVersion (DatabaseVersionNumber LONG)"));
    db.Close(); // the step closes its database before the ladder commits
    db = ws.OpenDatabase(path, true);
    EXPECT_TRUE(db.tableExists(QStringLiteral("DatabaseVersion")));
    ws.Rollback();
    EXPECT_FALSE(db.tableExists(QStringLiteral("DatabaseVersion")));
}

// A level that wrote to one of two files ends on that file alone: the other file's work of the level
// around it is neither rolled back nor committed with it, and commits with its own level.
TEST_F(DaoWorkspace, ANestedLevelOnOneOfTwoFilesLeavesTheOthersOuterWorkAlone) {
    // Both endings of the inner level run on their own copies of the fixture's file, named after
    // the flag, so the second pass does not start from rows of the first.
    for (const bool innerCommits : {false, true}) {
        SCOPED_TRACE(innerCommits ? "the inner level commits" : "the inner level rolls back");
        const QString firstFile = dir.file(QStringLiteral("First%1.mdb").arg(innerCommits));
        const QString secondFile = dir.file(QStringLiteral("Second%1.mdb").arg(innerCommits));
        ASSERT_TRUE(QFile::copy(path, firstFile));
        ASSERT_TRUE(QFile::copy(path, secondFile));
        {
            // This scope closes both handles before codesIn opens the files exclusively.
            Workspace ws;
            Database first = ws.OpenDatabase(firstFile);
            Database other = ws.OpenDatabase(secondFile);
            Transaction outer(ws);
            insert(first, "2");
            insert(other, "2");
            {
                // Without the commit, the destructor rolls the level back at the end of the scope.
                Transaction inner(ws);
                insert(first, "3");
                if (innerCommits) inner.commit();
            }
            EXPECT_EQ(ws.transactionLevel(), 1);
            // Row '2' of the other file is visible whichever way the inner level ended; the final
            // check on secondFile shows that it is also stored only once the outer level commits.
            EXPECT_EQ(codesSeenBy(other), (QStringList{"1", "2"}));
            outer.commit();
        }
        EXPECT_EQ(codesIn(firstFile), innerCommits ? (QStringList{"1", "2", "3"}) : (QStringList{"1", "2"}));
        EXPECT_EQ(codesIn(secondFile), (QStringList{"1", "2"}));
    }
}

// A file first written three levels down takes part in every level above as well: the innermost
// rollback undoes its first statement, and each level above it commits or rolls back on it as on any.
TEST_F(DaoWorkspace, AFileFirstUsedThreeLevelsDownJoinsEveryLevelAboveIt) {
    // Traced by level: '2' and '3' go with the rollback of level 3; '4' is written in level 2 and
    // survives its commit into level 1; the rollback of level 1 then takes '4' as well. Row '5' is
    // written with no level open and commits by itself, so the file ends with '1' and '5'.
    Workspace ws;
    for (int level = 1; level <= 3; ++level)
        ws.BeginTrans();
    Database db = ws.OpenDatabase(path);
    insert(db, "2"); // the file's first statement
    insert(db, "3");
    ws.Rollback();
    EXPECT_EQ(codesSeenBy(db), QStringList{"1"});
    insert(db, "4");
    ws.CommitTrans();
    EXPECT_EQ(codesSeenBy(db), (QStringList{"1", "4"}));
    ws.Rollback();
    EXPECT_EQ(ws.transactionLevel(), 0);
    EXPECT_EQ(codesSeenBy(db), QStringList{"1"});
    insert(db, "5");
    db.Close();
    EXPECT_EQ(codesIn(path), (QStringList{"1", "5"}));
}

TEST_F(DaoWorkspace, ExclusiveOpenFailsWhileAnotherConnectionHoldsTheFile) {
    {
        Workspace ws;
        Database shared = ws.OpenDatabase(path);
        // The session's own shared handle counts as a holder too: a workspace cannot turn its
        // shared opening into an exclusive one by opening again.
        EXPECT_EQ(errorOf([&] { (void)ws.OpenDatabase(path, true); }), errc::ExclusivelyOpened);
        Workspace other;
        EXPECT_EQ(errorOf([&] { (void)other.OpenDatabase(path, true); }), errc::ExclusivelyOpened);
        Database alsoShared = other.OpenDatabase(path);
        EXPECT_TRUE(alsoShared.isOpen());
    }
    {
        Workspace ws;
        Database ex = ws.OpenDatabase(path, true);
        Workspace other;
        EXPECT_EQ(errorOf([&] { (void)other.OpenDatabase(path); }), errc::ExclusivelyOpened);
        // Compaction is refused like any other opening while someone holds the source exclusively.
        EXPECT_EQ(errorOf([&] { CompactDatabase(path, dir.file(QStringLiteral("Compacted.mdb"))); }),
                  errc::ExclusivelyOpened);
    }
    Workspace ws;
    Database ex = ws.OpenDatabase(path, true); // free again once the handles closed
    EXPECT_TRUE(ex.isExclusive());
}

// A kept connection outlives its handles, with its journal beside the file, until the keeping ends.
TEST_F(DaoWorkspace, KeptConnectionStaysUntilTheKeepingEnds) {
    // SQLite removes the log when the last connection to a file closes, so the log's presence
    // tells whether a connection is still open.
    const QString journal = path + QStringLiteral("-wal");
    Workspace ws;
    ws.KeepConnections(true);
    {
        Database db = ws.OpenDatabase(path, true);
        db.Execute(QStringLiteral("INSERT INTO tblPluRetail (Code, Description1) VALUES ('2', 'Milk')"));
        db.Close();
    }
    EXPECT_TRUE(QFile::exists(journal));
    Workspace other;
    // The kept connection keeps its exclusive hold as well, so even a shared open from elsewhere
    // is refused with no handle left.
    EXPECT_EQ(errorOf([&] { (void)other.OpenDatabase(path); }), errc::ExclusivelyOpened);
    {
        // The same workspace may open the file again during the keeping, and finds the row written
        // before the close.
        Database again = ws.OpenDatabase(path, true);
        EXPECT_EQ(count(again), 2);
    }
    // No handle is open here, so ending the keeping closes the connection: the log goes, and its
    // row must be in the database file for the exclusive open below.
    ws.KeepConnections(false);
    EXPECT_FALSE(QFile::exists(journal));
    Database reopened = other.OpenDatabase(path, true);
    EXPECT_EQ(count(reopened), 2);
}

// The same rules between processes: a shared holder refuses an exclusive open but allows a shared
// one, an exclusive holder refuses a shared one, and a free file can be taken exclusively.
TEST_F(DaoWorkspace, ExclusiveOpenAcrossProcesses) {
    {
        Holder child(path, false);
        ASSERT_EQ(child.openError, 0);
        Workspace ws;
        EXPECT_EQ(errorOf([&] { (void)ws.OpenDatabase(path, true); }), errc::ExclusivelyOpened);
        Database shared = ws.OpenDatabase(path);
        EXPECT_EQ(count(shared), 1);
    }
    {
        Workspace ws;
        Database ex = ws.OpenDatabase(path, true);
        Holder child(path, false);
        EXPECT_EQ(child.openError, errc::ExclusivelyOpened);
    }
    Holder child(path, true);
    EXPECT_EQ(child.openError, 0);
}

TEST_F(DaoWorkspace, OpenFailuresCarryTheEngineNumbers) {
    Workspace ws;
    // Filled with one letter, so it lacks the header by which SQLite knows its files.
    dir.write(QStringLiteral("junk.mdb"), QByteArray(4096, 'x'));
    struct Case {
        const char* what;
        QString file;
        int number;
    };
    const Case cases[] = {{"missing file", dir.file(QStringLiteral("none.mdb")), errc::FileNotFound},
                          {"missing folder", dir.file(QStringLiteral("no/where.mdb")), errc::InvalidPath},
                          {"not a database", dir.file(QStringLiteral("junk.mdb")), errc::UnrecognizedFormat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] { (void)ws.OpenDatabase(c.file); }), c.number);
    }
    // A handle that was never opened raises an engine error like the others, instead of crashing.
    Database none;
    EXPECT_EQ(errorOf([&] { none.Execute(QStringLiteral("DELETE FROM tblPluRetail")); }),
              errc::ObjectInvalid);
    // The failed opens left nothing locked.
    Database ex = ws.OpenDatabase(path, true);
    EXPECT_TRUE(ex.isOpen());
}

// Where the engine cannot keep its write-ahead log beside the database, the opening is refused with the
// reason, and the file is left as it was. A folder that takes no new file (a medium that may only be
// read, or a folder the user may not write) and a full or failing disk leave no room for the log or its
// shared memory, nor, for a database still in rollback-journal mode, for the journal that the switch to
// the log needs. Where programs share no memory, the engine answers the switch with the old journal.
TEST_F(DaoWorkspace, ADatabaseWhoseLogCannotBeKeptBesideItIsRefusedAtItsOpening) {
    const QString folderReason = QStringLiteral("its folder takes no write-ahead log beside it");
    // arrange gets the folder and not the file, because the faults concern the files SQLite wants
    // to create beside the database. rollbackJournalOnly marks a fault that shows only when the
    // journal mode has to be switched.
    struct Case {
        const char* what;
        std::function<void(FailingDisk&, const QString&)> arrange;
        int number;
        QString reason;
        bool rollbackJournalOnly = false;
    };
    const Case cases[] = {
        {"a folder that takes no new file",
         [](FailingDisk& d, const QString& folder) { d.makeReadOnly(FailingDisk::ReadOnly::Folder, folder); },
         errc::ReadOnly, folderReason},
        {"a full disk", [](FailingDisk& d, const QString& folder) { d.refuseFilesBeside(folder, ENOSPC); },
         errc::DiskFull, QStringLiteral("No space left on device")},
        {"a failing disk", [](FailingDisk& d, const QString& folder) { d.refuseFilesBeside(folder, EIO); },
         errc::DiskIo, QStringLiteral("Input/output error")},
        {"no memory shared between programs",
         [](FailingDisk& d, const QString& folder) { d.shareNoMemory(folder); }, errc::ReadOnly, folderReason,
         true},
    };
    const std::pair<const char*, char> modes[] = {{"wal", 2},
                                                  {"delete", 1}}; // the mode, as the header has it
    for (const Case& c : cases) {
        for (const auto& [mode, version] : modes) {
            // A database already in log mode has no switch to make, so this fault is tried on the
            // rollback-journal file alone.
            if (c.rollbackJournalOnly && version != 1) continue;
            SCOPED_TRACE(std::string(c.what) + ", " + mode);
            // The mode is set through SQLite directly and before the failing disk exists, so the
            // preparation itself meets no fault. Closing the connection leaves a single complete
            // file for the comparison below.
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(raw, (QByteArray("PRAGMA journal_mode=") + mode).constData(), nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(raw);
            const QByteArray before = dir.read(QStringLiteral("Palquin.mdb"));
            // Bytes 18 and 19 of an SQLite header are the write and read versions: 2 and 2 in log
            // mode, 1 and 1 with a rollback journal. This proves that the preparation took effect.
            ASSERT_EQ(before.mid(18, 2), QByteArray(2, version));

            // Made before the workspace opens anything, so that its connection lies on this disk,
            // and declared first so that it outlives the workspace.
            FailingDisk disk;
            c.arrange(disk, dir.path());
            Workspace ws;
            // Caught by hand instead of through errorOf, since the number and the description must
            // come from the same refusal.
            std::optional<DaoError> refused;
            try {
                (void)ws.OpenDatabase(path);
            } catch (const DaoError& e) {
                refused = e;
            }
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->number(), c.number);
            EXPECT_EQ(refused->description(),
                      QStringLiteral("The database file '%1' cannot be written: %2.").arg(path, c.reason));
            EXPECT_EQ(dir.read(QStringLiteral("Palquin.mdb")), before);
            // A refused opening may not leave a log, shared memory or journal behind either.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Palquin.mdb")});
        }
    }
}

TEST_F(DaoWorkspace, CompactionWritesACopyAndNeedsAFreeSource) {
    const QString out = dir.file(QStringLiteral("Compacted.mdb"));
    CompactDatabase(path, out);
    {
        Workspace ws;
        Database copy = ws.OpenDatabase(out);
        EXPECT_EQ(count(copy), 1);
        // The index is the primary key: the copy carries the table's structure and not only its
        // rows.
        EXPECT_EQ(copy.tableDef(QStringLiteral("tblPluRetail")).Indexes().size(), 1);
    }
    // An existing target is refused and not overwritten.
    EXPECT_EQ(errorOf([&] { CompactDatabase(path, out); }), errc::DatabaseExists);
    EXPECT_EQ(errorOf([&] { CompactDatabase(dir.file(QStringLiteral("none.mdb")), dir.file("x.mdb")); }),
              errc::FileNotFound);
}

// A database's files go together: the answer is false while one of them stays (here a folder of its
// name, as a leftover no removal takes), and the others go all the same.
TEST_F(DaoWorkspace, RemovingADatabasesFilesAnswersFalseWhileOneOfThemStays) {
    const QString copy = dir.file(QStringLiteral("Compacted.mdb"));
    // The database itself and the three side files SQLite may keep next to it; each in turn is the
    // one that cannot be removed.
    const QStringList suffixes{"", "-journal", "-wal", "-shm"};
    auto leaveAllFiles = [&] {
        for (const QString& suffix : suffixes)
            dir.write(QStringLiteral("Compacted.mdb") + suffix, "left over");
    };
    auto leftOver = [&] {
        // AllEntries is needed because the entry that stays is a folder, which a listing of files
        // alone would miss.
        return QDir(dir.path()).entryList({QStringLiteral("Compacted.mdb*")}, QDir::AllEntries);
    };
    for (const QString& staying : suffixes) {
        SCOPED_TRACE(staying.toStdString());
        leaveAllFiles();
        // The file has to go before a folder can take its name.
        ASSERT_TRUE(QFile::remove(copy + staying) && QDir().mkdir(copy + staying));
        EXPECT_FALSE(RemoveDatabaseFiles(copy));
        EXPECT_EQ(leftOver(), QStringList{QStringLiteral("Compacted.mdb") + staying});
        // Cleared so that the next pass can write a plain file under this name again.
        ASSERT_TRUE(QDir().rmdir(copy + staying));
    }
    leaveAllFiles();
    EXPECT_TRUE(RemoveDatabaseFiles(copy));
    EXPECT_TRUE(leftOver().isEmpty());
    EXPECT_TRUE(RemoveDatabaseFiles(copy)); // nothing to remove
}

TEST_F(DaoWorkspace, RecordsetsReadEditAddAndDelete) {
    Workspace ws;
    Database db = ws.OpenDatabase(path);
    Recordset empty = db.OpenRecordset(QStringLiteral("SELECT * FROM tblPluRetail WHERE Code = ?"), {"none"});
    EXPECT_TRUE(empty.bof() && empty.eof());
    // With neither a row before nor after, there is no current record to read from.
    EXPECT_EQ(errorOf([&] { empty.value(QStringLiteral("Code")); }), errc::NoCurrentRecord);

    // A statement of plain words is a statement, not a table name.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT Code FROM tblPluRetail")).RecordCount(), 1);
    // A bracketed name is taken as a table and opens its rows.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("[tblPluRetail]")).RecordCount(), 1);

    Recordset rs = db.OpenRecordset(QStringLiteral("tblPluRetail"));
    ASSERT_TRUE(rs.updatable());
    // The field is found although its name is written in another case.
    EXPECT_EQ(rs.value(QStringLiteral("MODIFIED")).toInt(), 0); // a Yes/No field is never Null
    rs.Edit();
    rs.setValue(QStringLiteral("Modified"), true);
    rs.Update();
    // The record stays current after Update and shows the new value without being opened again.
    EXPECT_EQ(rs.value(QStringLiteral("Modified")).toInt(), Yes);
    rs.AddNew();
    rs.setValue(QStringLiteral("Code"), QStringLiteral("2"));
    rs.setValue(QStringLiteral("Description1"), QStringLiteral("O'Brien \"quoted\""));
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.AddNew();
    rs.setValue(QStringLiteral("Code"), QStringLiteral("1"));
    EXPECT_EQ(errorOf([&] { rs.Update(); }), errc::DuplicateKey);
    // Drops the refused row, so that the recordset has no addition pending.
    rs.CancelUpdate();

    Recordset where = db.OpenRecordset(QStringLiteral("SELECT Code, Description1 FROM tblPluRetail WHERE "
                                                      "Description1 = ? ORDER BY Code"),
                                       {"o'brien \"QUOTED\""}); // text compares without case
    ASSERT_EQ(where.RecordCount(), 1);
    EXPECT_TRUE(where.updatable());
    where.Delete();
    where.MoveNext();
    EXPECT_TRUE(where.eof());
    // Two rows less the deleted '2'; the refused duplicate added none.
    EXPECT_EQ(count(db), 1);
    EXPECT_TRUE(isYes(db.scalar(QStringLiteral("SELECT Modified FROM tblPluRetail WHERE Code = '1'"))));
    // Execute returns the number of rows changed, here the one row the edit above had set.
    EXPECT_EQ(db.Execute(QStringLiteral("UPDATE tblPluRetail SET Modified = False WHERE Modified = True")),
              1);

    // A grouped row stands for no single row of the table, so there is nothing an edit could be
    // written to.
    Recordset joined =
        db.OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM tblPluRetail GROUP BY Code"));
    EXPECT_FALSE(joined.updatable());
    EXPECT_EQ(errorOf([&] { joined.Edit(); }), errc::ReadOnly);
}

// Of the source codes 1, 5 and 6, the first is already in the table. Failing on errors undoes the
// whole statement, so the count stays 1; with the last argument false only the clashing row is
// skipped, giving 2 inserted and 3 in all.
TEST_F(DaoWorkspace, ExecuteWithoutFailOnErrorSkipsRowsThatBreakAKey) {
    Workspace ws;
    Database db = ws.OpenDatabase(path);
    db.Execute(QStringLiteral("CREATE TABLE src (Code TEXT(14))"));
    for (const char* code : {"1", "5", "6"})
        db.Execute(QStringLiteral("INSERT INTO src (Code) VALUES (?)"), {QString::fromLatin1(code)});
    const QString copy = QStringLiteral("INSERT INTO tblPluRetail (Code) SELECT Code FROM src");
    EXPECT_EQ(errorOf([&] { db.Execute(copy); }), errc::DuplicateKey);
    EXPECT_EQ(count(db), 1);
    EXPECT_EQ(db.Execute(copy, {}, false), 2);
    EXPECT_EQ(count(db), 3);
}

// A prepared statement is kept compiled between runs; it must survive what finalises the connection's
// statements, and every value must arrive as it was given, the short ASCII texts included.
TEST_F(DaoWorkspace, PreparedStatementRunsOnAcrossRollbackSchemaChangeAndAFullCache) {
    Workspace ws;
    Database db = ws.OpenDatabase(path);
    db.Execute(QStringLiteral("CREATE TABLE vals (n LONG, d DOUBLE, b YESNO, t LONGTEXT)"));
    Statement insert = db.Prepare(QStringLiteral("INSERT INTO vals (n, d, b, t) VALUES (?, ?, ?, ?)"));
    // Reads the row with the highest rowid, which is the one just inserted.
    const auto lastRow = [&] {
        Recordset rs = db.OpenRecordset(QStringLiteral("SELECT n, d, b, t FROM vals ORDER BY rowid DESC"));
        return QVariantList{rs.value(0), rs.value(1), rs.value(2), rs.value(3)};
    };
    // Lengths just at and just over 256, and a third text of 256 characters whose only non-ASCII
    // one comes last: a check that stopped early would take it for ASCII, while in UTF-8 it needs
    // 257 bytes.
    const QString ascii256(256, QLatin1Char('a'));
    const QString ascii257(257, QLatin1Char('b'));
    const QString accented256 = QString(255, QLatin1Char('c')) + QChar(0xe9);
    // 1 shifted by 40 does not fit 32 bits, so a narrowed integer would show. The fractions are
    // exact in binary, which lets the doubles be compared for equality.
    const QList<QVariantList> rows = {
        {qlonglong(1) << 40, 2.5, true, ascii256},
        {-7, -0.125, false, ascii257},
        {int(3), 0.0, true, accented256},
        {QVariant(), QVariant(), false, QString()},
    };
    for (const QVariantList& row : rows) {
        SCOPED_TRACE(row.last().toString().size());
        insert.execute(row);
        const QVariantList back = lastRow();
        EXPECT_EQ(back[0].toLongLong(), row[0].toLongLong());
        // A null converts to 0 as well, so the comparison of values alone would not tell the two
        // apart.
        EXPECT_EQ(back[0].isNull(), row[0].isNull());
        EXPECT_EQ(back[1].toDouble(), row[1].toDouble());
        EXPECT_EQ(back[2].toInt(), row[2].toBool() ? Yes : No);
        EXPECT_EQ(back[3].toString(), row[3].toString());
    }

    ws.BeginTrans();
    insert.execute({10, 1.0, true, QStringLiteral("rolled back")});
    ws.Rollback();
    insert.execute({11, 1.0, true, QStringLiteral("after the rollback")});
    // The insert names its four columns, so it still fits the table with a fifth one.
    db.Execute(QStringLiteral("ALTER TABLE vals ADD COLUMN extra LONG"));
    insert.execute({12, 1.0, true, QStringLiteral("after the change")});
    // Each number makes a different statement text, so none of them reuses a compiled one.
    for (int i = 0; i < 70; ++i) // more statements than the connection keeps compiled
        (void)db.scalar(QStringLiteral("SELECT %1").arg(i));
    insert.execute({13, 1.0, true, QStringLiteral("after the cache was full")});
    // Rows 11, 12 and 13; row 10 went with the rollback.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT n FROM vals WHERE n BETWEEN 10 AND 13")).RecordCount(),
              3);
    EXPECT_EQ(lastRow()[3].toString(), QStringLiteral("after the cache was full"));
}

TEST_F(DaoWorkspace, WorkgroupLoginChecksTheSaltedHash) {
    const QString mdw = dir.file(QStringLiteral("Kelvoran.mdw"));
    EXPECT_EQ(errorOf([&] { Workspace::login(mdw, "a", "b"); }), errc::WorkgroupMissing);
    Workgroup::create(mdw);
    Workgroup::addAccount(mdw, QStringLiteral("Kelvoran Services"), QStringLiteral("secret"));
    // The account is found without regard to case, and userName gives the name as it was typed at
    // login.
    EXPECT_EQ(Workspace::login(mdw, QStringLiteral("kelvoran services"), QStringLiteral("secret")).userName(),
              QStringLiteral("kelvoran services"));
    // Passwords do differ by case, and an unknown account below raises the same number as a wrong
    // password.
    EXPECT_EQ(errorOf([&] {
                  Workspace::login(mdw, QStringLiteral("Kelvoran Services"), QStringLiteral("Secret"));
              }),
              errc::BadAccount);
    EXPECT_EQ(errorOf([&] { Workspace::login(mdw, QStringLiteral("nobody"), QStringLiteral("secret")); }),
              errc::BadAccount);
    QFile f(mdw);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("secret")); // only the hash is stored

    dir.write(QStringLiteral("settings.ini"), "[Workgroup]\r\nDefaultUser=Kelvoran Services\r\n"
                                              "DefaultPassword=secret\r\n");
    platform::setSettingsPath(dir.file(QStringLiteral("settings.ini")));
    EXPECT_NO_THROW(Workspace::loginWithDefaults(mdw));
    // The path is not part of the fixture and would outlast it, pointing into this test's folder.
    // A failed EXPECT above does not end the test, so this still runs.
    platform::setSettingsPath({});
}
