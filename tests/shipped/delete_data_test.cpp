// Emptying a copy of the shipped working database, as the new customer database is made.
#include "database/housekeeping/DatabaseHousekeeping.h"
#include "platform/dao/Dao.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Gives each test its own copy of the database in a work directory, and takes the place of the two
// hooks that the emptying calls: it works in the fixture's workspace, and compacting only notes
// the path.
class DeleteAllData : public ::testing::Test {
protected:
    void SetUp() override {
        copy = work.file(QStringLiteral("Palquin.mdb"));
        ASSERT_TRUE(QFile::copy(QDir(testsupport::binDir()).filePath(QStringLiteral("Palquin.mdb")), copy));
        // QFile::copy carries the permissions over, so a read-only original would give a copy that
        // cannot be changed.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        database::housekeeping::setWorkspaceProvider([this]() -> platform::dao::Workspace& { return ws; });
        // Reports success without touching the file, so the tests see which paths were handed over
        // and how often.
        database::housekeeping::setCompactProcedure([this](const QString& path) {
            compacted << path;
            return true;
        });
    }
    void TearDown() override {
        // Both hooks capture this fixture and must be gone before it is destroyed.
        database::housekeeping::setWorkspaceProvider({});
        database::housekeeping::setCompactProcedure({});
    }

    // Puts one row in each table that has to end up empty, and in two that have to keep theirs,
    // ModemConfig and LocationMaster. OldSales is created here, with a REGNUM column in place of
    // RegisterNumber.
    void fill() {
        platform::dao::Database db = ws.OpenDatabase(copy);
        const char* rows[] = {
            "INSERT INTO tblPluRetail (Code, Code14, DeptNum) VALUES ('1', '00000000000001', 1)",
            "INSERT INTO tblDepartments (DeptNum, DEPTDescription) VALUES (1, 'FOOD')",
            "INSERT INTO tblLinkedBarcodes (PluNum, EanNum) VALUES ('000001', '5012345678900')",
            "INSERT INTO RegisterParameters (RegisterNumber, RegType) VALUES ('000001', 370)",
            "INSERT INTO fds (RegisterNumber, FileNumber, RegType) VALUES ('000001', 17, 370)",
            "INSERT INTO FreeKey (RegisterNumber, KeyNumber, KeyValue) VALUES ('000001', 1, 256)",
            ("INSERT INTO KeyAttribute5800 (RegisterNumber, AttributeIndex, Attribute) VALUES ('000001', 0, "
             "1)"),
            "INSERT INTO ModemConfig (ModemConfigName) VALUES ('Shop modem')",
            "INSERT INTO LocationMaster (LocNum, LocDesc) VALUES (1, 'Front')",
            "CREATE TABLE OldSales (REGNUM LONG, Amount CURRENCY)",
            "INSERT INTO OldSales (REGNUM, Amount) VALUES (1, 2.5)",
        };
        for (const char* sql : rows)
            db.Execute(QString::fromLatin1(sql));
        // Links the product and the department, which share DeptNum 1. The tests look for this
        // relation by name: gone after a successful emptying, still there after a refused one.
        db.CreateRelation({QStringLiteral("tblDepartmentstblPluRetail"),
                           QStringLiteral("tblDepartments"),
                           QStringLiteral("tblPluRetail"),
                           {{QStringLiteral("DeptNum"), QStringLiteral("DeptNum")}}});
        db.Close();
    }
    int rows(platform::dao::Database& db, const char* table) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt();
    }

    testsupport::WorkDir work;
    platform::dao::Workspace ws;
    QString copy;
    QStringList compacted;
};

TEST_F(DeleteAllData, EmptiesTheListsAndRegisterTablesAndKeepsTheRest) {
    fill();

    EXPECT_TRUE(database::housekeeping::deleteAllDatabaseData(copy));

    platform::dao::Database db = ws.OpenDatabase(copy);
    // Each of these got a row from fill, so a count of 0 means that it was emptied.
    for (const char* table : {"tblPluRetail", "tblDepartments", "tblLinkedBarcodes", "RegisterParameters",
                              "fds", "FreeKey", "KeyAttribute5800", "OldSales"})
        EXPECT_EQ(rows(db, table), 0) << table;
    // fill adds nothing to FDS160, so its nine rows are those of the shipped database.
    EXPECT_EQ(rows(db, "FDS160"), 9);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DatabaseVersionNumber FROM DatabaseVersion")).toInt(), 38);
    for (const char* table : {"tblRegisterTypes", "FreeKeyFunction870", "SKGb", "KeyColours5800",
                              "ModemConfig", "LocationMaster", "tblProgramTypes"})
        EXPECT_GT(rows(db, table), 0) << table;
    for (const platform::dao::RelationInfo& relation : db.Relations())
        EXPECT_NE(relation.name, QStringLiteral("tblDepartmentstblPluRetail"));
    db.Close();
    // Comparing the whole list also shows that compacting was asked for exactly once.
    EXPECT_EQ(compacted, QStringList{copy});
}

// A delete that the engine refuses, after the tables before it were emptied: the emptying reports the
// failure without raising, and the copy is as it was, every row and the relation back, and free for the
// caller to remove.
TEST_F(DeleteAllData, ARefusedDeleteReportsTheFailureAndLeavesTheCopyAsItWas) {
    fill();
    {
        platform::dao::Database db = ws.OpenDatabase(copy);
        // The trigger runs for each row about to be deleted, so it refuses only because fill put a
        // product in the table.
        db.Execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE DELETE ON tblPluRetail BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        db.Close();
    }

    // Starts as true, so that false can only have come from the call.
    bool emptied = true;
    EXPECT_NO_THROW(emptied = database::housekeeping::deleteAllDatabaseData(copy));
    EXPECT_FALSE(emptied);

    // No transaction may stay open in the workspace that the emptying used.
    EXPECT_EQ(ws.transactionLevel(), 0);
    // A second workspace reads the copy back, independent of the one that did the work.
    platform::dao::Workspace other;
    platform::dao::Database db = other.OpenDatabase(copy, true);
    // Exactly one row, the one from fill: neither lost nor doubled by the rollback.
    for (const char* table : {"tblPluRetail", "tblDepartments", "tblLinkedBarcodes", "RegisterParameters",
                              "fds", "FreeKey", "KeyAttribute5800", "OldSales"})
        EXPECT_EQ(rows(db, table), 1) << table;
    bool related = false;
    // Other relations may be listed too, so one match anywhere is enough.
    for (const platform::dao::RelationInfo& relation : db.Relations())
        related = related || relation.name == QStringLiteral("tblDepartmentstblPluRetail");
    EXPECT_TRUE(related);
}

TEST_F(DeleteAllData, AMissingFileIsNotOpenedButStillCompacted) {
    const QString missing = work.file(QStringLiteral("Elsewhere.mdb"));
    EXPECT_FALSE(database::housekeeping::deleteAllDatabaseData(missing));
    // The attempt must not leave a new, empty database at the missing path.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(compacted, QStringList{missing});
}

} // namespace
