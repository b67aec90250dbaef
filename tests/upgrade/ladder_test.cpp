/*
 * Takes version-0 databases up the upgrade ladder and checks the data, the structure, the log and
 * the messages to the user. SetUp prepares a directory with the reference database, each test
 * makes its own database with makeVersion0, and then either runVersionZeroStep runs the first step
 * alone or updateDatabaseVersion runs the whole ladder. Results are read back through query,
 * catalogue and version. A failing ladder shows a message and ends the program, which arrives here
 * as ProgramEnded. The fault hook, the log switch and the end-of-program state outlive a test, so
 * the fixture resets them.
 */
#include "upgrade_helpers.h"

#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "common/support/TestSupport.h"
#include "database/CommsLog.h"
#include "database/Counts.h"
#include "database/Session.h"
#include "database/upgrade/UpdateDatabaseVersion.h"
#include "database/upgrade/UpdateToV1.h"
#include "database/upgrade/UpgradeSupport.h"
#include "database/upgrade/UpgradeTables.h"
#include "linkutil/TlMiscFds.h"
#include "platform/EndProgram.h"
#include "platform/ScriptedPrompter.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace upgradetest;

namespace {

class Ladder : public ::testing::Test {
protected:
    testsupport::WorkDir dir;
    platform::ScriptedPrompter prompter;
    // Declared after prompter because it takes its address; members are destroyed in reverse
    // order, so this one goes first.
    platform::ScopedPrompter scoped{&prompter};
    QString db;

    void SetUp() override {
        base::programShortName = QStringLiteral("Palquin");
        base::programDisplayName = QStringLiteral("Palquin");
        base::versionText = QStringLiteral("2.01 [build 0007]");
        db = dir.file(QStringLiteral("Palquin.mdb"));
        base::databasePath = db;
        base::updatesDatabase = dir.file(QStringLiteral("dbUpdates.mdb"));
        makeReference(base::updatesDatabase);
        platform::EndProgram::reset();
        // The handler does nothing, so ending the program leaves the test process running and the
        // tests can catch ProgramEnded.
        platform::EndProgram::setHandler([](int) {});
        database::upgrade::setFaultHook({});
        database::WantToCommsLog = false;
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& m : prompter.messages())
                ADD_FAILURE() << "asked: " << m.prompt.toStdString();
        // A step that failed may have left its transaction open, so it is rolled back before the
        // database is closed. The error that Rollback throws when there is nothing to roll back is
        // no failure of the test and is dropped.
        try {
            database::upgrade::workspace().Rollback();
        } catch (const base::RuntimeError&) {
        }
        database::upgrade::closeWorking();
        database::upgrade::setFaultHook({});
        platform::EndProgram::reset();
    }

    // The version-0 step alone, in a transaction of its own, as the ladder runs it.
    void runVersionZeroStep() {
        ASSERT_TRUE(database::upgrade::openWorking(true));
        database::upgrade::workspace().BeginTrans();
        database::upgrade::UpdateDatabaseStructureToV1();
        database::upgrade::workspace().CommitTrans();
    }
    QString log() const { return QString::fromLatin1(dir.read(QStringLiteral("PalquinLog.Txt"))); }
    QStringList query(const QString& sql) const { return rows(db, sql); }
};

// The order is the order in which the step logs its changes, for the test below compares the log
// line for line; a change added to the step needs its line at the same place here.
const char* const kVersionZeroMessages[] = {
    "Maint: Removed RT892",
    "Maint: Updated Table Structure (FDS58)",
    "Maint: Updated Table Structure (DEPT58)",
    "Maint: Updated Table Structure (PLU58)",
    "Maint: Updated Table Structure (PLUUC)",
    "Maint: Updated Table Structure (REGT)",
    "Maint: Updated Table Structure (REGKC)",
    "Maint: Updated Table Structure (FKI871)",
    "Maint: Updated Table Structure (REGPN)",
    "Maint: Updated Table Structure (DEFES)",
    "Maint: Updated Table Structure (DEFDT)",
    "Maint: Updated Table Structure (DEFMT)",
    "Maint: Updated Table Structure (DEFPTM)",
    "Maint: Updated Table Structure (DEFMCR)",
    "Maint: Updated Table Structure (DEFMDR)",
    "Maint: Added Table (MI)",
    "Maint: Added Table (MST)",
    "Maint: Added Table (MSP)",
    "Maint: Added TavikSmart KV-5800",
    "Maint: Added Tavik MC-B160",
    "Maint: Added Table (F1)",
    "Maint: Added Table (DK58)",
    "Maint: Added Table (FK58)",
    "Maint: Added Table (KA58)",
    "Maint: Added Table (KN58)",
    "Maint: Added Table (KC58)",
    "Maint: Added Table (KS58)",
    "Maint: Added Tables (CT)",
    "Maint: Added Table (PMP)",
    "Maint: Added Table (PT)",
    "Maint: Updated Table Structure (PLUP37)",
    "Maint: Updated Table Structure (PLUPS14)",
    "Maint: Added Tavik MC-B890",
    "Maint: Updated Table Structure (DK89)",
    "Maint: Added Table (FKF890)",
    "Maint: Added Table (FKF872)",
    "Maint: Added Table (SRV)",
    "Maint: Removed CLK# (FKF260)",
    "Maint: Removed AUTO6-10 (FKF260)",
    "Maint: Added Breckmoor Scanning MC-B870",
    "Maint: Added Tavik MC-B350",
    "Maint: Added TavikSmart MC-B890",
    "Maint: Added Tavik MC-B240S",
    "Maint: Added Tavik MC-B250S",
    "Maint: Updated Product Table Structure (LD/PQ)",
    "Maint: Added Table (FKF350)",
    "Maint: Added Table (FKF244)",
};

TEST_F(Ladder, VersionZeroStepMakesEveryChangeAndLogsTheBlock) {
    makeVersion0(db);
    database::WantToCommsLog = true;
    runVersionZeroStep();

    // The maintenance block, line for line.
    QStringList expected{QString(), QString(20, QLatin1Char('-')) + QStringLiteral("Ver:2.01 [build 0007]"),
                         QStringLiteral("DATE"), QString()};
    for (const char* m : kVersionZeroMessages)
        expected << QString::fromLatin1(m);
    // The block closes with an empty line: the text ends in two line ends, and the split gives an
    // empty string for each.
    expected << QString() << QString();
    QStringList lines = log().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), expected.size()) << log().toStdString();
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^Date:     \\d\\d/\\d\\d/\\d{4}    Time:    \\d\\d:\\d\\d:\\d\\d$"))
                    .match(lines[2])
                    .hasMatch())
        << lines[2].toStdString();
    // The time differs from run to run, so its line is checked by pattern above and then replaced
    // by the word used in expected, which lets one comparison cover the whole block.
    lines[2] = QStringLiteral("DATE");
    EXPECT_EQ(lines, expected);

    // Key values as text, Null kept, the index over them gone.
    EXPECT_EQ(query(QStringLiteral("SELECT KeyValue1 FROM DirectKey ORDER BY KeyNumber, RegisterNumber")),
              (QStringList{"77", "123", "<null>"}));
    const QStringList cat = catalogue(db);
    EXPECT_TRUE(cat.filter(QStringLiteral("DirectKey index")).isEmpty());
    // The product indexes are exactly the three the step makes.
    QStringList pluIndexes = cat.filter(QStringLiteral("tblPluRetail index"));
    EXPECT_EQ(pluIndexes,
              (QStringList{"tblPluRetail index Barcode(Barcode)", "tblPluRetail index Code(Code) unique",
                           "tblPluRetail index Code14(Code14) unique"}));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM FDS160")), QStringList{"9"});
    EXPECT_EQ(query(QStringLiteral("SELECT NumRecords, LabelSize, F1Size, F4Size, F9Size FROM FDS160 WHERE "
                                   "FileNumber = 17")),
              QStringList{"500|2|2|16|0"});
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM KeyColours5800")), QStringList{"16"});
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT KeyColour, KeyColourValueHex FROM KeyColours5800 WHERE KeyColourOrder = 16")),
              QStringList{"BLACK|&H0"});
    // The database starts with two rows of this type and one run removes one, so one is left; a
    // second run takes the other, as the next test shows.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM tblRegisterTypes WHERE RegisterCode = 892")),
              QStringList{"1"});
    EXPECT_EQ(query(QStringLiteral("SELECT KeyValue FROM FreeKeyFunction260 ORDER BY KeyValue")),
              QStringList{"256"});
    EXPECT_EQ(query(QStringLiteral("SELECT KeyFunction FROM FreeKeyFunction870")),
              QStringList{"OLD INHIBIT"});
    EXPECT_EQ(query(QStringLiteral("SELECT KeyFunction FROM FreeKeyFunction890 ORDER BY KeyValue")),
              (QStringList{"CASH 890", "CREDIT 9"}));
    // Code 42 is padded to fourteen characters, and a product without a code gets fourteen zeros,
    // not Null.
    EXPECT_EQ(query(QStringLiteral("SELECT PluString FROM tblPluRetail ORDER BY Description")),
              (QStringList{"00000000000042", "00000000000000"}));
    // The number of matches is used as a truth value, so this passes only when the table is not
    // there.
    EXPECT_FALSE(cat.filter(QRegularExpression(QStringLiteral("^CondimentHeader:"))).size());
}

// The table names with their field names in sorted order: a second run re-creates the text fields
// (so they move to the end of their tables) but adds nothing.
QStringList structure(const QString& path) {
    QStringList out;
    for (QString line : catalogue(path)) {
        // A table line such as "T: Code 4/4, Name 10/255z" becomes "T: Code,Name"; index lines
        // have no colon followed by a space and are kept whole. Types and sizes fall away, so
        // comparing two results does not notice a changed length.
        const int colon = line.indexOf(QStringLiteral(": "));
        if (colon < 0) {
            out << line;
            continue;
        }
        QStringList names;
        for (const QString& f : line.mid(colon + 2).split(QStringLiteral(", ")))
            names << f.section(QLatin1Char(' '), 0, 0);
        names.sort();
        out << line.left(colon) + QStringLiteral(": ") + names.join(QLatin1Char(','));
    }
    return out;
}

TEST_F(Ladder, VersionZeroStepRunAgainAddsNothing) {
    makeVersion0(db);
    runVersionZeroStep();
    const QStringList before = structure(db);
    // Switched on only now, so the log holds the second run alone.
    database::WantToCommsLog = true;
    runVersionZeroStep();
    EXPECT_EQ(structure(db), before);
    // Only the second of the two old MC-B892 rows is left to remove.
    EXPECT_EQ(log().split(QStringLiteral("\r\n")).filter(QStringLiteral("Maint:")),
              QStringList{"Maint: Removed RT892"});
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM tblRegisterTypes WHERE RegisterCode = 892")),
              QStringList{"0"});
}

TEST_F(Ladder, VersionZeroDatabaseReachesCurrentAndStaysThere) {
    makeVersion0(db);
    database::upgrade::updateDatabaseVersion(db);
    EXPECT_EQ(version(db), database::upgrade::kCurrentVersion);
    const QStringList cat = catalogue(db);
    // The caret and the colon pin the whole table name, so "Registers:" is not found inside a
    // longer name. MyobParameters, a table that dbuAddRegisterParametersTable makes, is not left
    // at the end either.
    for (const char* gone :
         {"Registers:", "Defaults:", "MYOBInvoice:", "MyobParameters:", "tblLocationMaintenance:"})
        EXPECT_TRUE(cat.filter(QRegularExpression(QStringLiteral("^") + QString::fromLatin1(gone))).isEmpty())
            << gone;
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT RegisterNumber, RegisterParity, RegisterCommsLog, RegType, RegisterModified "
                  "FROM RegisterParameters ORDER BY RegisterNumber")),
              (QStringList{"000007|Even|No|360|0", "000012|Even|No|370|-1"}));
    EXPECT_TRUE(cat.filter(QStringLiteral("fds index")).isEmpty()); // the index over NumRecords went

    database::WantToCommsLog = true;
    database::upgrade::updateDatabaseVersion(db);
    // The raw catalogue is compared here, field order included, so even a text field rebuilt at
    // the end of its table would show. A database that is current must come through unchanged.
    EXPECT_EQ(catalogue(db), cat);
    EXPECT_EQ(version(db), database::upgrade::kCurrentVersion);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// A version-0 department table may hold either of the two KV-5800 fields without the other: the
// missing one is added, once, and the ladder goes on to the current version.
TEST_F(Ladder, VersionZeroWithOneDepartmentFieldReachesCurrent) {
    for (const char* present : {"KeyAttribute", "DEPTDispDesc"}) {
        SCOPED_TRACE(present);
        // The option leaves the named field as the only one of the two, so each pass makes the
        // upgrade add the other.
        makeVersion0(db, V0Options{.departmentField = present});
        database::upgrade::updateDatabaseVersion(db);
        EXPECT_TRUE(prompter.messages().isEmpty());
        EXPECT_EQ(version(db), database::upgrade::kCurrentVersion);
        const QStringList departments =
            catalogue(db).filter(QRegularExpression(QStringLiteral("^tblDepartments:")));
        ASSERT_EQ(departments.size(), 1);
        const QStringList fields = departments.first().split(QStringLiteral(", "));
        // The first piece still carries the table name and a colon, hence the choice between the
        // start of the piece and a colon. The space after the name shuts out longer names, and a
        // size of 1 shows that a field already present was not added again.
        EXPECT_EQ(fields.filter(QRegularExpression(QStringLiteral("(^|: )KeyAttribute "))).size(), 1);
        const QStringList display = fields.filter(QRegularExpression(QStringLiteral("(^|: )DEPTDispDesc ")));
        ASSERT_EQ(display.size(), 1);
        EXPECT_TRUE(display.first().endsWith(u'z')) << display.first().toStdString(); // empty text allowed
        EXPECT_EQ(query(QStringLiteral("SELECT DeptNum, KeyAttribute FROM tblDepartments ORDER BY DeptNum")),
                  (QStringList{"1|<null>", "2|<null>"}));
        ASSERT_TRUE(QFile::remove(db));
        platform::EndProgram::reset();
    }
}

// A condiment table the version-0 database holds already: its PLU numbers of up to six characters take
// zeros in front to fourteen, and only a change is recorded; longer ones and Null stay, and a menu link
// keeps its "FC" in front of its widened menu number.
TEST_F(Ladder, VersionZeroWidensOnlyTheShortCondimentPluNumbers) {
    // The numbers go in as rows in this order, after is what the step makes of them, and recorded
    // tells whether the maintenance text must mention the widening.
    struct Case {
        QVariantList numbers;
        QStringList after;
        bool recorded;
    };
    // In the first case "123" gets eleven zeros, empty text becomes fourteen, and "FC01" becomes
    // FC plus twelve digits. In the second nothing is short enough, seven and thirteen characters
    // being over the limit of six, so nothing is recorded.
    const Case cases[] = {
        {{"123", "", "123456", "1234567", QVariant(), "FC01"},
         {"00000000000123", "00000000000000", "00000000123456", "1234567", "<null>", "FC000000000001"},
         true},
        {{"1234567", "1234567890123", QVariant()}, {"1234567", "1234567890123", "<null>"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.join(QLatin1Char(' ')).toStdString());
        makeVersion0(db);
        {
            // Adds the table through a connection of its own, which is closed again before the
            // step opens the database.
            platform::dao::Workspace ws;
            platform::dao::Database d = ws.OpenDatabase(db);
            d.Execute(QStringLiteral("CREATE TABLE CondimentTables (RegisterNumber LONG, RegType SMALLINT, "
                                     "CondoTable SMALLINT, CondoLink SMALLINT, CondoDesc TEXT(20), "
                                     "CondoPluSeq SMALLINT, CondoPluNum TEXT(14))"));
            // i + 1 goes into CondoPluSeq, by which the check below sorts, so the rows come back
            // in the order of numbers. The empty QVariant is stored as Null.
            for (int i = 0; i < c.numbers.size(); ++i)
                d.Execute(QStringLiteral("INSERT INTO CondimentTables (RegisterNumber, CondoTable, "
                                         "CondoPluSeq, CondoPluNum) VALUES (12, 1, ?, ?)"),
                          {i + 1, c.numbers[i]});
            d.Close();
        }
        runVersionZeroStep();
        EXPECT_EQ(query(QStringLiteral("SELECT CondoPluNum FROM CondimentTables ORDER BY CondoPluSeq")),
                  c.after);
        // The maintenance text is there although the log switch is off. It has to start afresh
        // with each run, or the second case would find the line of the first.
        const QStringList recorded = database::upgrade::maint::text().split(QStringLiteral("\r\n"));
        EXPECT_EQ(recorded.contains(QStringLiteral("Maint: CPN to 14")), c.recorded);
        EXPECT_FALSE(recorded.contains(QStringLiteral("Maint: Added Tables (CT)")));
        ASSERT_TRUE(QFile::remove(db));
    }
}

// A register numbered with more than six digits keeps the last six, the form in which the program
// looks a register up: its settings, its file directory and its direct keys are found under that number.
TEST_F(Ladder, SevenDigitRegisterIsFoundByTheRegisterQueries) {
    makeVersion0(db, V0Options{.sevenDigitRegister = true});
    database::upgrade::updateDatabaseVersion(db);
    ASSERT_EQ(version(db), database::upgrade::kCurrentVersion);
    ASSERT_TRUE(database::OpenTavikDbase(false));
    // The caller may still pass all seven digits: the lookup has to bring them to 234567, the
    // number the upgrade stored.
    EXPECT_TRUE(database::CheckIfRegisterExists(QStringLiteral("1234567")));
    runstate::FDSEntry entry;
    ASSERT_TRUE(linkutil::getTLFDSEntry(QStringLiteral("1234567"), 17, entry));
    EXPECT_EQ(entry.labelSize, 7);
    database::CloseTavikDbase();
    // Its direct key took the code length of its own PLU file entry.
    ASSERT_EQ(base::RNFormat(1234567), QStringLiteral("234567"));
    // The literal 234567 is the form RNFormat has just been shown to give, and DirectKey now holds
    // it as text.
    EXPECT_EQ(
        query(QStringLiteral("SELECT CodeLevel1, CodeLevel3 FROM DirectKey WHERE RegisterNumber = '234567'")),
        QStringList{"00000000000123|FE000000000005"});
    EXPECT_TRUE(log().contains(
        QStringLiteral("Maint: Register number 1234567 cut to 234567 (a register number has six digits)")));
}

TEST_F(Ladder, PluMenuQueriesGiveFourteenCharacterCodes) {
    makeVersion0(db);
    database::upgrade::updateDatabaseVersion(db);
    {
        platform::dao::Workspace ws;
        platform::dao::Database d = ws.OpenDatabase(db);
        // The two rows belong to one menu, number 3, so the query below must give one line for it
        // and not two.
        d.Execute(
            QStringLiteral("INSERT INTO PluMenuPreset (RegisterNumber, MenuNumber, MenuDesc, MenuPluSeq, "
                           "MenuPluNum) VALUES ('000012', 3, 'Drinks', 1, '00000000000042')"));
        d.Execute(
            QStringLiteral("INSERT INTO PluMenuPreset (RegisterNumber, MenuNumber, MenuDesc, MenuPluSeq, "
                           "MenuPluNum) VALUES ('000012', 3, 'Drinks', 2, '00000000000043')"));
        d.Close();
    }
    // The menu's code is FC and the number in twelve digits, fourteen characters like a padded
    // product code. qryMenuPlus, checked last, gives the same menu with four digits as FC0003.
    EXPECT_EQ(
        query(QStringLiteral("SELECT Code, MenuCode, Description, IsMenu, RegisterNumber FROM qryMenuPlus14 "
                             "WHERE IsMenu = -1")),
        QStringList{"FC000000000003|03|Menu - Drinks|-1|000012"});
    EXPECT_EQ(query(QStringLiteral("SELECT Code FROM qryMenuPlus14 WHERE IsMenu = 0 ORDER BY Code")),
              (QStringList{"<null>", "00000000000042"}));
    EXPECT_EQ(query(QStringLiteral("SELECT Code FROM qryMenuPlus WHERE IsMenu = -1")), QStringList{"FC0003"});
}

// The two queries are made again over themselves; an old query of the name in other letters is not
// found, so it stays, and the first new one cannot be made beside it, nor the second after it.
TEST_F(Ladder, PluMenuQueriesAreMadeAgainButNotBesideAnotherLetterCase) {
    makeVersion0(db);
    database::upgrade::updateDatabaseVersion(db);
    ASSERT_TRUE(database::upgrade::openWorking(true));
    platform::dao::Database& w = database::upgrade::working();
    // The ladder has made both queries already, so this call replaces them and must still return
    // 0.
    EXPECT_EQ(database::upgrade::CreatePluMenuQuerydef(), 0);
    EXPECT_TRUE(database::upgrade::findQueryDef(w, QStringLiteral("qryMenuPlus")));
    EXPECT_TRUE(database::upgrade::findQueryDef(w, QStringLiteral("qryMenuPlus14")));

    w.DeleteQueryDef(QStringLiteral("qryMenuPlus"));
    w.DeleteQueryDef(QStringLiteral("qryMenuPlus14"));
    // findQueryDef compares letter for letter and so misses this query, while the database takes
    // names that differ only in case for the same one. The old query is therefore not deleted
    // first, and making the new one fails.
    w.CreateQueryDef(QStringLiteral("qrymenuplus"), QStringLiteral("SELECT 1 AS Old"));
    EXPECT_FALSE(database::upgrade::findQueryDef(w, QStringLiteral("qryMenuPlus")));
    EXPECT_NE(database::upgrade::CreatePluMenuQuerydef(), 0);
    EXPECT_TRUE(database::upgrade::findQueryDef(w, QStringLiteral("qrymenuplus")));
    EXPECT_FALSE(database::upgrade::findQueryDef(w, QStringLiteral("qryMenuPlus14")));
    database::upgrade::closeWorking();
}

TEST_F(Ladder, FailedStepKeepsTheVersionAndTheDatabaseAndResumesNextTime) {
    makeVersion0(db);
    const QStringList before = catalogue(db);
    // The hook raises the error "Injected" when the step reaches this checkpoint; the message then
    // shows the error's text first and the checkpoint's code after it.
    failAtCheckpoint(QStringLiteral("db0-DBVER"), QStringLiteral("Injected"));
    EXPECT_THROW(database::upgrade::updateDatabaseVersion(db), platform::ProgramEnded);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("Error updating current Palquin database.  [Injected] - [db0-DBVER]"));
    EXPECT_EQ(prompter.messages().first().title, QStringLiteral("Palquin"));
    EXPECT_EQ(prompter.messages().first().style, platform::vbCritical);
    // What the step did before the checkpoint was rolled back with its transaction, so the
    // structure is the same too.
    EXPECT_EQ(version(db), 0);
    EXPECT_EQ(catalogue(db), before);

    // With the hook still set the second run would fail at the same place; the end-of-program
    // state is cleared so that the run counts as a new start.
    database::upgrade::setFaultHook({});
    platform::EndProgram::reset();
    database::upgrade::updateDatabaseVersion(db);
    EXPECT_EQ(version(db), database::upgrade::kCurrentVersion);
}

TEST_F(Ladder, FailedLaterStepKeepsEarlierVersionsAndNamesItsCode) {
    makeVersion0(db);
    // The digit in the code is the version the step starts from. The steps before it have each
    // been committed, so version 6 is kept and only this step's work is rolled back.
    failAtCheckpoint(QStringLiteral("db6-APPX"), QStringLiteral("Injected"));
    EXPECT_THROW(database::upgrade::updateDatabaseVersion(db), platform::ProgramEnded);
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("Error updating current Palquin database.  [Injected] - [db6-APPX]"));
    EXPECT_EQ(version(db), 6);
    EXPECT_TRUE(catalogue(db).filter(QStringLiteral("SKGs:")).isEmpty()); // version 6's own work is gone

    database::upgrade::setFaultHook({});
    platform::EndProgram::reset();
    database::upgrade::updateDatabaseVersion(db);
    EXPECT_EQ(version(db), database::upgrade::kCurrentVersion);
}

TEST_F(Ladder, ReadOnlyDatabaseYesClearsTheMarkAndProceeds) {
    makeVersion0(db);
    QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    prompter.answerMsg(platform::vbYes);
    database::upgrade::updateDatabaseVersion(db);
    ASSERT_EQ(prompter.messages().size(), 1);
    const auto asked = prompter.messages().first();
    EXPECT_EQ(asked.title, QStringLiteral("Opening database - Warning"));
    // vbDefaultButton2 makes No the default, so simply pressing Enter does not clear the mark.
    EXPECT_EQ(asked.style, platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
    EXPECT_EQ(asked.prompt,
              QStringLiteral("The database that Palquin has tried to open is 'Read Only'.  Do you wish to "
                             "clear this flag and proceed?  \r\n\r\nSelecting 'No' will terminate "
                             "Palquin."));
    // Yes clears the mark on the file itself, without which the ladder could not write its
    // changes.
    EXPECT_TRUE(QFile::permissions(db) & QFileDevice::WriteOwner);
    EXPECT_EQ(version(db), database::upgrade::kCurrentVersion);
}

TEST_F(Ladder, ReadOnlyDatabaseNoEndsTheProgramAndChangesNothing) {
    makeVersion0(db);
    // Kept for a comparison byte for byte after the refusal; comparing catalogues would not show a
    // change in the data.
    const QByteArray before = dir.read(QStringLiteral("Palquin.mdb"));
    QFile::setPermissions(db, QFileDevice::ReadOwner);
    prompter.answerMsg(platform::vbNo);
    EXPECT_THROW(database::upgrade::updateDatabaseVersion(db), platform::ProgramEnded);
    EXPECT_FALSE(QFile::permissions(db) & QFileDevice::WriteOwner);
    EXPECT_EQ(dir.read(QStringLiteral("Palquin.mdb")), before);
}

// A version without a step, higher or negative, is current: no step runs and nothing is said; the
// clean-up still takes the old register list away.
TEST_F(Ladder, UnknownVersionCountsAsCurrent) {
    for (int stored : {39, -1}) {
        SCOPED_TRACE(stored);
        makeVersion0(db);
        {
            // A version-0 database has no DatabaseVersion table, so one is made here to hold the
            // number.
            platform::dao::Workspace ws;
            platform::dao::Database d = ws.OpenDatabase(db);
            d.Execute(QStringLiteral("CREATE TABLE DatabaseVersion (DatabaseVersionNumber LONG)"));
            d.Execute(QStringLiteral("INSERT INTO DatabaseVersion VALUES (?)"), {stored});
            d.Close();
        }
        database::upgrade::updateDatabaseVersion(db);
        EXPECT_TRUE(prompter.messages().isEmpty());
        EXPECT_EQ(version(db), stored);
        const QStringList cat = catalogue(db);
        EXPECT_TRUE(cat.filter(QRegularExpression(QStringLiteral("^(Registers|Defaults):"))).isEmpty());
        // The version-0 step drops the index over KeyValue1 when it converts the field to text, so
        // its presence is the proof.
        EXPECT_TRUE(cat.contains(QStringLiteral("DirectKey index KeyValueIdx(KeyValue1)"))); // no step ran
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Compacted.mdb"))));
        QFile::remove(db);
    }
}

TEST_F(Ladder, VersionZeroWithoutFileDirectoryFailsWithItsCode) {
    makeVersion0(db, V0Options{.withFds = false});
    EXPECT_THROW(database::upgrade::updateDatabaseVersion(db), platform::ProgramEnded);
    // Only the code at the end is compared, as the text before it comes from the error itself.
    EXPECT_TRUE(prompter.lastMessage().endsWith(QStringLiteral("- [db0-UDB2V1]")))
        << prompter.lastMessage().toStdString();
    EXPECT_EQ(version(db), 0);
}

// The first product's code does not decide for the others, and a code too long for fourteen characters
// is not cut to another number.
TEST_F(Ladder, ProductStringsAreDecidedRowByRow) {
    makeVersion0(db, V0Options{.longProductCodes = true});
    runVersionZeroStep();
    // 42 takes twelve zeros and the twelve digits of 123456789012 take two. The length of each
    // row's own code decides, and the row without a code gets fourteen zeros.
    EXPECT_EQ(query(QStringLiteral("SELECT Code, PluString FROM tblPluRetail ORDER BY Description")),
              (QStringList{"42|00000000000042", "123456789012|00123456789012", "<null>|00000000000000"}));
    ASSERT_TRUE(QFile::remove(db));

    makeVersion0(db);
    {
        platform::dao::Workspace ws;
        platform::dao::Database d = ws.OpenDatabase(db);
        // Fifteen digits do not fit: cutting them could give the number of another product, so
        // PluString is left Null.
        d.Execute(
            QStringLiteral("INSERT INTO tblPluRetail (Code, Description) VALUES ('123456789012345', 'Z')"));
        d.Close();
    }
    runVersionZeroStep();
    EXPECT_EQ(query(QStringLiteral("SELECT PluString FROM tblPluRetail WHERE Description = 'Z'")),
              QStringList{"<null>"});
}

TEST_F(Ladder, MixedCaseSalesTableKeepsItsValues) {
    makeVersion0(db, V0Options{.mixedCaseMyobTable = true});
    runVersionZeroStep();
    // A step that took the table's mixed letters for a missing table and made it again would lose
    // this row.
    EXPECT_EQ(query(QStringLiteral("SELECT TransNumber FROM tblMYOBsalesTRANS")), QStringList{"4711"});
}

} // namespace
