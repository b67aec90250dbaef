// The Retrieve run from the window: registers picked in the selection form, each read over its own
// transport by the simulated register into the working database, with the rows of every section, the
// warnings before the run and the panel reset after it.
#include "run_helpers.h"
#include "startup/ModalHelper.h"

#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "database/Descriptions.h"
#include "database/Session.h"
#include "link/CommsResult.h"
#include "link/frmTLProgress.h"
#include "linkutil/TlMiscFds.h"
#include "mainwindow/RunWindow.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "sim/SimKeyboard5800.h"
#include "sim/SimKeysAndTexts.h"
#include "sim/SimRecords.h"
#include "support/FailingDisk.h"
#include "support/QueryRows.h"
#include "support/Screenshot.h"
#include "support/WorkingDatabase.h"
#include "support/XvfbDisplay.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

const QString kStarted = QString(59, u' ') + "Started";
const QString kFinished = QString(59, u' ') + "Finished";

// The rows of a query as text, one line each; every "?" of the query is bound to `regno`.
QStringList tableRows(const QString& sql, const QString& regno = {}) {
    QStringList rows;
    const QVariantList params(sql.count(u'?'), regno);
    for (const QVariantList& row : testsupport::queryRows(database::dbWorking, sql, params)) {
        QStringList fields;
        for (const QVariant& v : row)
            fields << v.toString();
        rows << fields.join(u'|');
    }
    return rows;
}

QStringList products() {
    return tableRows("SELECT Code, DeptNum, Price1, Description1 FROM tblPluRetail ORDER BY Code14, Code");
}
QStringList departments() {
    return tableRows("SELECT DeptNum, Price, DEPTDescription FROM tblDepartments ORDER BY DeptNum");
}

} // namespace

class RetrieveRunTest : public RunTest {
protected:
    void pick(const char* objectName) { child<QRadioButton>(main.get(), objectName)->click(); }
    void retrieve(const QStringList& regnos) {
        pickOnNextSelect(regnos);
        child<QPushButton>(main.get(), "cmdRetrieve")->click();
    }
    QStringList jobs(const RunRegister& r) const {
        QStringList list;
        for (const QByteArray& job : observer.jobsOf(r.reg.regno))
            list << QString::fromLatin1(job);
        return list;
    }
    void retrieveFromTwoRegisters(bool onScreen = false);
    int checkedId(const char* group) const { return main->findChild<QButtonGroup*>(group)->checkedId(); }
};

// "PLU's && Depts Only" with "File Data Structure" from a serial and a socket register; on screen, the
// shots during a product read and after the run.
void RetrieveRunTest::retrieveFromTwoRegisters(bool onScreen) {
    RunRegister serial(runstate::commsSerial, "000012");
    RunRegister socket(runstate::commsMws, "");
    serial.fill(100, 3, "SER");
    socket.fill(200, 12, "SOC");
    for (RunRegister* r : {&serial, &socket})
        addRegister(*r, {{"RegisterModified", 0}});
    addProductsAndDepartment();
    pick("optGetAllRegisterData(3)");
    tick("chkGetAndUpdateFDS");
    bool held = false;
    observer.holdAnswerAt(serial.reg, sim::pluFileNo, 2, [&] {
        held = true;
        EXPECT_EQ(runstate::ProgressForm::instance().currentCmd(), "Retrieving PLUs");
        EXPECT_FALSE(child<QWidget>(main.get(), "cmdRetrieve")->isEnabled());
        if (onScreen) {
            EXPECT_TRUE(testsupport::screenShot("retrieve-mid-run"));
        }
    });

    retrieve({serial.regno(), socket.regno()});
    EXPECT_TRUE(held);

    // Each register: the comms test, the directory and firmware, then departments, PLUs, EANs and
    // their links, in the sections' order.
    QStringList rows = {kStarted};
    for (RunRegister* r : {&serial, &socket}) {
        EXPECT_EQ(jobs(*r), (QStringList{"/99-00/", "/90-00/", "/20-00/10/", "/20-00/01///B00/",
                                         "/20-00/11///B20/", "/20-00/31///B00/", "/20-00/B2///8/"}))
            << r->regno().toStdString();
        const QString R = base::RNFormat(r->regno());
        rows << row(R, "Comms Test", true) << row(R, "Update FDS", true)
             << row(R, "Get Firmware Version", true, "V1.02") << row(R, "Departments", true)
             << row(R, "PLUs", true) << row(R, "EANs", true) << row(R, "PLU Linked EANs", true);
        QStringList files;
        for (const sim::SimFile& f : r->reg.files)
            files << QString::number(f.number);
        EXPECT_EQ(
            tableRows("SELECT FileNumber FROM fds WHERE RegisterNumber = '" + R + "' ORDER BY FileNumber"),
            files);
    }
    EXPECT_EQ(resultRows(), rows << kFinished);
    // The database-wide lists are the last register's, nothing else.
    QStringList socketProducts;
    for (int code = 200; code < 212; ++code)
        socketProducts << QStringLiteral("%1|3|%2|SOC%1").arg(code).arg((100 + code - 200) / 100.0);
    EXPECT_EQ(products(), socketProducts);
    EXPECT_EQ(departments(), (QStringList{"3|30|SOCDEPT3", "4|40|SOCDEPT4"}));
    // The panel is reset.
    for (const char* name : {"chkGetAndUpdateFDS", "chkGetDepartments", "chkGetPLUs", "chkGetEANs"})
        EXPECT_FALSE(child<QCheckBox>(main.get(), name)->isChecked()) << name;
    EXPECT_EQ(checkedId("optGetAllRegisterData"), 2);
    EXPECT_EQ(checkedId("optCallingSales"), 2);
    EXPECT_EQ(checkedId("optGluBuffer"), 0);
    EXPECT_TRUE(child<QWidget>(main.get(), "cmdRetrieve")->isEnabled());
    if (onScreen) {
        EXPECT_TRUE(testsupport::screenShot("retrieve-after-run"));
        child<QTabWidget>(main.get(), "sstGet")->setCurrentIndex(1); // the data groups
        testsupport::saveShot(main.get(), "retrieve-panel-reset");
    }
}

TEST_F(RetrieveRunTest, ProductsAndDepartmentsFromASerialAndASocketRegister) {
    retrieveFromTwoRegisters();
}

// ---- On screen: the same run under Xvfb, with the screenshots of the notes.

const char* const kOnScreenTest = "RetrieveRunTest.DISABLED_TwoRegistersOnScreen";

// Runs only as the child of RetrieveRunOnScreen.ShotsMidRunAndAfter, on its display; the replies may
// wait for a screenshot, so the link's time limits are those of a slow line.
TEST_F(RetrieveRunTest, DISABLED_TwoRegistersOnScreen) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    comms::ScopedLinkTiming timing{onScreenTiming()};
    retrieveFromTwoRegisters(true);
}

TEST(RetrieveRunOnScreen, ShotsMidRunAndAfter) {
    expectShotsOnScreen(kOnScreenTest,
                        {"retrieve-mid-run.png", "retrieve-after-run.png", "retrieve-panel-reset.png"});
}

// Stop pressed while the first register's products arrive: the product list is as it was before,
// every later ticked section of that register says "User Aborted", and the next register is served.
TEST_F(RetrieveRunTest, StopOnAHeldProductPacketEndsOnlyThatRegister) {
    RunRegister serial(runstate::commsSerial, "000012");
    RunRegister socket(runstate::commsMws, "");
    serial.fill(100, 40, "SER");
    socket.fill(200, 2, "SOC");
    for (RunRegister* r : {&serial, &socket})
        addRegister(*r);
    addProductsAndDepartment();
    const QStringList before = products();
    ASSERT_EQ(before.size(), 2);
    observer.holdAnswerAt(serial.reg, sim::pluFileNo, 3, [&] {
        prompter.answerMsg(platform::vbOK);
        child<QPushButton>(main.get(), "cmdStopComms")->click();
    });
    // The product list when the second register's turn comes.
    QStringList between;
    auto previous = socket.reg.onJob;
    socket.reg.onJob = [&](const QByteArray& job) {
        if (between.isEmpty()) between = products();
        return previous ? previous(job) : sim::SimJobVerdict{};
    };
    pick("optGetAllRegisterData(3)");

    retrieve({serial.regno(), socket.regno()});

    EXPECT_EQ(between, before);
    const QString S = socket.regno();
    EXPECT_EQ(resultRows(),
              (QStringList{
                  kStarted, row("000012", "Comms Test", true), row("000012", "Update FDS", true),
                  row("000012", "Get Firmware Version", true, "V1.02"), row("000012", "Departments", true),
                  row("000012", "PLUs", false, "User Aborted"), row("000012", "EANs", false, "User Aborted"),
                  row("000012", "PLU Linked EANs", false, "User Aborted"), row(S, "Comms Test", true),
                  row(S, "Update FDS", true), row(S, "Get Firmware Version", true, "V1.02"),
                  row(S, "Departments", true), row(S, "PLUs", true), row(S, "EANs", true),
                  row(S, "PLU Linked EANs", true), kFinished}));
    EXPECT_EQ(products(), (QStringList{"200|3|1|SOC200", "201|3|1.01|SOC201"}));
}

// A socket connection that goes down in the middle of the products fails that section only: the
// product list keeps its rows and the later sections run.
TEST_F(RetrieveRunTest, DroppedConnectionFailsOnlyThatSection) {
    RunRegister socket(runstate::commsMws, "");
    socket.fill(200, 20, "SOC");
    addRegister(socket);
    addProductsAndDepartment();
    const QStringList before = products();
    auto previous = socket.reg.onJob;
    socket.reg.onJob = [&](const QByteArray& job) {
        socket.mws->dropAfterFrames = job.startsWith("/20-00/11/") ? 3 : -1;
        return previous ? previous(job) : sim::SimJobVerdict{};
    };
    tick("chkGetPLUs");
    tick("chkGetEANs");

    retrieve({socket.regno()});

    const QString S = socket.regno();
    const QStringList rows = resultRows();
    ASSERT_EQ(rows.size(), 7) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows[4].startsWith(row(S, "PLUs", false))) << rows[4].toStdString();
    EXPECT_FALSE(rows[4].endsWith("User Aborted"));
    EXPECT_EQ(rows[5], row(S, "EANs", true));
    // The products are kept; the EAN section that followed replaced the EANs (the register has none).
    EXPECT_EQ(products(), before.mid(0, 1));
}

// Registers flagged modified have their directory read though "File Data Structure" is not ticked;
// the flag goes with a good directory read, even when the firmware read then fails, and a register
// without the firmware file is not asked for it.
TEST_F(RetrieveRunTest, ModifiedRegistersGetTheirDirectoryRead) {
    RunRegister refusing(runstate::commsSerial, "000012");
    RunRegister withoutFirmware(runstate::commsMws, "");
    refusing.fill(100, 1, "SER");
    withoutFirmware.fill(200, 1, "SOC");
    withoutFirmware.reg.files.remove(sim::romFile);
    for (RunRegister* r : {&refusing, &withoutFirmware})
        addRegister(*r);
    auto previous = refusing.reg.onJob;
    refusing.reg.onJob = [&](const QByteArray& job) {
        sim::SimJobVerdict verdict = previous ? previous(job) : sim::SimJobVerdict{};
        verdict.refuse = verdict.refuse || job == "/20-00/10/";
        return verdict;
    };
    tick("chkGetDepartments");

    retrieve({refusing.regno(), withoutFirmware.regno()});

    const QString S = withoutFirmware.regno();
    const QStringList rows = resultRows();
    ASSERT_EQ(rows.size(), 9) << rows.join('\n').toStdString();
    EXPECT_EQ(rows[2], row("000012", "Update FDS", true));
    EXPECT_TRUE(rows[3].startsWith(row("000012", "Get Firmware Version", false))) << rows[3].toStdString();
    EXPECT_EQ(rows[4], row("000012", "Departments", true));
    EXPECT_EQ(rows.mid(5, 3), (QStringList{row(S, "Comms Test", true), row(S, "Update FDS", true),
                                           row(S, "Departments", true)}));
    EXPECT_EQ(
        database::dbWorking.scalar("SELECT count(*) FROM RegisterParameters WHERE RegisterModified <> 0")
            .toInt(),
        0);
    EXPECT_EQ(jobs(withoutFirmware), (QStringList{"/99-00/", "/90-00/", "/20-00/01///B00/"}));
}

// Where the disk under the working database refuses the directory's transaction, and how.
struct DirectoryRefusal {
    const char* name;
    int cachePages; // set at the firmware read; 0: the engine's own, which keeps the pages to the commit
    int fault;      // what the disk answers a write
    const char* statement;  // the disk fails from this statement on; empty: from the firmware read on
    const char* comment;    // the end of the section's Failed row; empty: not looked at
    int siteNameLength = 0; // the register's row that much longer
};

void PrintTo(const DirectoryRefusal& c, std::ostream* os) {
    *os << c.name;
}

const DirectoryRefusal kDirectoryRefusals[] = {
    // A small page cache sends the directory's pages to the file with the next write, where SQLite gives
    // up the transaction; the engine's own keeps them until the commit.
    {"DuringTheFirmwareRead", 1, SQLITE_FULL, "",
     "after an earlier error (The query cannot be completed: there is not enough space). Nothing more can be "
     "done in it until it is rolled back."},
    {"AtTheCommit", 0, SQLITE_FULL, "", "The query cannot be completed: there is not enough space."},
    // The write of the modified mark itself fails, as a failing disk fails: the register's row is larger
    // than the small cache, so the rewritten row reaches the disk while the statement runs.
    {"IoErrorOnTheModifiedMark", 1, SQLITE_IOERR_WRITE, "SET \"RegisterModified\"", "Disk or network error.",
     200000},
};

// The working database lies on a disk that refuses a write once the directory is read: in the middle of
// the firmware read, on the write of the modified mark, or only at the commit. Each way the fresh rows
// are gone, the section says it failed, and nothing else (no Ok row for the directory it lost, no
// run-time error); the register stays flagged modified, and the next run reads and keeps its directory.
class RetrieveOnAFullDiskTest : public RetrieveRunTest,
                                public ::testing::WithParamInterface<DirectoryRefusal> {
protected:
    FailingDisk disk; // under the working database that the window opens
};

TEST_P(RetrieveOnAFullDiskTest, TheDiskRefusesAWriteAfterTheDirectoryRead) {
    RunRegister serial(runstate::commsSerial, "000012");
    const DirectoryRefusal& c = GetParam();
    serial.fill(100, 1, "SER");
    QVariantMap columns;
    if (c.siteNameLength != 0) columns.insert("RegisterSiteName", QString(c.siteNameLength, u'S'));
    addRegister(serial, columns);
    {
        // The directories of other registers: a statement on the table reads pages the read did not change.
        platform::dao::Transaction others(database::dbWorkspace);
        platform::dao::Statement insert =
            database::dbWorking.Prepare("INSERT INTO fds (RegisterNumber, FileNumber) VALUES (?, ?)");
        for (int n = 0; n < 3000; ++n)
            insert.execute({500 + n / 100, n % 100});
        others.commit();
    }
    const QString directory = "SELECT count(*) FROM fds WHERE RegisterNumber = '000012'";
    const QString flagged = "SELECT RegisterModified FROM RegisterParameters WHERE RegisterNumber = '000012'";
    observer.holdAnswerAt(serial.reg, sim::romFile, 0, [&] {
        if (c.cachePages != 0)
            database::dbWorking.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(c.cachePages));
        if (*c.statement)
            disk.failWritesFrom(c.statement, c.fault, "Palquin.mdb");
        else
            disk.failWrites(c.fault, "Palquin.mdb");
    });

    retrieve({serial.regno()});
    disk.heal();

    EXPECT_FALSE(platform::EndProgram::requested());
    const QStringList rows = resultRows();
    ASSERT_EQ(rows.size(), 4) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows[2].startsWith(row("000012", "Update FDS", false))) << rows[2].toStdString();
    EXPECT_TRUE(rows[2].endsWith(c.comment)) << rows[2].toStdString();
    EXPECT_EQ(database::dbWorking.scalar(directory).toInt(), 0);
    EXPECT_FALSE(linkutil::GetFDSEntry(runstate::TlCt, 16)) << "the cached entry went with its row";
    EXPECT_NE(database::dbWorking.scalar(flagged).toInt(), 0);
    EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);

    comms::CommsResultWindow::instance().unload();
    retrieve({serial.regno()});
    EXPECT_EQ(resultRows().mid(1, 3),
              (QStringList{row("000012", "Comms Test", true), row("000012", "Update FDS", true),
                           row("000012", "Get Firmware Version", true, "V1.02")}));
    EXPECT_EQ(database::dbWorking.scalar(directory).toInt(), serial.reg.files.size());
    EXPECT_EQ(database::dbWorking.scalar(flagged).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RetrieveOnAFullDiskTest, ::testing::ValuesIn(kDirectoryRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Cancel in the RAM image warning leaves the image out with a row of its own; the rest is read.
TEST_F(RetrieveRunTest, RamImageWarningCancelledReadsTheRest) {
    RunRegister serial(runstate::commsSerial, "000012");
    serial.fill(100, 1, "SER");
    addRegister(serial, {{"RegisterModified", 0}});
    tick("chkGetAndUpdateFDS");
    tick("chkGetAllRamData");
    prompter.answerMsg(platform::vbCancel);

    retrieve({serial.regno()});

    EXPECT_EQ(prompter.messages().value(0).title, "Please be aware . . .");
    EXPECT_EQ(resultRows(),
              (QStringList{kStarted,
                           QString(17, u' ') + QString("Retrive All RAM Data").leftJustified(30) + " " +
                               QString(10, u' ') + " User cancelled operation",
                           row("000012", "Comms Test", true), row("000012", "Update FDS", true),
                           row("000012", "Get Firmware Version", true, "V1.02"), kFinished}));
    EXPECT_FALSE(jobs(serial).contains("/50-00/"));
}

// The clear prompt's answers: Yes and No clear with or without the clerks, Cancel clears nothing. With
// the RAM image ticked only its warning is given, and the clearing keeps the clerk choice it had.
TEST_F(RetrieveRunTest, ClearPromptAnswers) {
    struct Case {
        int answer; // to the clear prompt; 0: not asked
        bool withRamImage;
        bool includeClerksBefore;
        bool cleared;
        bool clerksSkipped;
    };
    const Case cases[] = {
        {platform::vbYes, false, false, true, false},
        {platform::vbNo, false, true, true, true},
        {platform::vbCancel, false, false, false, false},
        {0, true, false, true, true},
        {0, true, true, true, false},
    };
    RunRegister serial(runstate::commsSerial, "000012");
    serial.fill(100, 1, "SER");
    addRegister(serial);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.withRamImage << " " << c.includeClerksBefore);
        prompter.clear();
        observer.events.clear();
        tick("chkGetAndUpdateFDS");
        if (c.withRamImage) {
            tick("chkGetAllRamData");
            prompter.answerMsg(platform::vbCancel);
        }
        pick("optCallingSales(3)");
        if (c.answer != 0) prompter.answerMsg(c.answer);
        runstate::includeClerks = c.includeClerksBefore;

        retrieve({serial.regno()});

        QStringList titles;
        for (const auto& asked : prompter.messages())
            titles << asked.title;
        EXPECT_EQ(titles, QStringList{c.withRamImage ? "Please be aware . . ." : "About to Clear Sales"});
        bool clearing = false;
        for (const QString& job : jobs(serial))
            clearing = clearing || job.startsWith("/32-");
        EXPECT_EQ(clearing, c.cleared);
        if (c.answer != platform::vbCancel) {
            EXPECT_EQ(runstate::includeClerks,
                      c.answer == 0 ? c.includeClerksBefore : c.answer == platform::vbYes);
        }
        EXPECT_EQ(resultRows().contains(
                      row("000012", "Clearing Clerk/Cashier Sales", false, "User Skipped Clerk/Cashier")),
                  c.clerksSkipped);
        EXPECT_EQ(checkedId("optCallingSales"), 2);
    }
}

// A register stopped before the sales step is not cleared: the clearing says "User Aborted".
TEST_F(RetrieveRunTest, AStoppedRegisterIsNotCleared) {
    RunRegister serial(runstate::commsSerial, "000012");
    serial.fill(100, 1, "SER");
    addRegister(serial);
    pick("optCallingSales(3)");
    tick("chkGetDepartments");
    prompter.answerMsg(platform::vbYes);
    observer.holdAnswerAt(serial.reg, sim::romFile, 1, [&] {
        prompter.answerMsg(platform::vbOK);
        child<QPushButton>(main.get(), "cmdStopComms")->click();
    });

    retrieve({serial.regno()});

    const QStringList rows = resultRows();
    ASSERT_EQ(rows.size(), 7) << rows.join('\n').toStdString();
    EXPECT_EQ(rows.mid(4, 2), (QStringList{row("000012", "Clear ECR Sales", false, "User Aborted"),
                                           row("000012", "Departments", false, "User Aborted")}));
    for (const QString& job : jobs(serial))
        EXPECT_FALSE(job.startsWith("/32-")) << job.toStdString();
}

// The all-files dump: written in the current folder when agreed to; Cancel ends the register's
// sections without a row for it or for the later ones and keeps the earlier dump; a dump that fails
// keeps it too.
TEST_F(RetrieveRunTest, AllEcrFilesDump) {
    testsupport::setOptions("enablegetallfiles = y\r\n");
    RunRegister serial(runstate::commsSerial, "000012");
    serial.fill(100, 2, "SER");
    addRegister(serial, {{"RegisterModified", 0}});
    const QString dump = QDir::current().filePath("Suck000012.txt");
    const auto dumpText = [&] {
        QFile f(dump);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto run = [&](int answer) {
        prompter.answerMsg(answer);
        tick("chkGetAndUpdateFDS");
        tick("chkSuck");
        tick("chkGetDepartments");
        retrieve({serial.regno()});
        return resultRows().mid(4, 2);
    };

    EXPECT_EQ(run(platform::vbOK),
              (QStringList{row("000012", "All ECR Files", true), row("000012", "Departments", true)}));
    const QByteArray good = dumpText();
    EXPECT_TRUE(good.startsWith("[FDS]") && good.contains("[File  11]")) << good.left(300).toStdString();

    EXPECT_EQ(run(platform::vbCancel), QStringList{kFinished});
    EXPECT_TRUE(resultRows().filter(" Failed ").isEmpty());
    EXPECT_FALSE(runstate::TlCt.db.isOpen());
    EXPECT_FALSE(runstate::TlCt.MSComm && runstate::TlCt.MSComm->portOpen());
    EXPECT_EQ(dumpText(), good);

    // Stopped in the middle of the dump: its own failed row, then "User Aborted".
    observer.holdAnswerAt(serial.reg, sim::pluFileNo, 1, [&] {
        prompter.answerMsg(platform::vbOK);
        child<QPushButton>(main.get(), "cmdStopComms")->click();
    });
    const QStringList stopped = run(platform::vbOK);
    ASSERT_EQ(stopped.size(), 2);
    EXPECT_TRUE(stopped[0].startsWith(row("000012", "All ECR Files", false))) << stopped[0].toStdString();
    EXPECT_EQ(stopped[1], row("000012", "All ECR Files", false, "User Aborted"));
    EXPECT_EQ(dumpText(), good);
    QFile::remove(dump);
    testsupport::setOptions({});
}
// Under option 33 a run whose rows are all Ok closes its window, also after a failed run, when the
// RAM image was refused and when the dump was cancelled (no row); a refused section keeps it open.
TEST_F(RetrieveRunTest, Option33ClosesOnlyARunWithoutFailures) {
    testsupport::setOptions("commsresultonerroronly = y\r\nenablegetallfiles = y\r\n");
    struct Case {
        const char* name;
        QList<const char*> boxes;
        int answer;     // to the warning of the RAM image or of the dump, when one is asked
        int failedRows; // the window stays open with them
    };
    const Case cases[] = {
        {"all Ok", {"chkGetDepartments"}, 0, 0},
        {"a refused section", {"chkGetTouchScreen", "chkGetDepartments"}, 0, 1},
        {"all Ok after a failed run", {"chkGetDepartments"}, 0, 0},
        {"RAM image refused", {"chkGetAllRamData", "chkGetDepartments"}, platform::vbCancel, 0},
        {"dump cancelled", {"chkSuck", "chkGetDepartments"}, platform::vbCancel, 0},
    };
    RunRegister serial(runstate::commsSerial, "000012");
    serial.fill(100, 1, "SER");
    addRegister(serial);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* box : c.boxes)
            tick(box);
        if (c.answer) prompter.answerMsg(c.answer);

        retrieve({serial.regno()});

        EXPECT_EQ(comms::CommsResultWindow::instance().isLoaded(), c.failedRows > 0);
        if (c.failedRows) {
            EXPECT_EQ(resultRows().filter(" Failed ").size(), c.failedRows);
        }
    }
    testsupport::setOptions({});
}

// The sales and GLU choices in a run: a cancelled sales dialog gives its "User Cancelled" row and the
// later sections run; a model without a GLU buffer gets the refusal row and is not asked for one.
TEST_F(RetrieveRunTest, CancelledSalesDialogAndAModelWithoutGlu) {
    RunRegister serial(runstate::commsSerial, "000012");
    RunRegister b870(runstate::commsMws, "", 870);
    serial.fill(100, 1, "SER");
    sim::loadPreset(b870.reg);
    addRegister(serial);
    addRegister(b870);
    tick("chkGetDepartments");
    pick("optCallingSales(0)");
    pick("optGluBuffer(2)");
    prompter.answerFile({}); // the GLU dialog of the 000012, cancelled
    prompter.answerFile({}); // its sales dialog, cancelled
    prompter.answerFile({}); // the 870's sales dialog, cancelled

    retrieve({serial.regno(), b870.regno()});

    const QString B = b870.regno();
    const QStringList rows = resultRows();
    EXPECT_TRUE(rows.contains(row("000012", "X Read of GLU Buffer", false, "User Cancelled")));
    EXPECT_TRUE(rows.contains(row("000012", "X Read", false, "User Cancelled")));
    EXPECT_TRUE(rows.contains(row("000012", "Departments", true)));
    EXPECT_TRUE(
        rows.contains(row(B, "GLU Buffer", false, "Not Supported on " + database::EcrDescription(870))))
        << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains(row(B, "Departments", true))) << rows.join('\n').toStdString();
    EXPECT_TRUE(QDir(work.path()).entryList({"*.CSV", "*.csv"}, QDir::Files).isEmpty());
}

// The keyboard, text, condiment, menu, touch-screen and TCP/IP sections of a whole run, each model with
// what it holds: the jobs in the sections' order, one row each, and the register's rows of each table
// as the register sent them; a refused or unsupported section asks nothing and keeps the old rows.
TEST_F(RetrieveRunTest, ProgrammingSectionsOfAWholeRun) {
    struct Table {
        QString sql; // every "?" is the register
        QStringList rows;
    };
    struct Case {
        const char* name;
        int transport;
        int regtype;
        std::function<void(sim::SimRegister&)> program;
        QStringList seeds; // rows the database holds before the run ("?" the register)
        QList<const char*> boxes;
        QStringList jobs; // after the comms test, directory and firmware
        QList<std::tuple<QString, bool, QString>> rows;
        QList<Table> tables;
    };
    const auto mcB890 = [](sim::SimRegister& reg) {
        sim::SimFile& logo = sim::addKeyedFile(reg, 0xA1, 1, {32});
        logo.records << sim::encodeLogoLine(3, "  THE CORNER SHOP", logo);
        sim::SimFile& texts = sim::addKeyedFile(reg, 0xA2, 2, {20});
        texts.records << sim::encodeFuncText(1, "CASH", texts) << sim::encodeFuncText(0x12, "VISA", texts);
        sim::SimFile& condiments = sim::addKeyedFile(reg, 0x14, 1, {71, 1, 1, 16});
        condiments.records << sim::encodeCondimentTable(5, {"12345"}, 7, "SAUCES", condiments, 14);
        sim::SimFile& menus = sim::addKeyedFile(reg, 0xAB, 2, {70, 1, 1, 16});
        menus.records << sim::encodePluMenu(2, {"501234567890"}, "STARTERS", menus, 14);
        QList<int> positions(20, 0);
        positions[3] = 3;
        sim::addByteFile(reg, 0xC3, sim::wordBytes(positions));
        sim::SimFile& direct = sim::addKeyedFile(reg, 0xB3, 1, {70});
        direct.records << sim::encodeDirectKey(3, {"00000000000012", "FE000000000004"}, direct);
        sim::SimFile& autoKeys = sim::addKeyedFile(reg, 0xB5, 2, {75});
        autoKeys.records << sim::encodeAutoKey(12, {0x0101}, {}, autoKeys);
        sim::SimFile& tcp = reg.files[sim::tcpFile];
        tcp.records << sim::encodeTcpRecord(1, {}, tcp)
                    << sim::encodeTcpRecord(3, QByteArray(16, '0') + "C0A800010A000002031E0501000000960004",
                                            tcp)
                    << sim::encodeTcpRecord(20, {}, tcp);
    };
    const QList<Case> cases = {
        {"MC-B890 over the socket",
         runstate::commsMws,
         890,
         mcB890,
         {"INSERT INTO FuncText (RegisterNumber, FuncNo, FuncText) VALUES (?, 7, 'OLD')"},
         {"chkGetlogo", "chkGetFunctionText", "chkGetCondiments", "chkGetPluMenus", "chkGetFreekeys",
          "chkGetDirectKeys", "chkGetAutoKeys", "chkGetTouchScreen", "chkGetTcpConfig"},
         {"/20-00/A1//01-FF/", "/20-00/A2//0001-FFFF/", "/20-00/14///9/", "/20-00/AB///9/", "/20-00/C3/",
          "/20-00/B3/", "/20-00/B5/", "/20-00/0F/"},
         {{"Receipt Logo", true, ""},
          {"Function Text", true, ""},
          {"Condiment Tables", true, ""},
          {"PLU Menu Presets", true, ""},
          {"Free Key Table", true, ""},
          {"Direct Key Table", true, ""},
          {"Auto Key Table", true, ""},
          {"Touch Screen Keyboard", false, "Not Supported (No FDS)"},
          {"TCP/IP Configuration Data", true, ""}},
         {{"SELECT LogoLine, LogoText FROM tblLogoText WHERE RegisterNumber = ?", {"3|  THE CORNER SHOP"}},
          {"SELECT FuncNo, FuncText FROM FuncText WHERE RegisterNumber = ? ORDER BY FuncNo",
           {"1|CASH", "18|VISA"}},
          {"SELECT CondoTable, CondoPluSeq, CondoLink, CondoDesc, CondoPluNum FROM CondimentTables WHERE "
           "RegisterNumber = ? AND CondoPluSeq <= 2 ORDER BY CondoPluSeq",
           {"5|1|7|SAUCES|00000000012345", "5|2|||00000000000000"}},
          {"SELECT MenuNumber, MenuPluSeq, MenuDesc, MenuPluNum FROM PluMenuPreset WHERE RegisterNumber = ? "
           "AND MenuPluSeq = 1",
           {"2|1|STARTERS|00501234567890"}},
          {"SELECT count(*), sum(KeyValue) FROM FreeKey WHERE RegisterNumber = ?", {"20|3"}},
          {"SELECT KeyNumber, CodeLevel1, CodeLevel2 FROM DirectKey WHERE RegisterNumber = ?",
           {"3|00000000000012|FE000000000004"}},
          {"SELECT KeyNumber, SKSN1, SKSN2 FROM tblAutoKey WHERE RegisterNumber = ?", {"12|257|65535"}},
          {"SELECT count(*) FROM FreeKey5800 WHERE RegisterNumber = ?", {"0"}},
          {"SELECT GatewayAddress, modemtimeout FROM tblTcpConfig WHERE RegisterNumber = ?",
           {"192.168.0.1|30"}}}},
        {"KV-5800 over the serial line",
         runstate::commsSerial,
         5800,
         [](sim::SimRegister& reg) { sim::installKeyboard5800(reg, sim::wholeKeyboard5800()); },
         {"INSERT INTO FreeKey (RegisterNumber, KeyNumber, KeyValue) VALUES (?, 1, 9)"},
         {"chkGetFreekeys", "chkGetDirectKeys", "chkGetTouchScreen"},
         {"/90-00/", "/21-00/C3/", "/21-00/CC/", "/21-00/CD/", "/21-00/CE/", "/20-00/B3/"},
         {{"Free Key Table", false, "Not Supported"},
          {"Direct Key Table", false, "Not Supported"},
          {"Touch Screen Keyboard", true, ""}},
         {{"SELECT (SELECT count(*) FROM FreeKey5800 WHERE RegisterNumber = ?), (SELECT count(*) FROM "
           "KeySize5800 WHERE RegisterNumber = ?), (SELECT count(*) FROM KeyboardName5800 WHERE "
           "RegisterNumber = ?), (SELECT count(*) FROM KeyAttribute5800 WHERE RegisterNumber = ?), (SELECT "
           "count(*) FROM DirectKey5800 WHERE RegisterNumber = ?)",
           {"3564|24|22|569|24"}},
          {"SELECT Description FROM KeyboardName5800 WHERE RegisterNumber = ? AND KeyBoard = 21",
           {"SCREEN 22"}},
          {"SELECT KeyNumber, KeyValue FROM FreeKey WHERE RegisterNumber = ?", {"1|9"}}}},
        {"MC-B370 without those files",
         runstate::commsSerial,
         370,
         {},
         {"INSERT INTO FuncText (RegisterNumber, FuncNo, FuncText) VALUES (?, 1, 'OLD')",
          "INSERT INTO CondimentTables (RegisterNumber, CondoTable, CondoPluSeq) VALUES (?, 1, 1)",
          "INSERT INTO tblTcpConfig (RegisterNumber, GatewayAddress) VALUES (?, '10.0.0.1')"},
         {"chkGetFunctionText", "chkGetCondiments", "chkGetTouchScreen", "chkGetTcpConfig"},
         {},
         {{"Function Text", false, "Not Supported (No FDS)"},
          {"Condiment Tables", false, "Not Supported (No FDS)"},
          {"Touch Screen Keyboard", false, "Not Supported (No FDS)"},
          {"TCP/IP Configuration Data", false, "Not Supported (No FDS)"}},
         {{"SELECT FuncNo, FuncText FROM FuncText WHERE RegisterNumber = ?", {"1|OLD"}},
          {"SELECT CondoTable, CondoPluSeq FROM CondimentTables WHERE RegisterNumber = ?", {"1|1"}},
          {"SELECT GatewayAddress FROM tblTcpConfig WHERE RegisterNumber = ?", {"10.0.0.1"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRegister r(c.transport, "000012", c.regtype);
        sim::loadPreset(r.reg);
        if (c.program) c.program(r.reg);
        addRegister(r);
        const QString R = base::RNFormat(r.regno());
        for (const QString& seed : c.seeds)
            database::dbWorking.Execute(seed, QVariantList(seed.count(u'?'), R));
        for (const char* box : c.boxes)
            tick(box);

        retrieve({r.regno()});

        EXPECT_EQ(jobs(r), QStringList({"/99-00/", "/90-00/", "/20-00/10/"}) + c.jobs);
        QStringList rows = {kStarted, row(R, "Comms Test", true), row(R, "Update FDS", true),
                            row(R, "Get Firmware Version", true, "V1.02")};
        for (const auto& [operation, ok, comment] : c.rows)
            rows << row(R, operation, ok, comment);
        EXPECT_EQ(resultRows(), rows << kFinished);
        for (const Table& t : c.tables)
            EXPECT_EQ(tableRows(t.sql, R), t.rows) << t.sql.toStdString();
        // The run unticks every box it read but "TCP/IP Config".
        for (const char* box : c.boxes) {
            auto* check = child<QCheckBox>(main.get(), box);
            EXPECT_EQ(check->isChecked(), QLatin1String(box) == QLatin1String("chkGetTcpConfig")) << box;
            check->setChecked(false);
        }
        observer.events.clear();
        for (const char* table : {"RegisterParameters", "fds"})
            database::dbWorking.Execute(QStringLiteral("DELETE FROM %1 WHERE RegisterNumber = ?").arg(table),
                                        {R});
    }
}

// ---- Killed in the middle of the products: the database file keeps the product list it had.

const char* const kHeldTest = "RetrieveRunTest.DISABLED_HeldInTheMiddleOfTheProducts";

// Runs only as the child of KilledInTheMiddleOfTheProductsLeavesTheFileAsItWas: reads the products of
// a register until half of them are in, tells its parent where its database is and what the read's
// transaction sees at that moment, and waits there to be killed.
TEST_F(RetrieveRunTest, DISABLED_HeldInTheMiddleOfTheProducts) {
    RunRegister serial(runstate::commsSerial, "000012");
    serial.fill(100, 40, "SER");
    addRegister(serial);
    addProductsAndDepartment();
    tick("chkGetPLUs");
    observer.holdAnswerAt(serial.reg, sim::pluFileNo, 20, [&] {
        printf("DATABASE %s\nSEEN %lld\nHELD\n", qPrintable(base::databasePath),
               static_cast<long long>(products().size()));
        fflush(stdout);
        for (;;)
            pause();
    });
    retrieve({serial.regno()});
    FAIL() << "the read ended before it was held";
}

TEST_F(RetrieveRunTest, KilledInTheMiddleOfTheProductsLeavesTheFileAsItWas) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + kHeldTest,
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    QString output;
    while (!output.contains("HELD\n") && child.waitForReadyRead(60000))
        output += QString::fromLocal8Bit(child.readAllStandardOutput());
    child.kill(); // SIGKILL
    child.waitForFinished(10000);
    ASSERT_TRUE(output.contains("HELD\n")) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    const QString path = output.section("DATABASE ", 1).section(u'\n', 0, 0);
    const int seen = output.section("SEEN ", 1).section(u'\n', 0, 0).toInt();
    struct RemoveFolder {
        QString path;
        ~RemoveFolder() { QDir(path).removeRecursively(); }
    } cleanUp{QFileInfo(path).absolutePath()};

    // The list the child started from, as addProductsAndDepartment makes it here.
    addProductsAndDepartment();
    const QStringList before = products();
    EXPECT_NE(seen, before.size()); // inside its transaction the read had replaced them
    database::CloseTavikDbase();
    base::databasePath = path;
    ASSERT_TRUE(database::OpenTavikDbase(false));
    EXPECT_EQ(products(), before);
}
