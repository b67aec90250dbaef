/*
 * Checks retyping, renumbering, deleting and marking registers by looking at the rows each
 * operation leaves behind. Every test starts in a shared session with register 000012 of type 370
 * and 000013 of type 360, each with one row in five tables. A count of 1 or 0 under the old and
 * the new number therefore tells whether a table's row was moved, cleared or left alone. Deletion
 * goes through a replaceable function, which a test sets to decide the outcome.
 */
#include "db_helpers.h"

#include "database/RegisterOps.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace database;

namespace {

struct RegisterOps : ::testing::Test, SessionFixture {
    void SetUp() override {
        ASSERT_TRUE(OpenTavikDbase(false));
        addRegister(QStringLiteral("000012"), 370);
        addRegister(QStringLiteral("000013"), 360);
        dbWorking.Execute(
            QStringLiteral("INSERT INTO FreeKeyFunction370 (RegType, KeyCode) VALUES (370, 1)"));
    }
    // The deletion function outlives the test object that its lambda captures, so it is emptied
    // here.
    void TearDown() override { setRegisterDeletion({}); }
    int typeIn(const QString& table, const QString& regno) {
        return dbWorking
            .scalar(QStringLiteral("SELECT RegType FROM %1 WHERE RegisterNumber = ?").arg(table), {regno})
            .toInt();
    }
};

} // namespace

// The key function row belongs to a type and has no register number, so it stays at 370 while the
// five register tables go from 370 to 371.
TEST_F(RegisterOps, TypeChangeReachesEveryTableButTheKeyFunctionTables) {
    EXPECT_EQ(ChangeRegTypeInAllTables(dbWorking, QStringLiteral("000012"), 371), 0);
    for (const char* table : {"RegisterParameters", "fds", "allram", "FuncText", "SRVparameter"})
        EXPECT_EQ(typeIn(QString::fromLatin1(table), QStringLiteral("000012")), 371) << table;
    EXPECT_EQ(typeIn(QStringLiteral("fds"), QStringLiteral("000013")), 360);
    EXPECT_EQ(dbWorking.scalar(QStringLiteral("SELECT RegType FROM FreeKeyFunction370")).toInt(), 370);
    EXPECT_EQ(ChangeRegTypeInAllTables(dbWorking, QStringLiteral("999999"), 5),
              0); // no rows: no change, no failure
}

// A register without an IP address loses its directory and RAM image rows; on 370, 390, 890, 5800 and
// 5899 also its SRV parameters and function texts when the user agrees, never on the KV-360 and KV-380.
TEST_F(RegisterOps, RenumberingByTypeClearsWhatTheNewConnectionMakesStale) {
    struct Case {
        const char* what;
        QString regno;
        int type;
        bool includeSrv;
        // funcText is the count expected in SRVparameter too, as both tables are cleared or kept
        // together.
        qint64 fds, funcText; // rows left under the new number
    };
    const Case cases[] = {
        {"370 with SRV and function texts", "000012", 370, true, 0, 0},
        {"370 keeps them when the answer is No", "000014", 370, false, 0, 1},
        {"390 with SRV and function texts", "000015", 390, true, 0, 0},
        {"890 with SRV and function texts", "000016", 890, true, 0, 0},
        {"5800 with SRV and function texts", "000017", 5800, true, 0, 0},
        {"5899 with SRV and function texts", "000018", 5899, true, 0, 0},
        {"360 keeps SRV and function texts", "000013", 360, true, 0, 1},
        {"380 keeps SRV and function texts", "000019", 380, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (rowsOf(QStringLiteral("RegisterParameters"), c.regno) == 0) addRegister(c.regno, c.type);
        // The last two digits differ in every case, so no new number meets one already taken by an
        // earlier case.
        const QString to = QStringLiteral("192.168.0.") + c.regno.right(2);
        EXPECT_EQ(ChangeRegisterNumber(to, c.regno, c.type, false, c.includeSrv), RenumberResult::Renumbered);
        EXPECT_EQ(rowsOf(QStringLiteral("RegisterParameters"), to), 1);
        EXPECT_EQ(rowsOf(QStringLiteral("fds"), to), c.fds);
        EXPECT_EQ(rowsOf(QStringLiteral("allram"), to), 0);
        EXPECT_EQ(rowsOf(QStringLiteral("FuncText"), to), c.funcText);
        EXPECT_EQ(rowsOf(QStringLiteral("SRVparameter"), to), c.funcText);
        EXPECT_EQ(rowsOf(QStringLiteral("RegisterParameters"), c.regno), 0);
    }
}

TEST_F(RegisterOps, RenumberingAnUnlistedTypeChangesNothingAndSaysSo) {
    // Type 371 is refused while the fourth argument is false; the next test passes true with the
    // same type and succeeds.
    EXPECT_EQ(ChangeRegisterNumber(QStringLiteral("000099"), QStringLiteral("000012"), 371, false, true),
              RenumberResult::UnknownType);
    EXPECT_EQ(rowsOf(QStringLiteral("fds"), QStringLiteral("000012")), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("RegisterParameters"), QStringLiteral("000012")), 1);
}

TEST_F(RegisterOps, RenumberOnlyMovesEveryRowAndNormalisesTheOldNumberOnce) {
    // "12" is the same register as its stored form 000012 for the clearing and the renumbering alike.
    EXPECT_EQ(ChangeRegisterNumber(QStringLiteral("000077"), QStringLiteral("12"), 371, true, false),
              RenumberResult::Renumbered);
    // One row in each table under the new number shows that nothing was cleared on this path.
    for (const char* table : {"RegisterParameters", "fds", "allram", "FuncText", "SRVparameter"}) {
        EXPECT_EQ(rowsOf(QString::fromLatin1(table), QStringLiteral("000077")), 1) << table;
        EXPECT_EQ(rowsOf(QString::fromLatin1(table), QStringLiteral("000012")), 0) << table;
    }
}

TEST_F(RegisterOps, AFailedRenumberingLeavesNothingHalfDone) {
    // The new number is taken: the key of RegisterParameters refuses it after fds and allram were cleared.
    EXPECT_EQ(daoErrorOf([] {
                  ChangeRegisterNumber(QStringLiteral("000013"), QStringLiteral("000012"), 370, false, true);
              }),
              platform::dao::errc::DuplicateKey);
    // The rows of fds and allram are back, so the clearing was undone together with the
    // renumbering.
    for (const char* table : {"RegisterParameters", "fds", "allram", "FuncText", "SRVparameter"})
        EXPECT_EQ(rowsOf(QString::fromLatin1(table), QStringLiteral("000012")), 1) << table;
    // A level above 0 would leave later writes inside a transaction that nobody ends.
    EXPECT_EQ(dbWorkspace.transactionLevel(), 0);
}

TEST_F(RegisterOps, DeleteRegisterReportsAndLogsTheOutcome) {
    testsupport::CommsLogFile log;
    // This deletion removes only the fds row; the message and the log entry below depend on its
    // returning true.
    setRegisterDeletion([&](const QString& reg, bool) {
        dbWorking.Execute(QStringLiteral("DELETE FROM fds WHERE RegisterNumber = ?"), {reg});
        return true;
    });
    // The stored type is 370, so the KV-5801 in the log comes from the argument and not from the
    // table.
    DeleteRegister(QStringLiteral("000012"), 5801);
    EXPECT_EQ(prompts.lastMessage(), QStringLiteral("Register 000012 successfully deleted from database."));
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Delete Result"));
    EXPECT_EQ(prompts.messages().last().style, platform::vbInformation);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral(
                                  "Info: Register 000012, a KV-5801, was removed from the database.")});

    // A deletion that fails (and took back what it did, as the deletion does) is reported and not logged.
    setRegisterDeletion([&](const QString&, bool) { return false; });
    DeleteRegister(QStringLiteral("000013"), 360);
    EXPECT_EQ(prompts.lastMessage(), QStringLiteral("There was a problem deleting register 000013."));
    EXPECT_EQ(prompts.messages().last().style, platform::vbCritical);
    EXPECT_EQ(log.messages().size(), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("allram"), QStringLiteral("000013")), 1);
}

TEST_F(RegisterOps, ModifiedMarkReadsNullAsNoAndNeedsTheRegister) {
    dbWorking.Execute(QStringLiteral("UPDATE RegisterParameters SET RegisterModified = NULL"));
    // The short form 12 finds the row stored as 000012, and its NULL reads as false.
    EXPECT_FALSE(IsRegisterModified(QStringLiteral("12")));
    MarkRegisterModified(QStringLiteral("000012"), true);
    EXPECT_TRUE(IsRegisterModified(QStringLiteral("000012")));
    EXPECT_EQ(
        dbWorking
            .scalar(QStringLiteral("SELECT RegisterModified FROM RegisterParameters WHERE RegisterNumber = "
                                   "'000012'"))
            .toInt(),
        platform::dao::Yes);
    EXPECT_FALSE(IsRegisterModified(QStringLiteral("000013")));
    // A number without a row raises an error, unlike a NULL mark, which gives false.
    EXPECT_NE(daoErrorOf([] { IsRegisterModified(QStringLiteral("000404")); }), 0);
}
