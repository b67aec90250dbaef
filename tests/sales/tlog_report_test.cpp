/*
 * Checks the member report that doTLogReport makes: it takes member lines from TLogData, looks up
 * shop and product in the location databases and fills TLogReport. The fixture creates these
 * databases on disk and closes the T-Log and location ones, so the report has to open them itself.
 * A test adds lines, queues an answer where a question is expected, runs the report and reads the
 * table back. The folder option and the location list in the working database decide which files
 * are used, so both must be set before the report runs.
 */
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "platform/ScriptedPrompter.h"
#include "platform/dao/Dao.h"
#include "sales/mdlTLog.h"
#include "sales_helpers.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace sales;

namespace {

// The T-Log server's database, two location databases and the working database's location list,
// as SQLite files in a fresh folder.
class MemberReport : public ::testing::Test {
protected:
    MemberReport() {
        // The name of the options file in a message, Palquin.cfg, depends on this.
        base::programShortName = QStringLiteral("Palquin");
        working = ws.CreateDatabase(dir.file(QStringLiteral("Palquin.mdb")));
        working.Execute(QStringLiteral(
            "CREATE TABLE LocationMaster (LocNum SMALLINT, LocDesc TEXT(50), LocDatabaseName TEXT(255))"));
        database::dbWorking = working;
        // Register 000003 is in both shops, so the order of the locations decides which one it
        // gets. Product 456 of the second shop has a Null description.
        location(QStringLiteral("shopA.mdb"), {"000001", "000003"}, {{"123", "COLA"}, {"12", "TEA"}});
        location(QStringLiteral("shopB.mdb"), {"000002", "000003"}, {{"456", QVariant()}});
        addLocation(1, QStringLiteral("Shop A"), dir.file(QStringLiteral("shopA.mdb")));
        addLocation(2, QStringLiteral("Shop B"), dir.file(QStringLiteral("shopB.mdb")));
        (void)QDir().mkpath(dir.file(QStringLiteral("tlog")));
        tlogPath = dir.file(QStringLiteral("tlog/KelvoTLog.mdb"));
        tlog = ws.CreateDatabase(tlogPath);
        // TLogData has no key while TLogReport has one on RecordNumber, so two lines of the same
        // number can be stored here and clash only when the report is written.
        tlog.Execute(QStringLiteral(
            "CREATE TABLE TLogData (RecordNumber LONG, BaseRecordNumber LONG, registerNumber TEXT(20), "
            "RegisterDateTime DATETIME, RegisterConsecNo LONG, RegisterMemberID TEXT(20), "
            "RegisterMemberName TEXT(50), RecordType TEXT(4), RecordID2 TEXT(20), RecordAmount1 CURRENCY, "
            "RegisterMemberPoints LONG)"));
        tlog.Execute(QStringLiteral(
            "CREATE TABLE TLogReport (RecordNumber LONG NOT NULL, BaseRecordNumber LONG, "
            "registerNumber TEXT(50), RegisterDateTime DATETIME, RegisterConsecNo LONG, "
            "RegisterMemberID TEXT(20), RegisterMemberName TEXT(50), RecordType TEXT(4), RecordID2 TEXT(20), "
            "RecordAmount1 CURRENCY, RecordText TEXT(255), RegisterMemberPoints LONG, "
            "CONSTRAINT PrimaryKey PRIMARY KEY (RecordNumber))"));
        tlog.Close();
        setFolder(dir.file(QStringLiteral("tlog")));
    }
    ~MemberReport() override {
        // The shared handle is emptied before the workspace closes, and the options go back to
        // their defaults, so that the next test inherits neither database nor folder.
        database::dbWorking = platform::dao::Database();
        ws.Close();
        salestest::setOptions();
    }

    // Codes are unique within a location and are given without leading zeros, the form the report
    // looks them up in. An empty QVariant as description is stored as Null.
    void location(const QString& name, const QStringList& registers,
                  const QList<QPair<QString, QVariant>>& products) {
        platform::dao::Database db = ws.CreateDatabase(dir.file(name));
        db.Execute(QStringLiteral("CREATE TABLE RegisterParameters (RegisterNumber TEXT(20))"));
        db.Execute(QStringLiteral("CREATE TABLE tblPluRetail (Code TEXT(255), Description1 TEXT(255), "
                                  "CONSTRAINT UQ UNIQUE (Code))"));
        for (const QString& r : registers)
            db.Execute(QStringLiteral("INSERT INTO RegisterParameters VALUES (?)"), {r});
        for (const auto& [code, description] : products)
            db.Execute(QStringLiteral("INSERT INTO tblPluRetail VALUES (?, ?)"), {code, description});
        db.Close();
    }
    void addLocation(int number, const QString& description, const QString& file) {
        working.Execute(QStringLiteral("INSERT INTO LocationMaster VALUES (?, ?, ?)"),
                        {number, description, file});
    }
    void setFolder(const QString& folder) {
        // This replaces the whole set of options, so any other option a test needs would have to
        // be given in the same call.
        salestest::setOptions("locationofthetlogdatabase = " + folder.toLatin1() + "\r\n");
    }
    void line(int number, const char* regno, const QVariant& member, const char* type, const char* id2,
              const QVariant& points = 0) {
        platform::dao::Database db = ws.OpenDatabase(tlogPath);
        db.Execute(QStringLiteral("INSERT INTO TLogData VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {number, 7, regno, QStringLiteral("2026-03-14 17:05:00"), 40 + number, member,
                    QStringLiteral("MEMBER"), type, id2, 2.5, points});
        db.Close();
    }
    // RecordNumber|registerNumber|RecordID2|RecordText|RegisterMemberPoints of every TLogReport row.
    QStringList reportRows() {
        platform::dao::Database db = ws.OpenDatabase(tlogPath);
        QStringList out;
        // Only the points tell Null apart, by the word null. In the other columns Null and an
        // empty text look the same, so a test that cares must query the column itself.
        for (platform::dao::Recordset rs = db.OpenRecordset(QStringLiteral(
                 "SELECT RecordNumber, registerNumber, RecordID2, RecordText, RegisterMemberPoints FROM "
                 "TLogReport ORDER BY RecordNumber"));
             !rs.eof(); rs.MoveNext())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString(),
                            rs.value(3).toString(),
                            rs.value(4).isNull() ? QStringLiteral("null") : rs.value(4).toString());
        db.Close();
        return out;
    }

    // Members are destroyed in reverse order, so the folder outlasts the workspace and the
    // databases that have their files in it. In the same way prompts outlasts scoped, which holds
    // a pointer to it.
    testsupport::WorkDir dir;
    platform::ScriptedPrompter prompts;
    platform::ScopedPrompter scoped{&prompts};
    platform::dao::Workspace ws;
    platform::dao::Database working, tlog;
    QString tlogPath;
};

TEST_F(MemberReport, RowsOfTheMemberLines) {
    line(9, "000009", "M3", "0200", "77");          // a register in no location
    line(1, "000001", "M1", "0001", "", 50);        // a transaction header
    line(2, "000001", "M1", "0200", "00000123", 5); // a product found, with leading zeros
    line(3, "000001", "M1", "0200", "0000");        // only zeros: the code "0", not found
    line(4, "000002", "M2", "0200", "456");         // a product without a description
    line(5, "000001", "", "0200", "123");           // no member
    line(6, "000001", QVariant(), "0001", "");      // no member (Null)
    line(7, "000001", "M1", "0300", "1");           // another kind of line
    line(8, "000003", "M4", "0200", "12");          // a register in both locations: the first one's
    bool rebuilt = false;
    EXPECT_TRUE(doTLogReport(&rebuilt));
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(reportRows(),
              (QStringList{"1|Shop A||Transaction Points|50", "2|Shop A|123|123, COLA|null",
                           "3|Shop A|0|PLU 0|null", "4|Shop B|456|456, |null", "8|Shop A|12|12, TEA|null",
                           "9|*** No Location ***|77|PLU 77|null"}));
    {
        platform::dao::Database db = ws.OpenDatabase(tlogPath);
        platform::dao::Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT RecordID2 FROM TLogReport WHERE RecordNumber = 1"));
        EXPECT_FALSE(rs.value(0).isNull()) << "an empty text, not Null";
        rs.Close();
        db.Close();
    }
    EXPECT_TRUE(prompts.asked().isEmpty());
    EXPECT_EQ(findRegisterNumber(QStringLiteral("000003")), 1); // the list lives on; its databases do not
}

TEST_F(MemberReport, NoAtAMissingLocationKeepsTheOldRows) {
    line(1, "000001", "M1", "0001", "", 50);
    // This first report leaves one row, so the later run has something to keep.
    ASSERT_TRUE(doTLogReport());
    line(2, "000001", "M1", "0200", "123");
    // The location is entered in the list but its database is not created, which is what brings up
    // the question.
    addLocation(3, QStringLiteral("Shop C"), dir.file(QStringLiteral("gone.mdb")));
    prompts.answerMsg(platform::vbNo);
    // Set to true beforehand, so the false checked below must come from the call.
    bool rebuilt = true;
    // Answering No is not a failure: the result is still true, and a caller learns only from
    // rebuilt that the table is the old one.
    EXPECT_TRUE(doTLogReport(&rebuilt));
    EXPECT_FALSE(rebuilt);
    EXPECT_EQ(prompts.lastMessage(), QStringLiteral("Can not open Location 3 database (") +
                                         dir.file(QStringLiteral("gone.mdb")) +
                                         QStringLiteral("). Do you wish to continue?"));
    EXPECT_EQ(reportRows(), QStringList{"1|Shop A||Transaction Points|50"});
    prompts.answerMsg(platform::vbYes);
    EXPECT_TRUE(doTLogReport(&rebuilt));
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(reportRows().size(), 2);
}

// The delete and the appends are one transaction: a line that cannot be written leaves the old rows.
TEST_F(MemberReport, AFailedRebuildLeavesTheOldRows) {
    line(1, "000001", "M1", "0001", "", 50);
    ASSERT_TRUE(doTLogReport());
    line(2, "000001", "M1", "0200", "123");
    line(2, "000001", "M1", "0200", "12"); // a second line of one record number breaks the report's key
    // The error leaves the call as an exception. By then the old row had been deleted inside the
    // transaction, and the check below finds it again because the whole transaction is undone.
    EXPECT_THROW((void)doTLogReport(), platform::dao::DaoError);
    EXPECT_EQ(reportRows(), QStringList{"1|Shop A||Transaction Points|50"});
}

TEST_F(MemberReport, TheDatabaseNameIsMatchedWithoutRegardToCase) {
    ASSERT_TRUE(QFile::rename(tlogPath, dir.file(QStringLiteral("tlog/kelvotlog.MDB"))));
    // The helpers open the path exactly as written here, while the report gets the folder alone
    // and has to find the file in it.
    tlogPath = dir.file(QStringLiteral("tlog/kelvotlog.MDB"));
    line(1, "000001", "M1", "0001", "", 50);
    EXPECT_TRUE(doTLogReport());
    EXPECT_EQ(reportRows().size(), 1);
}

TEST_F(MemberReport, MissingDatabaseMessages) {
    // No such folder is created, so the message shows the full name that was tried, folder and
    // file.
    setFolder(dir.file(QStringLiteral("elsewhere")));
    EXPECT_FALSE(doTLogReport());
    EXPECT_EQ(prompts.lastMessage(), QStringLiteral("TLog database file '") +
                                         dir.file(QStringLiteral("elsewhere/KelvoTLog.mdb")) +
                                         QStringLiteral("' does not exist. Can't produce report!"));
    // Now no folder is set at all. The fixture keeps the database in tlog and not in the current
    // folder, so the search there fails too and the message points to the options file.
    salestest::setOptions();
    EXPECT_FALSE(doTLogReport());
    EXPECT_EQ(prompts.lastMessage(),
              QStringLiteral("TLog database file is missing from 'Palquin.cfg'.  Can't produce report!"));
    EXPECT_EQ(prompts.messages().back().style, platform::vbCritical);
}

// With option 40 empty the name tested is the file alone, at the top of the current folder (the
// working database's); the message names the options file only when it is not there.
TEST_F(MemberReport, WithoutAFolderTheDatabaseIsLookedForInTheCurrentOne) {
    line(1, "000001", "M1", "0001", "", 50);
    // The file moves out of tlog to the top of the test's folder. The default options set below no
    // longer name tlog, so the report can reach the database only through the current folder.
    ASSERT_TRUE(QFile::rename(tlogPath, dir.file(tlogDatabaseName)));
    tlogPath = dir.file(tlogDatabaseName);
    salestest::setOptions();
    EXPECT_TRUE(doTLogReport());
    EXPECT_EQ(reportRows(), QStringList{"1|Shop A||Transaction Points|50"});
    EXPECT_TRUE(prompts.asked().isEmpty());
}

// An empty TLogData empties the report; a second report without the database shows the message and
// has nothing of the first left open to close.
TEST_F(MemberReport, AnEmptyTLogThenAMissingOne) {
    line(1, "000001", "M1", "0001", "", 50);
    ASSERT_TRUE(doTLogReport());
    {
        platform::dao::Database db = ws.OpenDatabase(tlogPath);
        db.Execute(QStringLiteral("DELETE FROM TLogData"));
        db.Close();
    }
    // No lines at all is valid input: the report returns true, and the row of the first report is
    // gone.
    EXPECT_TRUE(doTLogReport());
    EXPECT_TRUE(reportRows().isEmpty());
    // Windows does not remove a file that is still open, so there this step also depends on the
    // report having closed its database.
    ASSERT_TRUE(QFile::remove(tlogPath));
    EXPECT_FALSE(doTLogReport());
    // One message in the whole test: the two reports that had a database showed none.
    EXPECT_EQ(prompts.messages().size(), 1);
    // The last report ended before it had a database to open, so this call has to cope with
    // nothing being open.
    closeDatabases();
}

TEST_F(MemberReport, WithoutLocationsEveryLineHasNone) {
    // The location databases stay on disk but are no longer listed, so neither the shop nor
    // product 123 is found, and the text falls back to PLU 123. The run still counts as a success.
    working.Execute(QStringLiteral("DELETE FROM LocationMaster"));
    line(1, "000001", "M1", "0200", "123");
    EXPECT_TRUE(doTLogReport());
    EXPECT_EQ(reportRows(), QStringList{"1|*** No Location ***|123|PLU 123|null"});
}

} // namespace
