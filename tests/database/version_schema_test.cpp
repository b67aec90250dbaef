/*
 * Exercises the version counter, the exact-name look-ups, the field-adding helpers and the
 * base-name function of the database layer. The database tests open a working database first,
 * reshape it with raw SQL, then read the outcome back through the helper under test or the table
 * definitions. They share the global session state (dbWorking, dbWorkspace, dbVersionNumber,
 * bDatabaseChanged), so a flag has to be reset before a test can rely on it. The base-name test
 * needs no session and runs from a table of inputs.
 */
#include "db_helpers.h"

#include "database/Schema.h"
#include "database/Version.h"

#include <gtest/gtest.h>

using namespace database;

namespace {

struct Schema : ::testing::Test, SessionFixture {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no SQL runs against a
    // session that did not open.
    void SetUp() override { ASSERT_TRUE(OpenTavikDbase(true)); }
    void exec(const char* sql, const platform::dao::Params& p = {}) {
        dbWorking.Execute(QString::fromLatin1(sql), p);
    }
    // The definition is fetched again on every call, so a column added or dropped by the previous
    // statement shows up; the order is that of Fields(), which the series test depends on.
    QStringList fieldsOf(const QString& table) {
        QStringList out;
        for (const platform::dao::FieldInfo& f : dbWorking.tableDef(table).Fields())
            out << f.name;
        return out;
    }
};

} // namespace

TEST_F(Schema, VersionReadsZeroWithoutTableOrRowAndTheFirstRowOtherwise) {
    exec("CREATE TABLE databaseversion (DatabaseVersionNumber LONG)");
    exec("INSERT INTO databaseversion VALUES (12)");
    EXPECT_EQ(GetDatabaseVersion(QStringLiteral("Palquin.mdb")), 0); // other case: not found
    // The wrongly cased table, row 12 included, makes way for one under the exact name, this time
    // without a row.
    exec("DROP TABLE databaseversion");
    exec("CREATE TABLE DatabaseVersion (DatabaseVersionNumber LONG)");
    EXPECT_EQ(GetDatabaseVersion(QStringLiteral("Palquin.mdb")), 0);

    // Cleared so that the later check proves that BumpDatabaseVersion set it.
    bDatabaseChanged = false;
    // With the table empty the bump counts from 0 and has to insert the row itself: 0 + 1 = 1, one
    // row.
    BumpDatabaseVersion();
    EXPECT_EQ(dbVersionNumber, 1);
    EXPECT_TRUE(bDatabaseChanged);
    EXPECT_EQ(dbWorking.scalar(QStringLiteral("SELECT count(*) FROM DatabaseVersion")).toInt(), 1);

    exec("UPDATE DatabaseVersion SET DatabaseVersionNumber = 37");
    // A second row shows which one counts: the bump turns 37 into 38 in the first row, and the
    // minimum stays 5 because the second is left alone.
    exec("INSERT INTO DatabaseVersion VALUES (5)");
    BumpDatabaseVersion();
    EXPECT_EQ(dbVersionNumber, 38);
    EXPECT_EQ(GetDatabaseVersion(QStringLiteral("Palquin.mdb")), 38);
    EXPECT_EQ(
        dbWorking.scalar(QStringLiteral("SELECT min(DatabaseVersionNumber) FROM DatabaseVersion")).toInt(),
        5);
}

// The bump writes inside the transaction open on dbWorkspace. Were it written outside, the
// rollback would leave 4 here instead of 3, and a failed step would look as if it had been done.
TEST_F(Schema, VersionIncrementIsRolledBackWithItsStep) {
    exec("CREATE TABLE DatabaseVersion (DatabaseVersionNumber LONG)");
    exec("INSERT INTO DatabaseVersion VALUES (3)");
    dbWorkspace.BeginTrans();
    BumpDatabaseVersion();
    dbWorkspace.Rollback();
    EXPECT_EQ(GetDatabaseVersion(QStringLiteral("Palquin.mdb")), 3);
    // A row holding Null is not the same as no row: it raises error 94 instead of reading as 0.
    exec("UPDATE DatabaseVersion SET DatabaseVersionNumber = NULL");
    EXPECT_EQ(daoErrorOf([] { GetDatabaseVersion(QString()); }), 94); // Invalid use of Null
}

TEST_F(Schema, ExistenceTestsCompareNamesExactly) {
    exec("CREATE TABLE Registers (RegNo LONG)");
    // The constraint name is what findRelation looks for, hence the explicit RegFds.
    exec("ALTER TABLE fds ADD CONSTRAINT RegFds FOREIGN KEY (RegisterNumber) REFERENCES RegisterParameters "
         "(RegisterNumber)");
    EXPECT_TRUE(findTbl(dbWorking, QStringLiteral("Registers")));
    EXPECT_FALSE(findTbl(dbWorking, QStringLiteral("registers")));
    EXPECT_TRUE(findTbl(dbWorking, QStringLiteral("MSysRelationships"))); // system tables are walked too
    const platform::dao::TableDef fds = dbWorking.tableDef(QStringLiteral("fds"));
    EXPECT_TRUE(findField(fds, QStringLiteral("FileNumber")));
    EXPECT_FALSE(findField(fds, QStringLiteral("filenumber")));
    EXPECT_TRUE(findRelation(dbWorking, QStringLiteral("RegFds")));
    EXPECT_FALSE(findRelation(dbWorking, QStringLiteral("regfds")));
}

TEST_F(Schema, AddFieldToAllTablesSkipsSystemAndVersionTablesAndRunsTwiceToOneField) {
    exec("CREATE TABLE DatabaseVersion (DatabaseVersionNumber LONG)");
    exec("CREATE TABLE MSysOwn (a LONG)");
    // The field exists beforehand with width 8, so finding 8 afterwards proves that it was not
    // replaced.
    exec("ALTER TABLE fds ADD COLUMN DateUpdated TEXT(8)");
    // The second run meets the field wherever the first one added it and must still return 0, not
    // a duplicate-name error.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(AddFieldToAllTables(dbWorking, QStringLiteral("DateUpdated"), QStringLiteral("10")), 0);
    for (const platform::dao::TableDef& td : dbWorking.TableDefs()) {
        SCOPED_TRACE(td.Name().toStdString());
        // Checks both directions: an ordinary table without the field fails, and so does a skipped
        // table that gained it.
        EXPECT_EQ(findField(td, QStringLiteral("DateUpdated")), !isSkippedTable(td.Name()));
    }
    EXPECT_EQ(fieldsOf(QStringLiteral("fds")).count(QStringLiteral("DateUpdated")), 1);
    EXPECT_EQ(dbWorking.tableDef(QStringLiteral("fds")).field(QStringLiteral("DateUpdated")).size, 8); // kept
    const platform::dao::FieldInfo added =
        dbWorking.tableDef(QStringLiteral("allram")).field(QStringLiteral("DateUpdated"));
    EXPECT_EQ(added.type, platform::dao::dbText);
    EXPECT_TRUE(added.allowZeroLength);
    exec("INSERT INTO allram (RegisterNumber, DateUpdated) VALUES ('000001', '')"); // a zero-length text
}

TEST_F(Schema, SimilarFieldsAreAddedOnceAsASeries) {
    EXPECT_EQ(dbuAddSimilarFieldsToTable(QStringLiteral("tblPluRetail"), QStringLiteral("PintPrice"),
                                         QStringLiteral("5"), 7),
              0);
    // mid(4) passes over the four fields the table had before; a count of 7 gives the numbers 1 to
    // 7.
    EXPECT_EQ(fieldsOf(QStringLiteral("tblPluRetail")).mid(4).join(','),
              QStringLiteral("PintPrice1,PintPrice2,PintPrice3,PintPrice4,PintPrice5,PintPrice6,PintPrice7"));
    EXPECT_EQ(dbWorking.tableDef(QStringLiteral("tblPluRetail")).field(QStringLiteral("PintPrice7")).type,
              platform::dao::dbCurrency);

    // With PintPrice1 to PintPrice6 still present, the repeated call returns 0 and does not fill
    // the gap.
    exec("ALTER TABLE tblPluRetail DROP COLUMN PintPrice7");
    EXPECT_EQ(dbuAddSimilarFieldsToTable(QStringLiteral("tblPluRetail"), QStringLiteral("PintPrice"),
                                         QStringLiteral("5"), 7),
              0);
    EXPECT_FALSE(fieldsOf(QStringLiteral("tblPluRetail")).contains(QStringLiteral("PintPrice7")));

    // Neither call may change the field count: Code is already there, and a negative count adds
    // nothing.
    const int before = int(fieldsOf(QStringLiteral("tblPluRetail")).size());
    EXPECT_EQ(dbuAddSimilarFieldsToTable(QStringLiteral("tblPluRetail"), QStringLiteral("Code"),
                                         QStringLiteral("10"), 0),
              0);
    EXPECT_EQ(dbuAddSimilarFieldsToTable(QStringLiteral("tblPluRetail"), QStringLiteral("Neg"),
                                         QStringLiteral("3"), -2),
              0);
    EXPECT_EQ(fieldsOf(QStringLiteral("tblPluRetail")).size(), before);

    // A count of 0 means one field under the bare name, without a number.
    EXPECT_EQ(dbuAddSimilarFieldsToTable(QStringLiteral("tblPluRetail"), QStringLiteral("Qty"),
                                         QStringLiteral("3"), 0),
              0);
    EXPECT_EQ(dbWorking.tableDef(QStringLiteral("tblPluRetail")).field(QStringLiteral("Qty")).type,
              platform::dao::dbInteger);
    // The engine refuses a name that differs only in case: the error number is the result.
    EXPECT_EQ(dbuAddSimilarFieldsToTable(QStringLiteral("tblPluRetail"), QStringLiteral("code"),
                                         QStringLiteral("10"), 0),
              platform::dao::errc::FieldExists);
    // A missing table is thrown as an error, whereas the refused field name above came back as the
    // return value.
    EXPECT_EQ(daoErrorOf([] {
                  dbuAddSimilarFieldsToTable(QStringLiteral("NoTable"), QStringLiteral("a"),
                                             QStringLiteral("4"), 0);
              }),
              platform::dao::errc::ItemNotFound);
}

TEST(GetFileBaseName, NamesAsTheMainWindowDerivesThem) {
    struct Case {
        const char* in;
        bool includePath;
        const char* out;
    };
    // The cut is at the last dot, and only if it follows the last backslash, so old.data stays
    // whole. Without the path, a backslash or drive colon ends the folder part but a forward slash
    // does not. A leading dot is kept only for a bare name without includePath: .cfg stays .cfg
    // there, yet gives an empty name in the other forms.
    const Case cases[] = {
        {"C:\\data\\Shop.mdb", false, "Shop"},
        {"C:\\data\\Shop.mdb", true, "C:\\data\\Shop"},
        {"C:\\old.data\\Shop", true, "C:\\old.data\\Shop"},
        {"C:\\old.data\\Shop", false, "Shop"},
        {"archive.tar.gz", false, "archive.tar"},
        {"archive.tar.gz", true, "archive.tar"},
        {".cfg", false, ".cfg"},
        {".cfg", true, ""},
        {"dir\\.cfg", false, ""},
        {"", false, ""},
        {"/home/u/Shop.mdb", false, "/home/u/Shop"},
        {"D:Shop.mdb", false, "Shop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(GetFileBaseName(QString::fromLatin1(c.in), c.includePath), QString::fromLatin1(c.out));
    }
}
