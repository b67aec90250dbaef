/*
 * Checks the reading of query rows through the dataSource functions. Opening runs a query and
 * keeps the open rows in the comms_t; scanning copies named columns of the current row into the
 * shared base::csvFields, and a separate call moves on. The order is open, then scan and next
 * until eof, then close.
 */
#include "base/csv.h"
#include "linkutil/TlMiscDataSource.h"
#include "linkutil_helpers.h"

#include <gtest/gtest.h>

using namespace linkutil;

namespace {

struct DataSourceTest : ::testing::Test {
    // Declared before ct so that the database exists before ct.db refers to it and outlives ct at
    // the end of the test.
    fixture::WorkingDatabase work;
    runstate::comms_t ct;
    DataSourceTest() {
        ct.db = work.db();
        // The type that dataSource_open compares with the RegType of the first row.
        ct.regtype = 370;
    }
    void addKey(const QString& reg, int key, const QVariant& type, const QString& value) {
        work.db().Execute(QStringLiteral("INSERT INTO FreeKey (RegisterNumber, RegType, KeyNumber, KeyValue) "
                                         "VALUES (?, ?, ?, ?)"),
                          {reg, type, key, value});
    }
    // The register number is left as a bound value, and the order by key makes the result
    // independent of the order of insertion.
    static QString keysOf() {
        return QStringLiteral("SELECT * FROM FreeKey WHERE RegisterNumber = ? ORDER BY KeyNumber");
    }
};

} // namespace

TEST_F(DataSourceTest, WalksTheRowsIntoTheSharedFields) {
    addKey("000001", 3, 370, "C");
    addKey("000001", 1, 370, "A");
    addKey("000001", 2, 370, "B");
    addKey("000002", 1, 370, "other register");
    int32_t rows = 0;
    ASSERT_TRUE(dataSource_open(ct, keysOf(), rows, {"000001"}));
    EXPECT_EQ(rows, 3);
    QStringList seen;
    int line = 0;
    while (!dataSource_eof(ct)) {
        // Scanning does not move to the next row; without dataSource_next below the loop would not
        // end.
        ASSERT_TRUE(dataSource_scan(ct, ++line, {"KeyNumber", "KeyValue"}));
        EXPECT_EQ(base::csvFieldCount, 2);
        seen.append(base::csvFields[0].toString() + "=" + base::csvFields[1].toString());
        dataSource_next(ct);
    }
    dataSource_close(ct);
    EXPECT_EQ(seen, (QStringList{"1=A", "2=B", "3=C"}));
}

TEST_F(DataSourceTest, EmptyRowsAreUsableAndKeepTheCallersCount) {
    int32_t rows = 0;
    // A query without rows is a success, not a failure; the end is simply reached at once.
    ASSERT_TRUE(dataSource_open(ct, keysOf(), rows, {"000009"}));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(dataSource_eof(ct));
    dataSource_close(ct);
}

TEST_F(DataSourceTest, OnlyTheFirstRowsTypeIsCompared) {
    int32_t rows = 0;
    // 390 in the first row differs from the 370 of ct, so the opening fails, yet the rows stay
    // open and still need the close.
    addKey("000001", 1, 390, "A");
    addKey("000001", 2, 370, "B");
    EXPECT_FALSE(dataSource_open(ct, keysOf(), rows, {"000001"}));
    EXPECT_FALSE(dataSource_eof(ct)) << "the rows stay open at the first row";
    dataSource_close(ct);

    // The types are now swapped: the differing 390 sits in the second row and goes unnoticed.
    work.db().Execute(QStringLiteral("UPDATE FreeKey SET RegType = 370 WHERE KeyNumber = 1"));
    work.db().Execute(QStringLiteral("UPDATE FreeKey SET RegType = 390 WHERE KeyNumber = 2"));
    EXPECT_TRUE(dataSource_open(ct, keysOf(), rows, {"000001"}));
    dataSource_close(ct);

    work.db().Execute(QStringLiteral("UPDATE FreeKey SET RegType = Null WHERE KeyNumber = 1"));
    EXPECT_TRUE(dataSource_open(ct, keysOf(), rows, {"000001"})) << "a Null type is no difference";
    dataSource_close(ct);
}

TEST_F(DataSourceTest, BlankNamesKeepTheirElement) {
    addKey("000001", 1, 370, "A");
    // Fills the shared array first, so that the "y" found later in element 1 shows that a blank
    // name leaves its element alone. The blank name still counts, hence three fields.
    ASSERT_TRUE(base::ScanCSV("x,y,z"));
    int32_t rows = 0;
    ASSERT_TRUE(dataSource_open(ct, keysOf(), rows, {"000001"}));
    ASSERT_TRUE(dataSource_scan(ct, 1, {"KeyNumber", "", "KeyValue"}));
    EXPECT_EQ(base::csvFieldCount, 3);
    EXPECT_EQ(base::csvFields[0].toInt(), 1);
    EXPECT_EQ(base::csvFields[1].toString(), "y");
    EXPECT_EQ(base::csvFields[2].toString(), "A");
    dataSource_close(ct);
}
