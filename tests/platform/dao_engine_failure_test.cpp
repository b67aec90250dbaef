// The workspace's transactions when SQLite gives up in the middle of one: a full disk or an I/O error
// ends the engine's transaction by itself, a busy file does not. Either way the workspace's books come
// out right, nothing of the failed transaction reaches the file, and the session goes on committing.
#include "platform/dao/Dao.h"

#include "dao_helpers.h"
#include "support/FailingDisk.h"
#include "support/NoRoomOnDisk.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace platform::dao;

namespace {

const QString kInsert = QStringLiteral("INSERT INTO tblPluRetail (Code, Notes) VALUES (?, ?)");

// A row too large for the pages the file has.
void insertLarge(Database& db, const QString& code) {
    db.Execute(kInsert, {code, QString(300000, u'x')});
}

struct DaoEngineFailure : ::testing::Test {
    testsupport::WorkDir dir;
    FailingDisk disk; // before any connection, so that every file lies on it
    Workspace ws;
    QString pathA = dir.file(QStringLiteral("a.mdb"));
    QString pathB = dir.file(QStringLiteral("b.mdb"));
    Database a, b;

    void SetUp() override {
        for (const QString& path : {pathA, pathB}) {
            Workspace maker;
            Database db = maker.CreateDatabase(path);
            db.Execute(QStringLiteral("CREATE TABLE tblPluRetail (Code TEXT(14), Notes LONGTEXT, "
                                      "CONSTRAINT PrimaryKey PRIMARY KEY (Code))"));
            db.Execute(kInsert, {QStringLiteral("old"), QString()});
        }
        a = ws.OpenDatabase(pathA);
        b = ws.OpenDatabase(pathB);
    }

    void insertInBoth(const QString& code) {
        a.Execute(kInsert, {code, QString()});
        b.Execute(kInsert, {code, QString()});
    }

    // The session goes on: a change commits, and every file is free once its handles close.
    void expectTheSessionGoesOn() {
        EXPECT_EQ(ws.transactionLevel(), 0);
        {
            Transaction next(ws);
            a.Execute(kInsert, {QStringLiteral("next"), QString()});
            b.Execute(kInsert, {QStringLiteral("next"), QString()});
            next.commit();
        }
        a.Close();
        b.Close();
        EXPECT_EQ(codesIn(pathA), (QStringList{"next", "old"}));
        EXPECT_EQ(codesIn(pathB), (QStringList{"next", "old"}));
    }
};

// The disk holds no more pages than the file has now; makeRoom gives it room again.
void fillTheDisk(Database& db) {
    db.Execute(QStringLiteral("PRAGMA max_page_count = ") +
               db.scalar(QStringLiteral("PRAGMA page_count")).toString());
}
void makeRoom(Database& db) {
    db.Execute(QStringLiteral("PRAGMA max_page_count = 1000000"));
}

// What a statement in a transaction the engine ended is told, naming the error that ended it.
QString endedAfter(const QString& cause) {
    return QStringLiteral("The database engine ended the transaction on 'a.mdb' after an earlier error (%1). "
                          "Nothing more can be done in it until it is rolled back.")
        .arg(cause);
}

struct EngineEnds {
    const char* name;
    int number; // what the failing statement raises
    const char* cause;
    std::function<void(FailingDisk&, Database&)> fault;
};

const EngineEnds kEngineEnds[] = {
    {"FullDisk", errc::DiskFull, "The query cannot be completed: there is not enough space",
     [](FailingDisk&, Database& db) { fillTheDisk(db); }},
    // A small page cache spills the statement's pages to the file while it runs.
    {"IoError", errc::DiskIo, "Disk or network error",
     [](FailingDisk& disk, Database& db) {
         db.Execute(QStringLiteral("PRAGMA cache_size = 10"));
         disk.failWrites(SQLITE_IOERR_WRITE);
     }},
};

void PrintTo(const EngineEnds& c, std::ostream* os) {
    *os << c.name;
}

class EngineEndsTheTransaction : public DaoEngineFailure, public ::testing::WithParamInterface<EngineEnds> {};

} // namespace

TEST_P(EngineEndsTheTransaction, InsideANestedOneNothingReachesTheFileAndTheSessionGoesOn) {
    {
        Transaction outer(ws);
        a.Execute(kInsert, {QStringLiteral("outer"), QString()});
        {
            Transaction inner(ws);
            a.Execute(kInsert, {QStringLiteral("inner"), QString()});
            GetParam().fault(disk, a);
            EXPECT_EQ(errorOf([&] { insertLarge(a, QStringLiteral("large")); }), GetParam().number);
            disk.heal();
            // What runs now would commit by itself: it is refused until the program rolls back.
            EXPECT_EQ(descriptionOf([&] {
                          a.Execute(kInsert, {QStringLiteral("stray"), QString()});
                      }),
                      endedAfter(GetParam().cause));
            EXPECT_EQ(errorOf([&] { (void)a.scalar(QStringLiteral("SELECT count(*) FROM tblPluRetail")); }),
                      errc::TransactionEnded);
        } // the inner level rolls back without a word: the engine has done it
        EXPECT_EQ(ws.transactionLevel(), 1);
        EXPECT_EQ(descriptionOf([&] { outer.commit(); }), endedAfter(GetParam().cause));
        EXPECT_EQ(ws.transactionLevel(), 0);
    }
    makeRoom(a);
    expectTheSessionGoesOn();
}

INSTANTIATE_TEST_SUITE_P(DaoEngineFailure, EngineEndsTheTransaction, ::testing::ValuesIn(kEngineEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// A program that commits the lost level instead of rolling it back: only that level ends.
TEST_F(DaoEngineFailure, ARefusedInnerCommitEndsOnlyItsOwnLevel) {
    {
        Transaction outer(ws);
        a.Execute(kInsert, {QStringLiteral("outer"), QString()});
        {
            Transaction inner(ws);
            fillTheDisk(a);
            EXPECT_EQ(errorOf([&] { insertLarge(a, QStringLiteral("large")); }), errc::DiskFull);
            EXPECT_EQ(errorOf([&] { inner.commit(); }), errc::TransactionEnded);
        }
        EXPECT_EQ(ws.transactionLevel(), 1);
    }
    EXPECT_EQ(ws.transactionLevel(), 0);
    makeRoom(a);
    expectTheSessionGoesOn();
}

// The system's reason under the engine's I/O error: a file at the size it may grow to (the system's own
// "File too large" here), or a full quota, is a full disk as a disk without room is; a failing disk is
// not.
TEST_F(DaoEngineFailure, AWriteRefusedAtTheFileSizeLimitOrTheQuotaIsAFullDisk) {
    {
        const NoRoomOnDisk fileSizeLimit;
        EXPECT_EQ(errorOf([&] { insertLarge(a, QStringLiteral("large")); }), errc::DiskFull);
    }
    const std::pair<int, int> refusals[] = {{EDQUOT, errc::DiskFull}, {EIO, errc::DiskIo}};
    for (const auto& [systemError, number] : refusals) {
        SCOPED_TRACE(std::strerror(systemError));
        disk.failWrites(SQLITE_IOERR_WRITE, {}, systemError);
        EXPECT_EQ(errorOf([&] { insertLarge(a, QStringLiteral("large")); }), number);
        disk.heal();
    }
    expectTheSessionGoesOn();
}

// A file keeps the reason of its last refused write while it is open: the log's old refusal at its size
// limit does not make a later failure of the database file itself a full disk.
TEST_F(DaoEngineFailure, AnOldRefusalOfTheLogDoesNotNameALaterFailureOfTheDatabaseFile) {
    disk.failWrites(SQLITE_IOERR_WRITE, QStringLiteral("a.mdb-wal"), EFBIG);
    EXPECT_EQ(errorOf([&] { insertLarge(a, QStringLiteral("large")); }), errc::DiskFull);
    disk.heal();
    a.Execute(kInsert, {QStringLiteral("logged"), QString()}); // in the log, not yet in the file
    disk.failWrites(SQLITE_IOERR_WRITE, QStringLiteral("a.mdb"), EIO);
    // Only the database file is written when the log's pages are copied into it.
    EXPECT_EQ(errorOf([&] { a.Execute(QStringLiteral("PRAGMA wal_checkpoint")); }), errc::DiskIo);
    disk.heal();
    a.Close();
    b.Close();
    EXPECT_EQ(codesIn(pathA), (QStringList{"logged", "old"})); // the log still holds it
}

// A busy file leaves the engine's transaction standing: the level rolls back as ever.
TEST_F(DaoEngineFailure, ABusyFileInsideANestedTransactionRollsBackOnlyThatLevel) {
    {
        Transaction outer(ws);
        EXPECT_EQ(a.scalar(QStringLiteral("SELECT count(*) FROM tblPluRetail")).toInt(), 1);
        {
            Workspace elsewhere; // another program writes meanwhile
            Database db = elsewhere.OpenDatabase(pathA);
            db.Execute(kInsert, {QStringLiteral("elsewhere"), QString()});
        }
        {
            Transaction inner(ws);
            EXPECT_EQ(errorOf([&] {
                          a.Execute(kInsert, {QStringLiteral("inner"), QString()});
                      }),
                      errc::Locked);
        }
        EXPECT_EQ(ws.transactionLevel(), 1);
        EXPECT_EQ(a.scalar(QStringLiteral("SELECT count(*) FROM tblPluRetail")).toInt(), 1);
        outer.commit();
    }
    {
        Transaction next(ws);
        a.Execute(kInsert, {QStringLiteral("next"), QString()});
        next.commit();
    }
    a.Close();
    b.Close();
    EXPECT_EQ(codesIn(pathA), (QStringList{"elsewhere", "next", "old"}));
}

// One transaction over two files, where the second cannot keep its part: neither file commits.
TEST_F(DaoEngineFailure, TwoFilesCommitNeitherWhenTheSecondLostItsTransaction) {
    {
        Transaction both(ws);
        a.Execute(kInsert, {QStringLiteral("both"), QString()});
        b.Execute(kInsert, {QStringLiteral("both"), QString()});
        fillTheDisk(b);
        EXPECT_EQ(errorOf([&] { insertLarge(b, QStringLiteral("large")); }), errc::DiskFull);
        EXPECT_EQ(errorOf([&] { both.commit(); }), errc::TransactionEnded);
    }
    makeRoom(b);
    expectTheSessionGoesOn();
}

TEST_F(DaoEngineFailure, TwoFilesCommitNeitherWhenTheSecondCannotWriteItsChanges) {
    {
        Transaction both(ws);
        a.Execute(kInsert, {QStringLiteral("both"), QString()});
        b.Execute(kInsert, {QStringLiteral("both"), QString()});
        disk.failWrites(SQLITE_IOERR_WRITE, QStringLiteral("/b.mdb"));
        EXPECT_EQ(errorOf([&] { both.commit(); }), errc::DiskIo);
        disk.heal();
    }
    expectTheSessionGoesOn();
}

// Rolling back the outermost level writes nothing, so a full disk cannot make it fail.
TEST_F(DaoEngineFailure, TheOutermostRollbackWritesNothing) {
    ws.BeginTrans();
    a.Execute(kInsert, {QStringLiteral("undone"), QString()});
    disk.failWrites(SQLITE_FULL);
    EXPECT_EQ(errorOf([&] { ws.Rollback(); }), 0);
    disk.heal();
    expectTheSessionGoesOn();
}

// The savepoint of the workspace's second level on a.mdb, released behind the layer's back: rolling
// that level back fails on a.mdb, as a refused ROLLBACK TO does.
void loseTheSecondLevelsSavepoint(Database& db) {
    db.Execute(QStringLiteral("RELEASE dao2"));
}

// A rollback refused on one file goes on to the other, whose rows of the level are then gone, ends
// the level in the books of the workspace and of both files, and raises the refusal.
TEST_F(DaoEngineFailure, ARollbackRefusedOnOneFileStillRollsBackTheOtherAndEndsTheLevel) {
    {
        Transaction outer(ws);
        insertInBoth(QStringLiteral("outer"));
        ws.BeginTrans();
        insertInBoth(QStringLiteral("inner"));
        loseTheSecondLevelsSavepoint(a);
        EXPECT_EQ(errorOf([&] { ws.Rollback(); }), errc::Reserved);
        EXPECT_EQ(ws.transactionLevel(), 1);
        EXPECT_EQ(codesSeenBy(b), (QStringList{"old", "outer"}));
        // The refusal took a.mdb's whole transaction: nothing runs in it until it is rolled back.
        EXPECT_EQ(errorOf([&] { (void)codesSeenBy(a); }), errc::TransactionEnded);
    }
    expectTheSessionGoesOn();
}

// The same refusal in a scoped transaction's rollback: the destructor raises nothing, and what the
// inner level wrote on the refusing file never reaches the file with the outer level's commit.
TEST_F(DaoEngineFailure, ARefusedRollbackInAScopedTransactionRaisesNothingAndCommitsNothingOfIt) {
    {
        Transaction outer(ws);
        insertInBoth(QStringLiteral("outer"));
        {
            Transaction inner(ws);
            insertInBoth(QStringLiteral("inner"));
            loseTheSecondLevelsSavepoint(a);
        }
        EXPECT_EQ(ws.transactionLevel(), 1);
        EXPECT_EQ(codesSeenBy(b), (QStringList{"old", "outer"}));
        EXPECT_EQ(errorOf([&] { outer.commit(); }), errc::TransactionEnded);
    }
    expectTheSessionGoesOn(); // neither file holds a row of either level
}

// What ended a transaction is told for that transaction alone: after a refused commit, and after a
// transaction the full disk ended, a later one on the same file, ended when one of its levels could not
// be rolled back, names that refusal, not the full disk.
TEST_F(DaoEngineFailure, ALaterTransactionEndedOnTheSameFileNamesItsOwnCause) {
    {
        Transaction refusedCommit(ws);
        a.Execute(kInsert, {QStringLiteral("first"), QString()});
        disk.failWrites(SQLITE_FULL);
        EXPECT_EQ(errorOf([&] { refusedCommit.commit(); }), errc::DiskFull);
        disk.heal();
    }
    {
        Transaction endedByTheDisk(ws);
        fillTheDisk(a);
        EXPECT_EQ(errorOf([&] { insertLarge(a, QStringLiteral("large")); }), errc::DiskFull);
        EXPECT_EQ(descriptionOf([&] { endedByTheDisk.commit(); }),
                  endedAfter(QStringLiteral("The query cannot be completed: there is not enough space")));
        makeRoom(a);
    }
    {
        Transaction later(ws);
        a.Execute(kInsert, {QStringLiteral("later"), QString()});
        ws.BeginTrans();
        a.Execute(kInsert, {QStringLiteral("inner"), QString()});
        loseTheSecondLevelsSavepoint(a);
        EXPECT_EQ(errorOf([&] { ws.Rollback(); }), errc::Reserved);
        EXPECT_EQ(descriptionOf([&] { later.commit(); }),
                  endedAfter(QStringLiteral("Database engine error: no such savepoint: dao2")));
    }
    expectTheSessionGoesOn();
}

// A cursor still stepped when the full disk ended its transaction fails at its next row, the engine
// saying only that a rollback aborted it (read cursors go with the rollback of a schema change, as in
// an upgrade step): the transaction keeps the full disk as the cause it is told by.
TEST_F(DaoEngineFailure, AnEndedTransactionKeepsItsFirstCauseWhenALaterStatementFails) {
    const QString fullDisk = QStringLiteral("The query cannot be completed: there is not enough space");
    {
        Transaction txn(ws);
        a.Execute(kInsert, {QStringLiteral("inside"), QString()});
        a.Execute(QStringLiteral("CREATE TABLE tblScratch (Code TEXT(14))"));
        Cursor reading = a.OpenCursor(QStringLiteral("SELECT Code FROM tblPluRetail"));
        ASSERT_TRUE(reading.next());
        fillTheDisk(a);
        EXPECT_EQ(errorOf([&] { insertLarge(a, QStringLiteral("large")); }), errc::DiskFull);
        EXPECT_NE(errorOf([&] { (void)reading.next(); }), 0);
        EXPECT_EQ(descriptionOf([&] {
                      a.Execute(kInsert, {QStringLiteral("stray"), QString()});
                  }),
                  endedAfter(fullDisk));
        EXPECT_EQ(descriptionOf([&] { txn.commit(); }), endedAfter(fullDisk));
        makeRoom(a);
    }
    expectTheSessionGoesOn();
}
