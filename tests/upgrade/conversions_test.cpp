/*
 * Checks single database conversions of the upgrade, each on a small database made for the test.
 * The fixture creates an empty file, and run carries the control: it executes the setup SQL over a
 * connection of its own, opens the shared working database exclusively, calls the conversion
 * inside a transaction, then commits and closes. Stored data and structure are then read by the
 * file's path with rows, schemaOf and catalogue, so the tests see what was committed. The register
 * conversions also report through the notes, which outlive a test and are reset before one reads
 * them.
 */
#include "upgrade_helpers.h"

#include "base/ProgramNames.h"
#include "common/support/TestSupport.h"
#include "database/Session.h"
#include "database/upgrade/Conversions.h"
#include "database/upgrade/UpgradeSupport.h"
#include "database/upgrade/UpgradeTables.h"

#include <gtest/gtest.h>

using namespace upgradetest;

namespace {

// The conversions on a working database opened exclusively inside a transaction, as the ladder runs them.
class Conversions : public ::testing::Test {
protected:
    testsupport::WorkDir dir;
    QString db;

    // Creates an empty database file and closes it, so that run can fill it and then open it
    // exclusively. The path goes into base::databasePath because OpenTavikDbase is given none.
    void SetUp() override {
        db = dir.file(QStringLiteral("Palquin.mdb"));
        base::databasePath = db;
        platform::dao::Workspace ws;
        ws.CreateDatabase(db).Close();
    }
    // Catches a session that is still open: the zero-length test opens one itself, and a
    // conversion that throws skips the close in run.
    void TearDown() override { database::CloseTavikDbase(); }

    // The setup text is cut at each semicolon, so a value in it must not contain one. Its
    // connection is closed before the exclusive open. A failed ASSERT returns from run only, and
    // the calling test then goes on without the conversion having run.
    void run(const QString& setupSql, const std::function<void()>& conversion) {
        {
            platform::dao::Workspace ws;
            platform::dao::Database d = ws.OpenDatabase(db);
            for (const QString& s : setupSql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                d.Execute(s.trimmed());
            d.Close();
        }
        ASSERT_TRUE(database::OpenTavikDbase(true));
        database::dbWorkspace.BeginTrans();
        conversion();
        database::dbWorkspace.CommitTrans();
        database::CloseTavikDbase();
    }
    platform::dao::TableDef table(const QString& name) { return database::dbWorking.tableDef(name); }
};

TEST_F(Conversions, RebuiltTextFieldsKeepTheirValuesAndFollowTheOtherFields) {
    run(QStringLiteral("CREATE TABLE T (Name TEXT(30), Code LONG, Note TEXT(10));"
                       "INSERT INTO T VALUES ('Ann', 1, 'short');"
                       "INSERT INTO T VALUES (NULL, 2, '')"),
        [&] { database::upgrade::removeTextFieldLengthRestrictions(table(QStringLiteral("T"))); });
    EXPECT_EQ(schemaOf(db).value(QStringLiteral("T")),
              (QStringList{"Code LONG", "Name TEXT 255", "Note TEXT 255"}));
    // Null and empty text stay apart: the second row comes back as "<null>" and as nothing after
    // the last bar.
    EXPECT_EQ(rows(db, QStringLiteral("SELECT Name, Code, Note FROM T ORDER BY Code")),
              (QStringList{"Ann|1|short", "<null>|2|"}));
    // Each entry is type/size, 10 being the DAO text type and 4 the long, and the z marks a field
    // that takes empty text.
    EXPECT_TRUE(catalogue(db).contains(QStringLiteral("T: Code 4/4, Name 10/255z, Note 10/255z")));
}

// Only a name that begins with "MSys" in exactly these letters keeps its text fields' rule.
TEST_F(Conversions, ZeroLengthTextIsAllowedOutsideTheSystemTables) {
    run(QStringLiteral("CREATE TABLE msysnotes (Note TEXT(10), Count SMALLINT);"
                       "CREATE TABLE MSysKept (Note TEXT(10))"),
        [&] { database::upgrade::removeZeroLengthConstraintsFromDatabase(database::dbWorking); });
    ASSERT_TRUE(database::OpenTavikDbase(false));
    EXPECT_TRUE(table(QStringLiteral("msysnotes")).field(QStringLiteral("Note")).allowZeroLength);
    EXPECT_FALSE(table(QStringLiteral("MSysKept")).field(QStringLiteral("Note")).allowZeroLength);
}

// Every index over a key value field goes with the conversion and is not made again; a table whose key
// values are text already keeps its indexes.
TEST_F(Conversions, LongKeyValuesBecomeTextAndTheIndexesOverThemGo) {
    // DK is converted because two of its key values are LONG. Its index kv2 goes too, although
    // KeyValue2 is text already, and the index named both goes for its second field, spelled here
    // in small letters; ByOther covers no key value and stays.
    run(QStringLiteral("CREATE TABLE DK (KeyValue1 LONG, KeyValue2 TEXT(5), KeyValue3 LONG, Other SMALLINT);"
                       "CREATE UNIQUE INDEX kv1 ON DK (KeyValue1);"
                       "CREATE INDEX both ON DK (Other, keyvalue3);"
                       "CREATE INDEX kv2 ON DK (KeyValue2);"
                       "CREATE INDEX ByOther ON DK (Other);"
                       "INSERT INTO DK VALUES (123, 'x', NULL, 1);"
                       "INSERT INTO DK VALUES (NULL, NULL, 65535, 2);"
                       "CREATE TABLE DT (KeyValue1 TEXT(5), KeyValue2 TEXT(5), KeyValue3 TEXT(5));"
                       "CREATE INDEX kvt ON DT (KeyValue1)"),
        [&] {
            database::upgrade::convertKeyValueLongFieldsToText(table(QStringLiteral("DK")));
            database::upgrade::convertKeyValueLongFieldsToText(table(QStringLiteral("DT")));
        });
    EXPECT_EQ(
        schemaOf(db).value(QStringLiteral("DK")),
        (QStringList{"KeyValue2 TEXT 5", "Other SMALLINT", "KeyValue1 TEXT 255", "KeyValue3 TEXT 255"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT KeyValue1, KeyValue3 FROM DK ORDER BY Other")),
              (QStringList{"123|<null>", "<null>|65535"}));
    EXPECT_EQ(catalogue(db).filter(QStringLiteral(" index ")),
              (QStringList{"DK index ByOther(Other)", "DT index kvt(KeyValue1)"}));
}

TEST_F(Conversions, DeleteIndexRemovesEveryMatchingIndexPrimaryKeysIncluded) {
    // The argument names a field, not an index. PrimaryKey goes for Code and ByCode for its second
    // field, whatever the letter case; Code14 stays, since the whole field name has to match and
    // not just its beginning.
    run(QStringLiteral("CREATE TABLE P (Code TEXT(14), Code14 TEXT(14), Description TEXT(20), "
                       "CONSTRAINT PrimaryKey PRIMARY KEY (Code));"
                       "CREATE INDEX ByCode ON P (Description, CODE);"
                       "CREATE INDEX Code14 ON P (Code14)"),
        [&] { database::upgrade::DeleteIndex(table(QStringLiteral("P")), QStringLiteral("Code")); });
    EXPECT_EQ(catalogue(db).filter(QStringLiteral(" index ")), QStringList{"P index Code14(Code14)"});
}

// A register number keeps its last six digits, as the program writes and looks registers up; the
// table's primary key stays and its other indexes go.
TEST_F(Conversions, RegisterNumbersBecomeTheirLastSixDigits) {
    database::upgrade::notes::reset();
    // In R, 12 is filled up to 000012, 1234567 is cut to 234567 and 999999 fits as it is. ByVal
    // goes even though it does not cover the register number, because only the primary key is
    // kept. The Null in T becomes 000000.
    run(QStringLiteral("CREATE TABLE R (RegisterNumber LONG, Val SMALLINT, Description TEXT(10), "
                       "CONSTRAINT PrimaryKey PRIMARY KEY (RegisterNumber, Val));"
                       "CREATE INDEX ByVal ON R (Val);"
                       "CREATE INDEX ByDescription ON R (Description);"
                       "INSERT INTO R VALUES (12, 1, NULL);"
                       "INSERT INTO R VALUES (1234567, 2, NULL);"
                       "INSERT INTO R VALUES (999999, 4, NULL);"
                       "CREATE TABLE T (RegisterNumber LONG);"
                       "INSERT INTO T VALUES (NULL);"
                       "CREATE TABLE S (registernumber LONG);"
                       "CREATE INDEX ByNumber ON S (registernumber)"),
        [&] { EXPECT_EQ(database::upgrade::dbuChangeRegisterNumberFieldsToText(db), 0); });
    EXPECT_EQ(rows(db, QStringLiteral("SELECT RegisterNumber FROM R ORDER BY Val")),
              (QStringList{"000012", "234567", "999999"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT RegisterNumber FROM T")), QStringList{"000000"});
    EXPECT_EQ(catalogue(db).filter(QStringLiteral(" index ")),
              (QStringList{"R index PrimaryKey(RegisterNumber,Val) primary unique",
                           "S index ByNumber(registernumber)"}));
    EXPECT_TRUE(
        catalogue(db).contains(QStringLiteral("S: registernumber 4/4"))); // other letter case: not this field
    // The note counts cut numbers only, so padding 12 and filling the Null in T add nothing.
    EXPECT_EQ(database::upgrade::notes::lines(),
              QStringList{"Maint: 1 register number(s) of more than six digits cut to their last six in R"});
}

// Codes of up to six characters become fourteen; longer ones stay. A menu link keeps its "FC" in front of
// the menu number, which it gives twelve digits.
TEST_F(Conversions, PluNumbersOfUpToSixCharactersArePadded) {
    // Rows 8 and 3 stand on either side of the limit: '123456' gets eight zeros, '1234567' is
    // left. Empty text counts as short and becomes fourteen zeros, Null stays, and '12A' shows
    // that the characters need not be digits.
    run(QStringLiteral("CREATE TABLE C (Seq SMALLINT, CondoPluNum TEXT(14));"
                       "INSERT INTO C VALUES (1, '123');"
                       "INSERT INTO C VALUES (2, '');"
                       "INSERT INTO C VALUES (3, '1234567');"
                       "INSERT INTO C VALUES (4, NULL);"
                       "INSERT INTO C VALUES (5, 'FC0003');"
                       "INSERT INTO C VALUES (6, '12345678901234');"
                       "INSERT INTO C VALUES (7, '12A');"
                       "INSERT INTO C VALUES (8, '123456')"),
        [&] {
            EXPECT_EQ(database::upgrade::AddLeadingZerosToPluNumbers(QStringLiteral("C"),
                                                                     QStringLiteral("CondoPluNum")),
                      0);
        });
    EXPECT_EQ(rows(db, QStringLiteral("SELECT CondoPluNum FROM C ORDER BY Seq")),
              (QStringList{"00000000000123", "00000000000000", "1234567", "<null>", "FC000000000003",
                           "12345678901234", "0000000000012A", "00000000123456"}));
}

// A register number of more than six digits keeps its last six and is noted; a second run finds the
// table there, fails and copies nobody.
TEST_F(Conversions, RegisterTableFromTheOldRegisterList) {
    database::upgrade::notes::reset();
    // Number and phone come from each Registers row, the communication settings from the one
    // Defaults row, which both registers share. The types 370 and 380 fix the order of the check
    // below.
    run(QStringLiteral(
            "CREATE TABLE Registers (regnum LONG, regtype SMALLINT, PhoneNumber TEXT(20), modified YESNO);"
            "INSERT INTO Registers VALUES (12, 370, '555', -1);"
            "INSERT INTO Registers VALUES (1234567, 380, NULL, 0);"
            "CREATE TABLE Defaults (parity TEXT(1), CommsLog YESNO, logowidth TEXT(5), retries TEXT(5), "
            "modemtimeout SMALLINT, PortNumber SMALLINT, baudrate LONG, databits SMALLINT, "
            "stopbits SMALLINT, PathToMYOB TEXT(20), MYOBcr TEXT(5), MYOBdr TEXT(5));"
            "INSERT INTO Defaults VALUES ('o', -1, '30', '2', 20, 1, 38400, 7, 1, NULL, NULL, NULL)"),
        [&] {
            EXPECT_EQ(database::upgrade::dbuAddRegisterParametersTable(db), 0);
            // Both calls share the transaction of run, so the second sees the table the first has
            // made; the checks below find two registers, one MyobParameters row and one note, so
            // nothing was added twice.
            EXPECT_NE(database::upgrade::dbuAddRegisterParametersTable(db), 0);
        });
    // An unknown parity letter gives no parity word: the zero-length text would be refused.
    EXPECT_EQ(rows(db, QStringLiteral(
                           "SELECT RegisterNumber, RegisterParity, RegisterCommsLog, RegisterModemNumber, "
                           "RegisterLocationNumber, RegisterName FROM RegisterParameters ORDER BY RegType")),
              (QStringList{"000012|<null>|Yes|555|0|<null>", "234567|<null>|Yes|<null>|0|<null>"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT COUNT(*) FROM MyobParameters")), QStringList{"1"});
    EXPECT_EQ(database::upgrade::notes::lines(),
              QStringList{"Maint: Register number 1234567 cut to 234567 (a register number has six digits)"});
}

// The old settings are read from the first row of Defaults: without one there is nothing to copy.
TEST_F(Conversions, RegisterTableWantsTheDefaultsRow) {
    run(QStringLiteral("CREATE TABLE Registers (regnum LONG, regtype SMALLINT, PhoneNumber TEXT(20), "
                       "modified YESNO);"
                       "CREATE TABLE Defaults (parity TEXT(1), CommsLog YESNO)"),
        [&] {
            // The failure comes back as the return value, so run still reaches its commit and
            // close.
            EXPECT_EQ(database::upgrade::dbuAddRegisterParametersTable(db),
                      platform::dao::errc::NoCurrentRecord);
        });
}

} // namespace
