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

    void SetUp() override {
        db = dir.file(QStringLiteral("Palquin.mdb"));
        base::databasePath = db;
        platform::dao::Workspace ws;
        ws.CreateDatabase(db).Close();
    }
    void TearDown() override { database::CloseTavikDbase(); }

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
    EXPECT_EQ(rows(db, QStringLiteral("SELECT Name, Code, Note FROM T ORDER BY Code")),
              (QStringList{"Ann|1|short", "<null>|2|"}));
    EXPECT_TRUE(catalogue(db).contains(QStringLiteral("T: Code 4/4, Name 10/255z, Note 10/255z")));
}

TEST_F(Conversions, LongKeyValuesBecomeTextAndTheirIndexesComeBack) {
    run(QStringLiteral("CREATE TABLE DK (KeyValue1 LONG, KeyValue2 TEXT(5), KeyValue3 LONG, Other SMALLINT);"
                       "CREATE UNIQUE INDEX kv1 ON DK (KeyValue1);"
                       "CREATE INDEX both ON DK (Other, keyvalue3);"
                       "INSERT INTO DK VALUES (123, 'x', NULL, 1);"
                       "INSERT INTO DK VALUES (NULL, NULL, 65535, 2)"),
        [&] { database::upgrade::convertKeyValueLongFieldsToText(table(QStringLiteral("DK"))); });
    EXPECT_EQ(schemaOf(db).value(QStringLiteral("DK")),
              (QStringList{"KeyValue2 TEXT 5", "Other SMALLINT", "KeyValue1 TEXT 255 UQ(kv1)",
                           "KeyValue3 TEXT 255"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT KeyValue1, KeyValue3 FROM DK ORDER BY Other")),
              (QStringList{"123|<null>", "<null>|65535"}));
    EXPECT_TRUE(catalogue(db).contains(QStringLiteral("DK index both(Other,KeyValue3)")));
}

TEST_F(Conversions, DeleteIndexRemovesEveryMatchingIndexPrimaryKeysIncluded) {
    run(QStringLiteral("CREATE TABLE P (Code TEXT(14), Code14 TEXT(14), Description TEXT(20), "
                       "CONSTRAINT PrimaryKey PRIMARY KEY (Code));"
                       "CREATE INDEX ByCode ON P (Description, CODE);"
                       "CREATE INDEX Code14 ON P (Code14)"),
        [&] { database::upgrade::DeleteIndex(table(QStringLiteral("P")), QStringLiteral("Code")); });
    EXPECT_EQ(catalogue(db).filter(QStringLiteral(" index ")), QStringList{"P index Code14(Code14)"});
}

TEST_F(Conversions, RegisterNumbersBecomeSixDigitTextAndLongOnesStayWhole) {
    database::upgrade::notes::reset();
    run(QStringLiteral("CREATE TABLE R (RegisterNumber LONG, Val SMALLINT, CONSTRAINT PrimaryKey PRIMARY KEY "
                       "(RegisterNumber, Val));"
                       "CREATE INDEX ByVal ON R (Val);"
                       "INSERT INTO R VALUES (12, 1);"
                       "INSERT INTO R VALUES (1234567, 2);"
                       "CREATE TABLE S (registernumber LONG)"),
        [&] { EXPECT_EQ(database::upgrade::dbuChangeRegisterNumberFieldsToText(db), 0); });
    EXPECT_EQ(rows(db, QStringLiteral("SELECT RegisterNumber FROM R ORDER BY Val")),
              (QStringList{"000012", "1234567"}));
    const QStringList cat = catalogue(db);
    EXPECT_TRUE(cat.contains(QStringLiteral("R index PrimaryKey(RegisterNumber,Val) primary unique")));
    EXPECT_TRUE(cat.contains(QStringLiteral("R index ByVal(Val)")));
    EXPECT_TRUE(cat.contains(QStringLiteral("S: registernumber 4/4"))); // other letter case: not this field
    EXPECT_EQ(database::upgrade::notes::lines().size(), 1);
}

TEST_F(Conversions, PluNumbersShorterThanFourteenDigitsArePadded) {
    run(QStringLiteral("CREATE TABLE C (Seq SMALLINT, CondoPluNum TEXT(14));"
                       "INSERT INTO C VALUES (1, '123');"
                       "INSERT INTO C VALUES (2, '');"
                       "INSERT INTO C VALUES (3, '1234567');"
                       "INSERT INTO C VALUES (4, NULL);"
                       "INSERT INTO C VALUES (5, 'FC0003');"
                       "INSERT INTO C VALUES (6, '12345678901234')"),
        [&] {
            EXPECT_EQ(database::upgrade::AddLeadingZerosToPluNumbers(QStringLiteral("C"),
                                                                     QStringLiteral("CondoPluNum")),
                      0);
        });
    EXPECT_EQ(rows(db, QStringLiteral("SELECT CondoPluNum FROM C ORDER BY Seq")),
              (QStringList{"00000000000123", "00000000000000", "00000001234567", "<null>", "FC000000000003",
                           "12345678901234"}));
}

TEST_F(Conversions, RegisterTableFromAnUnknownParityKeepsNoParityWord) {
    run(QStringLiteral(
            "CREATE TABLE Registers (regnum LONG, regtype SMALLINT, PhoneNumber TEXT(20), modified YESNO);"
            "INSERT INTO Registers VALUES (12, 370, '555', -1);"
            "CREATE TABLE Defaults (parity TEXT(1), CommsLog YESNO, logowidth TEXT(5), retries TEXT(5), "
            "modemtimeout SMALLINT, PortNumber SMALLINT, baudrate LONG, databits SMALLINT, "
            "stopbits SMALLINT, PathToMYOB TEXT(20), MYOBcr TEXT(5), MYOBdr TEXT(5));"
            "INSERT INTO Defaults VALUES ('o', -1, '30', '2', 20, 1, 38400, 7, 1, NULL, NULL, NULL)"),
        [&] {
            EXPECT_EQ(database::upgrade::dbuAddRegisterParametersTable(db), 0);
            EXPECT_EQ(database::upgrade::dbuAddRegisterParametersTable(db),
                      0); // a second run adds nobody twice
        });
    EXPECT_EQ(rows(db, QStringLiteral(
                           "SELECT RegisterNumber, RegisterParity, RegisterCommsLog, RegisterModemNumber, "
                           "RegisterLocationNumber, RegisterName FROM RegisterParameters")),
              QStringList{"000012|<null>|Yes|555|0|<null>"});
    EXPECT_EQ(rows(db, QStringLiteral("SELECT COUNT(*) FROM MyobParameters")), QStringList{"1"});
}

} // namespace
