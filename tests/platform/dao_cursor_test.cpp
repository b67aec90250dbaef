// The forward-only cursor: rows one at a time, inside the workspace's transaction, finished cleanly.
#include "platform/dao/Dao.h"

#include "dao_helpers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform::dao;

namespace {

// Each test starts with three rows: 0 at price 0, 1 at 1.5 with the flag set, and 2 at 3. Members
// are destroyed in reverse order, so the database and workspace go before the directory that holds
// their file.
struct DaoCursor : ::testing::Test {
    testsupport::WorkDir dir;
    Workspace ws;
    Database db;
    void SetUp() override {
        db = ws.CreateDatabase(dir.file(QStringLiteral("Palquin.mdb")));
        db.Execute(QStringLiteral("CREATE TABLE t (Code TEXT(14), Price CURRENCY, Flag YESNO)"));
        for (int i = 0; i < 3; ++i)
            db.Execute(QStringLiteral("INSERT INTO t (Code, Price, Flag) VALUES (?, ?, ?)"),
                       {QString::number(i), i * 1.5, i == 1});
    }
};

} // namespace

TEST_F(DaoCursor, ReadsRowsInOrderAndSeesTheOpenTransaction) {
    ws.BeginTrans();
    // Not committed, yet the cursor must return this row, as it reads within the same workspace.
    db.Execute(QStringLiteral("INSERT INTO t (Code) VALUES ('3')"));
    Cursor c = db.OpenCursor(QStringLiteral("SELECT Code, Price, Flag FROM t WHERE Code >= ? ORDER BY Code"),
                             {QStringLiteral("1")});
    EXPECT_EQ(c.fieldNames(),
              (QStringList{QStringLiteral("Code"), QStringLiteral("Price"), QStringLiteral("Flag")}));
    // A new cursor stands before the first row; next has to be called before a value can be read.
    EXPECT_EQ(errorOf([&] { (void)c.value(0); }), errc::NoCurrentRecord);
    QStringList seen;
    while (c.next()) {
        // Other statements run while the cursor stands on a row.
        db.Execute(QStringLiteral("UPDATE t SET Flag = 0 WHERE Code = '0'"));
        // Row 3 was inserted with no price, so its middle part is empty.
        seen << c.value(0).toString() + u'|' + c.value(1).toString() + u'|' +
                    QString::number(isYes(c.value(2)));
    }
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("1|1.5|1"), QStringLiteral("2|3|0"), QStringLiteral("3||0")}));
    EXPECT_FALSE(c.next());
    EXPECT_EQ(errorOf([&] { (void)c.value(0); }), errc::NoCurrentRecord);
    // Undoes the insert and the updates, leaving the three rows of the fixture.
    ws.Rollback();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 3);
}

TEST_F(DaoCursor, FailsOnABadQueryAndAfterTheDatabaseCloses) {
    EXPECT_EQ(errorOf([&] { (void)db.OpenCursor(QStringLiteral("SELECT * FROM missing")); }),
              errc::NoSuchTable);
    Cursor c = db.OpenCursor(QStringLiteral("SELECT Code FROM t"));
    EXPECT_TRUE(c.next());
    EXPECT_EQ(errorOf([&] { (void)c.value(1); }), errc::ItemNotFound);
    c.Close();
    // A cursor closed by its owner just reports no more rows, whereas one whose workspace was
    // closed under it raises an error, as checked below.
    EXPECT_FALSE(c.next());

    Cursor open = db.OpenCursor(QStringLiteral("SELECT Code FROM t"));
    ws.Close();
    EXPECT_EQ(errorOf([&] { (void)open.next(); }), errc::ObjectInvalid);
}
