// The Send run's own writes on a disk that refuses them: the products' modified flags after their send,
// the copied-keyboard mark after the free keys, and the re-read of a modified register's directory. The
// register gets what was sent, the section's row fails with the engine's words (no Ok for what was not
// written), the marks stay for the next Send, nothing raises, and the run goes on to its end; once there
// is room the next run writes them.
#include "run_helpers.h"

#include "database/Session.h"
#include "support/FailingDisk.h"
#include "support/WorkingDatabase.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <sqlite3.h>

#include <optional>

namespace {

const QString kStarted = QString(59, u' ') + QStringLiteral("Started");
const QString kFinished = QString(59, u' ') + QStringLiteral("Finished");
const char* const kFullDisk = "The query cannot be completed: there is not enough space.";

class SendOnAFullDisk;

struct SendWrite {
    const char* name;
    void (*arrange)(SendOnAFullDisk&, RunRegister&);
    void (*chooseSections)(SendOnAFullDisk&); // before each run: a run unticks its sections
    int failFromPacket;    // the disk fills as this data packet of the run arrives; -1: before the run
    const char* operation; // the row that fails
    const char* comment;   // its comment
    const char* kept;      // the marks the refused write leaves, as another session reads them
    const char* okOperation = nullptr;    // the row of a run that writes them, when it reads otherwise
    void (*fill)(FailingDisk&) = nullptr; // how the disk fills; none: it takes no more pages
};

void PrintTo(const SendWrite& c, std::ostream* os) {
    *os << c.name;
}

class SendOnAFullDisk : public RunTest, public ::testing::WithParamInterface<SendWrite> {
public:
    using RunTest::addProductsAndDepartment;
    using RunTest::addRegister;
    using RunTest::main;
    using RunTest::tick;

    // The register's directory as the database holds it, so that an unflagged register is served without
    // a refresh.
    static void enterDirectory(const RunRegister& r) {
        for (const sim::SimFile& f : r.reg.files)
            testsupport::addFdsRow(database::dbWorking, r.regno(), f.number, f.fieldSizes,
                                   f.recordCountForHeader(), f.labelSize);
    }
    static void addProducts(int n) {
        for (int code = 1; code <= n; ++code)
            database::dbWorking.Execute("INSERT INTO tblPluRetail (Code, DeptNum, BaseQty, ProgramTax, "
                                        "Price1, Description1, Modified, "
                                        "[Delete]) VALUES (?, 7, 1, 3, 2.5, 'COFFEE', -1, 0)",
                                        {QString::number(code)});
    }
    static QStringList keptRows(const char* sql) {
        platform::dao::Workspace other;
        platform::dao::Database db = other.OpenDatabase(base::databasePath);
        QStringList out;
        for (platform::dao::Recordset rs = db.OpenRecordset(QString::fromLatin1(sql)); !rs.eof();
             rs.MoveNext())
            out << rs.value(0).toString();
        return out;
    }
    void send(const RunRegister& r) {
        pickOnNextSelect({r.regno()});
        child<QPushButton>(main.get(), "cmdSend")->click();
    }
    // The section's row of the last run.
    std::optional<QString> rowOf(const RunRegister& r, const QString& operation, bool ok) const {
        const QString head = row(r.regno(), operation, ok);
        for (const QString& line : resultRows())
            if (line.startsWith(head)) return line;
        return std::nullopt;
    }

    FailingDisk disk; // under the working database that the window opens
};

const SendWrite kWrites[] = {
    {"ProductFlagsAfterTheirSend",
     [](SendOnAFullDisk& f, RunRegister& r) {
         f.addRegister(r, {{"RegisterModified", 0}});
         f.enterDirectory(r);
         f.addProducts(300);
     },
     // modified only, their flags cleared
     [](SendOnAFullDisk& f) { child<QRadioButton>(f.main.get(), "optSendPluOption(1)")->click(); }, 0,
     "PLU's & EAN's", kFullDisk, "SELECT count(*) FROM tblPluRetail WHERE Modified <> 0",
     "Modified PLU's & EAN's"},
    {"CopiedKeyboardMarkAfterTheFreeKeys",
     [](SendOnAFullDisk& f, RunRegister& r) {
         f.addRegister(r, {{"RegisterModified", 0}, {"RegisterKbdCopied", -1}});
         f.enterDirectory(r);
         database::dbWorking.Execute(
             "INSERT INTO FreeKey (RegisterNumber, RegType, KeyNumber, KeyValue) VALUES (?, 370, 1, 258)",
             {r.regno()});
     },
     [](SendOnAFullDisk& f) { f.tick("chkSendFreeKey"); }, 0, "Free Key Table", kFullDisk,
     "SELECT RegisterKbdCopied FROM RegisterParameters"},
    // A small page cache sends the old directory's deletion to the file at once; the sections go on
    // with the stored directory.
    {"DirectoryOfAModifiedRegister",
     [](SendOnAFullDisk& f, RunRegister& r) {
         f.addRegister(r);
         f.enterDirectory(r);
         f.addProductsAndDepartment();
         database::dbWorking.Execute("PRAGMA cache_size = 1");
     },
     [](SendOnAFullDisk& f) { f.tick("chkSendDept"); }, -1, "Update FDS", "Database Update Failed",
     "SELECT RegisterModified || '/' || count(*) FROM RegisterParameters, fds"},
    // The fresh directory is written, then the mark of the modified register cannot be: a trigger makes
    // its write larger than the room the disk has left.
    {"ModifiedMarkAfterTheDirectory",
     [](SendOnAFullDisk& f, RunRegister& r) {
         f.addRegister(r);
         f.enterDirectory(r);
         f.addProductsAndDepartment();
         database::dbWorking.Execute("CREATE TABLE Ballast (Bytes LONGBINARY)");
         database::dbWorking.Execute(
             "CREATE TRIGGER MarkWritesBallast AFTER UPDATE OF RegisterModified ON "
             "RegisterParameters BEGIN INSERT INTO Ballast VALUES (randomblob(4000000)); "
             "END");
     },
     [](SendOnAFullDisk& f) { f.tick("chkSendDept"); }, -1, "Update FDS", kFullDisk,
     "SELECT RegisterModified FROM RegisterParameters", nullptr,
     [](FailingDisk& disk) { disk.roomFor(1000000, "Palquin.mdb"); }},
};

} // namespace

TEST_P(SendOnAFullDisk, TheRowFailsTheMarksStayAndTheNextRunWritesThem) {
    const SendWrite& c = GetParam();
    RunRegister serial(runstate::commsSerial, "000012");
    serial.addSendFiles();
    c.arrange(*this, serial);
    c.chooseSections(*this);
    const QStringList kept = keptRows(c.kept);
    const auto fill = [this, &c] {
        if (c.fill)
            c.fill(disk);
        else
            disk.failWrites(SQLITE_FULL, "Palquin.mdb");
    };
    if (c.failFromPacket < 0)
        fill();
    else
        observer.holdAt(serial.reg, c.failFromPacket, fill);

    send(serial);
    disk.heal();
    const QStringList rows = resultRows();
    const std::optional<QString> failed = rowOf(serial, c.operation, false);
    ASSERT_TRUE(failed) << rows.join('\n').toStdString();
    EXPECT_EQ(*failed, row(serial.regno(), c.operation, false, c.comment));
    const QString ok = QString::fromLatin1(c.okOperation ? c.okOperation : c.operation);
    EXPECT_FALSE(rowOf(serial, ok, true)) << "no Ok for what was not written";
    EXPECT_EQ(rows.value(0), kStarted);
    EXPECT_EQ(rows.last(), kFinished) << "the run went on to its end";
    EXPECT_EQ(keptRows(c.kept), kept);
    EXPECT_FALSE(serial.reg.sends.isEmpty()) << "the register got what was sent";
    EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);

    c.chooseSections(*this);
    send(serial);
    EXPECT_TRUE(rowOf(serial, ok, true)) << resultRows().join('\n').toStdString();
    EXPECT_NE(keptRows(c.kept), kept) << "written once there is room";
}

INSTANTIATE_TEST_SUITE_P(SendRun, SendOnAFullDisk, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });
