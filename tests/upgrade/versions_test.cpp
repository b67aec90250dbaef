/*
 * Runs the upgrade ladder on a small version-0 database and checks what single versions do to the
 * data. A typical case halts the ladder with stopAt, puts in rows with exec, lets finish run the
 * rest and reads the outcome with query or schemaOf. Since finish goes on to the current version,
 * expected values are those left after the later versions too. Cases about failures set a second
 * checkpoint or damage the database first. Paths, the fault hook and the end-of-program state
 * belong to the process, so each test sets them up again.
 */
#include "upgrade_helpers.h"

#include "base/ProgramNames.h"
#include "common/support/TestSupport.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "database/upgrade/UpdateDatabaseVersion.h"
#include "database/upgrade/UpgradeSupport.h"
#include "database/upgrade/UpgradeTables.h"
#include "platform/EndProgram.h"
#include "platform/ScriptedPrompter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace upgradetest;

namespace {

// Databases stopped at a version (the ladder ended at its start), given rows, then upgraded the rest of the
// way.
class Versions : public ::testing::Test {
protected:
    testsupport::WorkDir dir;
    platform::ScriptedPrompter prompter;
    // Holds a pointer to prompter, so it has to be declared after it: members are destroyed in
    // reverse order, and the pointer stays valid for as long as this object lives.
    platform::ScopedPrompter scoped{&prompter};
    QString db;

    // The paths come first because makeReference takes its target from base::updatesDatabase. Each
    // test starts with a new version-0 file and a handler that does nothing, so that an ended
    // upgrade reaches the test as an exception.
    void SetUp() override {
        base::programShortName = QStringLiteral("Palquin");
        base::versionText = QStringLiteral("2.01");
        db = dir.file(QStringLiteral("Palquin.mdb"));
        base::databasePath = db;
        base::updatesDatabase = dir.file(QStringLiteral("dbUpdates.mdb"));
        makeReference(base::updatesDatabase);
        makeVersion0(db);
        platform::EndProgram::reset();
        platform::EndProgram::setHandler([](int) {});
        database::WantToCommsLog = false;
    }
    // Clears the hook even if a test left early through a failed ASSERT; otherwise the fault would
    // fire in the next test's upgrade.
    void TearDown() override {
        database::upgrade::setFaultHook({});
        database::CloseTavikDbase();
        platform::EndProgram::reset();
    }

    // Sets a fault at the checkpoint that opens version v, so the versions below it are complete
    // and v itself has changed nothing yet. stopAt(3) fails at "db3" and leaves a database of
    // version 3. Afterwards the hook, the end state and the messages are cleared, because finish
    // expects an empty prompter.
    void stopAt(int v) {
        failAtCheckpoint(QStringLiteral("db%1").arg(v), QStringLiteral("stop"));
        EXPECT_THROW(database::upgrade::updateDatabaseVersion(db), platform::ProgramEnded);
        ASSERT_EQ(version(db), v);
        database::upgrade::setFaultHook({});
        platform::EndProgram::reset();
        prompter.clear();
    }
    // Opens and closes the database around the one statement, so the test holds no connection of
    // its own when the upgrade runs.
    void exec(const QString& sql, const QVariantList& params = {}) {
        platform::dao::Workspace ws;
        platform::dao::Database d = ws.OpenDatabase(db);
        d.Execute(sql, params);
        d.Close();
    }
    // An upgrade counts as good only if it showed no message at all and reached the current
    // version. A test that provoked a failure must therefore clear the prompter before calling
    // this.
    void finish() {
        database::upgrade::updateDatabaseVersion(db);
        ASSERT_TRUE(prompter.messages().isEmpty()) << prompter.lastMessage().toStdString();
        ASSERT_EQ(version(db), database::upgrade::kCurrentVersion);
    }
    QStringList query(const QString& sql) const { return rows(db, sql); }
};

TEST_F(Versions, Version3SplitsTheStatusBits) {
    stopAt(3);
    // With the fixture's departments gone, the result holds exactly the two rows below: one with
    // bits set and one with Nulls.
    exec(QStringLiteral("DELETE FROM tblDepartments"));
    exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum, Program, TareTable) VALUES (1, 165, 90)"));
    exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum, Program, TareTable) VALUES (2, NULL, NULL)"));
    finish();
    // Tare 90 is 0x5A: the low four bits give 10, bit 4 gives 1 and the top two bits give 1. The
    // last two columns split 165 into bit 0 and the remaining bits, as 165 = 2 * 82 + 1. Nulls
    // become 0, and Halo is 17 in both rows, so it does not depend on the old values.
    EXPECT_EQ(query(QStringLiteral("SELECT ProgramItemVP, ProgramPrintOnClerkReport, ProgramSICS, Program3, "
                                   "ProgramReceiptType, ProgramAmountEntry, Halo, TareTableTareNo, "
                                   "TareTableScaleEntry, TareTable6to7, PS2PrintOnReceipt, PS21to7 "
                                   "FROM tblDepartments ORDER BY DeptNum")),
              (QStringList{"1|0|2|0|1|1|17|10|1|1|1|82", "0|0|0|0|0|0|17|0|0|0|0|0"}));
    // Product 42 of the fixture: program 0xB6, tare 9, hourly groups 10203.
    EXPECT_EQ(
        query(QStringLiteral("SELECT ProgramPrintOnClerkReport, ProgramPriceShift, Program3to4, "
                             "ProgramNonAccessedRecord, ProgramAmountEntry, HourlyGroup1, HourlyGroup2, "
                             "HourlyGroup3, TareTableTareNo FROM tblPluRetail WHERE Code = '42'")),
        QStringList{"1|3|2|1|2|1|2|3|9"});
    EXPECT_EQ(query(QStringLiteral("SELECT HourlyGroup1, HourlyGroup2, HourlyGroup3 FROM tblPluRetail "
                                   "WHERE Code IS NULL")),
              QStringList{"18|19|20"});
    // The space after "Program" makes the filter match the old field alone; names such as
    // ProgramPriceShift go on with another letter.
    EXPECT_TRUE(
        schemaOf(db).value(QStringLiteral("tblPluRetail")).filter(QStringLiteral("Program ")).isEmpty());
}

// The hourly groups are the pairs of the old number's last six characters, read as hex: whole numbers
// of any size, and the values whose text holds a character that is no hex digit.
TEST_F(Versions, Version3HourlyGroupsFromEveryKindOfStoredNumber) {
    stopAt(3);
    exec(QStringLiteral("DELETE FROM tblPluRetail"));
    // The codes are single digits, so sorting them as text keeps the order of this list in the
    // result.
    const QList<QPair<QString, QVariant>> products = {{"1", 10203},      {"2", 0},     {"3", 999999},
                                                      {"4", 1234567},    {"5", -5},    {"6", 12.5},
                                                      {"7", QVariant()}, {"8", 100000}};
    for (const auto& [code, hourly] : products)
        exec(QStringLiteral("INSERT INTO tblPluRetail (Code, HourlyGroupNo) VALUES (?, ?)"), {code, hourly});
    finish();
    // Shorter numbers are filled with zeros on the left: 10203 becomes 010203 and gives 1, 2, 3.
    // Of 1234567 only 234567 counts, giving 0x23, 0x45 and 0x67, or 35, 69 and 103. A pair that is
    // no hex number gives -1: 12.5 becomes 0012.5, with the pairs 00, 12 and ".5", hence 0, 18,
    // -1. Null counts as 0.
    EXPECT_EQ(
        query(QStringLiteral("SELECT HourlyGroup1, HourlyGroup2, HourlyGroup3 FROM tblPluRetail "
                             "ORDER BY Code")),
        (QStringList{"1|2|3", "0|0|0", "153|153|153", "35|69|103", "0|0|-1", "0|18|-1", "0|0|0", "16|0|0"}));
}

// A table a version makes without looking whether it exists, a key-group field already there, or an old
// product column that is gone: the version fails with its code and stays to be run again.
TEST_F(Versions, WhatAVersionMakesMustNotBeThereAlready) {
    // Each case names the version to stop at, the statement that gets in that version's way, and
    // the checkpoint code the error message must end with.
    struct Case {
        int version;
        const char* setup;
        const char* code;
    };
    const Case cases[] = {
        {2, "CREATE TABLE FreeKeyFunction380 (RegType SMALLINT, KeyFunction TEXT(30), KeyValue LONG)",
         "db2-AFKF380"},
        {3, "ALTER TABLE tblPluRetail DROP COLUMN TareTable", "db3"},
        {5, "CREATE TABLE tblAutoKey (RegisterNumber TEXT(6))", "db5"},
        {6, "CREATE TABLE SKGs (SKG LONG)", "db6"},
        {6, "ALTER TABLE FreeKeyFunction370 ADD COLUMN SKG LONG", "db6"},
        {8, "CREATE TABLE ModemConfig (ModemConfigPreamble SMALLINT)", "db8"},
        {21, "CREATE TABLE SKG130 (SKG LONG)", "db21-ASKG130"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        stopAt(c.version);
        exec(QString::fromLatin1(c.setup));
        EXPECT_THROW(database::upgrade::updateDatabaseVersion(db), platform::ProgramEnded);
        // The brackets are part of the comparison, so a case expecting "db6" does not accept a
        // longer code that begins the same way.
        EXPECT_TRUE(prompter.lastMessage().endsWith(QStringLiteral("- [%1]").arg(QLatin1String(c.code))))
            << prompter.lastMessage().toStdString();
        // The number must not have moved, as it decides where the next run starts.
        EXPECT_EQ(version(db), c.version);
        platform::EndProgram::reset();
        prompter.clear();
        // The session is closed before the file is removed and made again, so the next case starts
        // from version 0 and not from the damaged database.
        database::CloseTavikDbase();
        ASSERT_TRUE(QFile::remove(db));
        makeVersion0(db);
    }
}

// A failure late in version 1 takes the register table back with the rest of the version, so the next
// run can make it again and go on.
TEST_F(Versions, Version1FailingLateKeepsNoRegisterTable) {
    stopAt(1);
    // The first stop was at the start of version 1; this checkpoint lies inside it, after the
    // register table has been made.
    failAtCheckpoint(QStringLiteral("db1-CRNFTT"), QStringLiteral("stop"));
    EXPECT_THROW(database::upgrade::updateDatabaseVersion(db), platform::ProgramEnded);
    EXPECT_EQ(version(db), 1);
    EXPECT_FALSE(schemaOf(db).contains(QStringLiteral("RegisterParameters")));
    database::upgrade::setFaultHook({});
    platform::EndProgram::reset();
    prompter.clear();
    finish();
    // The fixture also has two rows in Registers, so a table left over or filled twice would show
    // in this count.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM RegisterParameters")), QStringList{"2"});
}

// Version 7 commits the TCP/IP table its first step makes; a failure after that takes back only the
// rest of the version, and the next run goes on from there.
TEST_F(Versions, Version7KeepsItsFirstTableWhenALaterStepFails) {
    stopAt(7);
    // With the table gone, the first step of version 7 has to make it, which is the part the test
    // wants to see committed.
    exec(QStringLiteral("DROP TABLE tblTcpConfig"));
    failAtCheckpoint(QStringLiteral("db7-ATCPGSP"), QStringLiteral("stop"));
    EXPECT_THROW(database::upgrade::updateDatabaseVersion(db), platform::ProgramEnded);
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("Error updating current Palquin database.  [stop] - [db7-ATCPGSP]"));
    EXPECT_EQ(version(db), 7);
    const QStringList tcp = schemaOf(db).value(QStringLiteral("tblTcpConfig"));
    // This has to be an ASSERT: a missing table also gives an empty list, and the check for
    // GamingServerPort below would then pass without proving anything.
    ASSERT_FALSE(tcp.isEmpty());
    EXPECT_TRUE(tcp.filter(QStringLiteral("GamingServerPort")).isEmpty());
    database::upgrade::setFaultHook({});
    platform::EndProgram::reset();
    prompter.clear();
    finish();
    // The second run finds the table already there and still adds the field that the failed run
    // did not keep.
    EXPECT_FALSE(schemaOf(db)
                     .value(QStringLiteral("tblTcpConfig"))
                     .filter(QStringLiteral("GamingServerPort"))
                     .isEmpty());
}

TEST_F(Versions, Version11TakesTheMemberPriceLevelFromBitZero) {
    stopAt(11);
    for (const auto& [reg, config] :
         QList<QPair<QString, QVariant>>{{"000001", 5}, {"000002", 4}, {"000003", 0}, {"000004", QVariant()}})
        exec(QStringLiteral("INSERT INTO tblTcpConfig (RegisterNumber, GamingConfig) VALUES (?, ?)"),
             {reg, config});
    finish();
    // 5 is binary 101, so bit 0 is set and the level is 1. 4 is binary 100: not zero, but bit 0 is
    // clear, so the level is 0, as it is for 0 and Null.
    EXPECT_EQ(
        query(QStringLiteral("SELECT GamingMemberPriceLevel FROM tblTcpConfig ORDER BY RegisterNumber")),
        (QStringList{"1", "0", "0", "0"}));
    EXPECT_TRUE(
        schemaOf(db).value(QStringLiteral("tblTcpConfig")).filter(QStringLiteral("GamingConfig")).isEmpty());
}

TEST_F(Versions, Version12GivesEachRegisterItsOwnCodeLength) {
    stopAt(12);
    exec(QStringLiteral("DELETE FROM DirectKey"));
    exec(QStringLiteral("DELETE FROM fds"));
    // Register 000009 is left out here but gets a direct key below, so it is the one without a
    // label size.
    for (const auto& [reg, label] : QList<QPair<QString, int>>{{"000003", 3}, {"000007", 7}, {"000008", 8}})
        exec(QStringLiteral("INSERT INTO fds (RegisterNumber, FileNumber, LabelSize) VALUES (?, 17, ?)"),
             {reg, label});
    for (const QString reg : {"000003", "000007", "000008", "000009"})
        exec(
            QStringLiteral("INSERT INTO DirectKey (RegisterNumber, KeyNumber, KeyType1, KeyValue1, KeyType2, "
                           "KeyValue2, KeyType3, KeyValue3) VALUES (?, 1, 2, '123', 0, '0', 1, '5')"),
            {reg});
    // Key type 7 on one level shows that a type without a code leaves just that level Null, while
    // the other two are still filled.
    exec(QStringLiteral("UPDATE DirectKey SET KeyType3 = 7 WHERE RegisterNumber = '000007'"));
    database::WantToCommsLog = false;
    finish();
    // Type 2 gives the padded number, type 0 a code starting with FF and type 1 one starting with
    // FE that ends in the value. Two characters go to each unit of label size: size 3 makes
    // FF0000, size 7 makes 14 characters and size 8 makes 16. The plain number stays at 14 digits
    // for size 8.
    EXPECT_EQ(query(QStringLiteral("SELECT RegisterNumber, CodeLevel1, CodeLevel2, CodeLevel3 FROM DirectKey "
                                   "ORDER BY RegisterNumber")),
              (QStringList{"000003|000123|FF0000|FE0005", "000007|00000000000123|FF000000000000|<null>",
                           "000008|00000000000123|FF00000000000000|FE00000000000005",
                           "000009|<null>|<null>|<null>"}));
    // The note about the skipped register is expected in the log although WantToCommsLog is off.
    EXPECT_TRUE(
        QString::fromLatin1(dir.read(QStringLiteral("PalquinLog.Txt")))
            .contains(QStringLiteral("Maint: Direct keys of register 000009 left without level codes")));
    EXPECT_TRUE(schemaOf(db).value(QStringLiteral("DirectKey")).filter(QStringLiteral("KeyType")).isEmpty());
}

// Only one entry for file 17 with a label size gives a register's keys their codes; a register whose
// number is written in other letters is the same register.
TEST_F(Versions, Version12WantsOneUsablePluFileEntryOfTheRegister) {
    stopAt(12);
    exec(QStringLiteral("DELETE FROM DirectKey"));
    exec(QStringLiteral("DELETE FROM fds"));
    // Register 000011 has two entries that disagree, 000012 has one without a size, and A00013
    // differs from its direct key only in the case of the letter.
    const QList<QPair<QString, QVariant>> entries = {
        {"000011", 3}, {"000011", 4}, {"000012", QVariant()}, {"A00013", 3}};
    for (const auto& [reg, label] : entries)
        exec(QStringLiteral("INSERT INTO fds (RegisterNumber, FileNumber, LabelSize) VALUES (?, 17, ?)"),
             {reg, label});
    // This entry has a size but belongs to file 18, so it must not stand in for the missing size
    // of file 17.
    exec(QStringLiteral("INSERT INTO fds (RegisterNumber, FileNumber, LabelSize) VALUES ('000012', 18, 5)"));
    for (const QString reg : {"000011", "000012", "a00013"})
        exec(QStringLiteral("INSERT INTO DirectKey (RegisterNumber, KeyNumber, KeyType1, KeyValue1) "
                            "VALUES (?, 1, 2, '123')"),
             {reg});
    finish();
    // Only the last register ends up with a code: size 3 turns 123 into 000123. The key keeps its
    // own spelling, a00013.
    EXPECT_EQ(
        query(QStringLiteral("SELECT RegisterNumber, CodeLevel1 FROM DirectKey ORDER BY RegisterNumber")),
        (QStringList{"000011|<null>", "000012|<null>", "a00013|000123"}));
}

TEST_F(Versions, Version30MergesTheHttpTypesIntoTheirBaseTypes) {
    stopAt(30);
    exec(QStringLiteral("DELETE FROM DirectKey"));
    // 362 and 382 are the types to be merged; 370 is there to show that other types stay as they
    // are.
    for (const auto& [reg, type] :
         QList<QPair<QString, int>>{{"000001", 362}, {"000002", 382}, {"000003", 370}}) {
        exec(QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType) VALUES (?, ?)"),
             {reg, type});
        exec(QStringLiteral("INSERT INTO DirectKey (RegisterNumber, RegType, KeyNumber) VALUES (?, ?, 1)"),
             {reg, type});
    }
    exec(QStringLiteral(
        "INSERT INTO FreeKeyFunction380 (RegType, KeyFunction, KeyValue) VALUES (382, 'X', 1)"));
    finish();
    // The fixture's own registers are still in this table, so the condition limits the result to
    // the three inserted above. The comparison is on text, which works because the numbers have
    // leading zeros.
    EXPECT_EQ(
        query(QStringLiteral("SELECT RegisterNumber, RegType FROM RegisterParameters WHERE RegisterNumber < "
                             "'000004' ORDER BY RegisterNumber")),
        (QStringList{"000001|360", "000002|380", "000003|370"}));
    EXPECT_EQ(query(QStringLiteral("SELECT RegType FROM DirectKey ORDER BY RegisterNumber")),
              (QStringList{"360", "380", "370"}));
    // The key-function row keeps 382: the merge changes the registers and their direct keys but
    // not the rows of this table.
    EXPECT_EQ(query(QStringLiteral("SELECT RegType FROM FreeKeyFunction380 WHERE KeyValue = 1")),
              QStringList{"382"});
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM tblRegisterTypes WHERE RegisterCode IN (362, 382)")),
              QStringList{"0"});
}

TEST_F(Versions, Version33ClearsEmptyModemNumbers) {
    stopAt(33);
    // Removes the fixture's registers, so the result below consists of these three rows alone.
    exec(QStringLiteral("DELETE FROM RegisterParameters"));
    for (const auto& [reg, modem] : QList<QPair<QString, QVariant>>{
             {"000001", QString("")}, {"000002", QVariant()}, {"000003", QString("555")}})
        exec(QStringLiteral(
                 "INSERT INTO RegisterParameters (RegisterNumber, RegisterModemNumber) VALUES (?, ?)"),
             {reg, modem});
    finish();
    // The 555 has to survive, which shows that the version does not simply clear the whole column.
    EXPECT_EQ(
        query(QStringLiteral("SELECT RegisterModemNumber FROM RegisterParameters ORDER BY RegisterNumber")),
        (QStringList{"<null>", "<null>", "555"}));
}

TEST_F(Versions, Version37CarriesTheLocationsOver) {
    stopAt(37);
    exec(QStringLiteral(
        "INSERT INTO tblLocationMaintenance (LocationNumber, LocationName) VALUES (4, 'Bar')"));
    finish();
    // The query has no condition, so it also shows that the new table holds nothing besides the
    // location carried over.
    EXPECT_EQ(query(QStringLiteral("SELECT LocNum, LocDesc FROM LocationMaster")), QStringList{"4|Bar"});
}

TEST_F(Versions, CurrentDatabaseGetsOnlyTheCleanUp) {
    finish();
    // Three changes to a finished database tell the cases apart: a leftover old table that the
    // clean-up removes, a register type that version 30 would delete, and a missing query that
    // only a rebuild would bring back.
    exec(QStringLiteral("CREATE TABLE Registers (regnum LONG)"));
    exec(QStringLiteral("INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (362, 'Kept')"));
    {
        platform::dao::Workspace ws;
        platform::dao::Database d = ws.OpenDatabase(db);
        d.DeleteQueryDef(QStringLiteral("qryMenuPlus14"));
        d.Close();
    }
    const QStringList before = catalogue(db);
    finish();
    QStringList expected = before;
    // This is the catalogue line of the table created above: one LONG field, type 4 and size 4.
    // Taking it out of the earlier catalogue leaves what a run with nothing to upgrade must give.
    expected.removeAll(QStringLiteral("Registers: regnum 4/4"));
    EXPECT_EQ(catalogue(db), expected);
    EXPECT_EQ(query(QStringLiteral("SELECT registerType FROM tblRegisterTypes WHERE RegisterCode = 362")),
              QStringList{"Kept"}); // no step ran again
    {
        platform::dao::Workspace ws;
        platform::dao::Database d = ws.OpenDatabase(db);
        EXPECT_FALSE(database::upgrade::findQueryDef(d, QStringLiteral("qryMenuPlus14"))); // nor a rebuild
        d.Close();
    }
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Compacted.mdb"))));
}

} // namespace
