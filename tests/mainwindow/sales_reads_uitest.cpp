// The sales and GLU reads of a Retrieve run, against the simulated register over a pty and a socket:
// the proposed names, the Save dialogs answered from a script, the files where the dialog said, the
// rows, the "Z Read Options" question, and a Z read's file whole on disk before the register clears.
#include "run_helpers.h"

#include "mainwindow/SalesReads.h"

#include "base/NumberTexts.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "link/CommsResult.h"
#include "link/frmTLProgress.h"
#include "linkutil/TlMiscFds.h"
#include "mainwindow/RegisterLoop.h"
#include "platform/EndProgram.h"
#include "registers/RegSelect.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "sales/TlRecvSalesHandlers.h"
#include "sim/SimGlu.h"
#include "sim/SimSales.h"
#include "support/WorkingDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace {

const QDate day(2025, 3, 3);
const QDateTime dayAndTime(day, QTime(10, 30));

// Whether the progress form's window is on the screen.
bool progressWindowVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<comms::frmTLProgress*>(w) && w->isVisible()) return true;
    return false;
}

// The scripted answers, and whether the progress form was out of the way at each Save dialog.
class DialogWatch : public platform::ScriptedPrompter {
public:
    QString saveFileName(const platform::FileDialogRequest& request) override {
        progressShownAtDialog.append(runstate::ProgressForm::instance().isShown() || progressWindowVisible());
        folders.append(request.folder);
        return ScriptedPrompter::saveFileName(request);
    }
    QList<bool> progressShownAtDialog;
    QStringList folders;
};

QList<int> sizes(int n, const QMap<int, int>& sized) {
    QList<int> out;
    for (int k = 1; k <= n; ++k)
        out.append(sized.value(k, 1));
    return out;
}

// A few sales of every kind the sales read asks a 370 for, what each clearing report resets, and the
// 370's GLU buffer of the fixture.
void loadSalesAndGlu(sim::SimSales& s) {
    using sim::simItemCounter;
    using sim::simShortCounter;
    using sim::simText;
    s.addFile(0x11, 7, sizes(31, {{4, 16}, {8, 9}, {9, 9}, {24, 9}, {25, 9}}));
    s.addRecord(0x11, "00000000012345", {{4, simText("COLA", 16)}, {8, simItemCounter(250, 2)}});
    s.addFile(0x01, 1, sizes(15, {{4, 12}, {8, 9}, {9, 9}}));
    s.addRecord(0x01, "01", {{4, simText("GROCERY", 12)}, {8, simItemCounter(12345, 12)}});
    s.addFile(0x21, 2, sizes(15, {{8, 8}, {9, 8}}));
    s.addRecord(0x21, "000A", {{8, simShortCounter(1999, 42)}});
    s.addFile(0x61, 1, sizes(9, {{8, 8}, {9, 8}}));
    s.addRecord(0x61, "13", {{8, simShortCounter(500, 3)}});
    s.addFile(0x51, 1, sizes(4, {{1, 2}, {4, 12}}));
    s.addRecord(0x51, "11", {{4, simText("CLERK", 12)}});
    s.addFile(0x52, 2, sizes(9, {{8, 8}, {9, 8}}));
    s.addRecord(0x52, "4000", {{8, simShortCounter(12500, 3)}}, 1);
    s.resets = {{"0140", {{0x52, 8}}},
                {"0120", {{0x11, 8}}},
                {"0100", {{0x21, 8}, {0x01, 8}}},
                {"0160", {{0x61, 8}}}};
    sim::loadGluBuffer(s, sim::readGluFixture(testsupport::fixture("sales/glu370.txt")));
}

// 870 GLU records: an amounts record and an item record of the 4xxx range.
// clang-format off
const QList<sim::SimGluRecord> glu870{
    {"0021", "0005" "0000012500" "0000250000" "0000000010" "0001000000" "0001234560" "07" "0000000000"},
    {"0021", "4ABC" "0000000000000000" "0000019990" "0000000000000000" "80"},
};
// clang-format on

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList csvFilesUnder(const QString& folder) {
    QStringList out;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            out << csvFilesUnder(fi.filePath());
        else if (fi.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
            out << fi.filePath();
    }
    return out;
}

} // namespace

class SalesReadsTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        sales::installSalesRecordHandlers();
        ASSERT_TRUE(QDir().mkpath(work.file("out")));
    }
    void TearDown() override {
        runstate::TlCt.db = {};
        RunTest::TearDown();
    }

    // The register's directory in table fds, as the directory read leaves it.
    void storeDirectory(const RunRegister& r) {
        const QString regno = base::RNFormat(r.regno());
        database::dbWorking.Execute("DELETE FROM fds WHERE RegisterNumber = ?", {regno});
        for (const sim::SimFile& f : r.reg.files)
            testsupport::addFdsRow(database::dbWorking, regno, f.number, f.fieldSizes,
                                   f.recordCountForHeader(), f.labelSize);
        linkutil::fdsDirectoryChanged();
    }

    // Serves the register as a Retrieve run does, its sections being `sections`.
    void serve(const RunRegister& r, const std::function<void()>& sections) {
        registers::selectedRegisters = {{r.regno(), int16_t(r.reg.regtype)}};
        mainwindow::openResultsWindow("Retrieving");
        runstate::TlCt.db = database::dbWorking; // as the Retrieve run opens it
        (void)mainwindow::runRegisterLoop({mainwindow::Panel::Get, sections});
    }

    void chooseSales(int member) {
        child<QRadioButton>(main.get(), QStringLiteral("optCallingSales(%1)").arg(member).toLatin1())
            ->click();
    }

    // The rows after the comms test's, without their time column.
    static QStringList readRows() {
        QStringList out;
        for (const QString& line : resultRows())
            if (line.contains(" Read") || line.contains("GLU")) out << line;
        return out;
    }

    DialogWatch dialogs;
    platform::ScopedPrompter scopedDialogs{&dialogs};
};

// An X read of both on 3 March 2025: the proposed names, the files where the dialog said (lower-case
// names kept), the upper-case titles in the rows, the data folder at the start, the chosen file's
// folder as current directory afterwards, and no clearing job.
TEST_F(SalesReadsTest, XReadsProposeTheNamesAndWriteWhereTheDialogSaid) {
    RunRegister reg(runstate::commsSerial, "000012");
    sim::SimSales sales(reg.reg);
    loadSalesAndGlu(sales);
    addRegister(reg);
    storeDirectory(reg);
    chooseSales(0);
    const QString before = QDir::currentPath();
    const QString gluPath = work.file("out/glu of the day.csv");
    const QString salesPath = work.file("out/Sales x.Csv");
    dialogs.answerFile(gluPath);
    dialogs.answerFile(salesPath);

    // "Delete Files" while the sales file is written.
    QList<bool> deleteFilesEnabled;
    sales.onJobArrived = [&](const QByteArray& job) {
        if (job.startsWith("/21-")) deleteFilesEnabled << action(main.get(), "mnuDeleteFiles")->isEnabled();
    };
    bool glu = false, salesRead = false;
    QString gluTitle, salesDescription;
    serve(reg, [&] {
        runstate::readKind = "X";
        glu = mainwindow::CallInGLUBuffer(base::RNFormat(runstate::TlCt.regno), day);
        gluTitle = runstate::readFileTitle;
        salesRead = mainwindow::MainGetSales(dayAndTime);
        salesDescription = runstate::readDescription;
    });

    EXPECT_TRUE(glu);
    EXPECT_TRUE(salesRead);
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(dialogs.asked()[0].prompt, "GLU Sales");
    EXPECT_EQ(dialogs.asked()[0].detail, "20250303R000012XGLU.CSV");
    EXPECT_EQ(dialogs.asked()[1].prompt, "Save Sales");
    EXPECT_EQ(dialogs.asked()[1].detail, "20250303R000012X.CSV");
    EXPECT_EQ(dialogs.folders, (QStringList{base::databaseFolder, base::databaseFolder}));
    EXPECT_EQ(dialogs.progressShownAtDialog, (QList<bool>{false, false}));
    EXPECT_EQ(gluTitle, "GLU OF THE DAY.CSV");
    EXPECT_EQ(runstate::readFileTitle, "SALES X.CSV");
    EXPECT_EQ(salesDescription, "X read and save to file 20250303R000012X.CSV");
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(work.file("out")).canonicalPath());
    QDir::setCurrent(before);

    EXPECT_EQ(csvFilesUnder(work.path()), (QStringList{gluPath, salesPath}));
    EXPECT_EQ(fileBytes(gluPath), fileBytes(testsupport::fixture("sales/glu370.csv")));
    const QList<QByteArray> salesLines = fileBytes(salesPath).split('\n');
    ASSERT_GT(salesLines.size(), 2);
    EXPECT_TRUE(salesLines[0].startsWith("Date,ECR Number,Sales Type,"));
    EXPECT_EQ(salesLines[1].trimmed(), "03/03/2025,000012,1,1,12345,\"COLA\",2,2.5,0,0,0,0");

    EXPECT_TRUE(sales.reports.isEmpty());
    ASSERT_FALSE(deleteFilesEnabled.isEmpty());
    EXPECT_FALSE(deleteFilesEnabled.contains(true));
    EXPECT_TRUE(action(main.get(), "mnuDeleteFiles")->isEnabled());
    EXPECT_EQ(readRows().first(), row("000012", "X Read of GLU Buffer", true, "GLU OF THE DAY.CSV"));
}

// Cancel in either dialog: no file, nothing asked of the register after the comms test, and the
// progress form back. The GLU read's Cancel writes its "User Cancelled" row and closes the comms log:
// the rows of the rest of the register are not logged.
TEST_F(SalesReadsTest, CancelWritesNoFileAndTheGluCancelClosesTheCommsLog) {
    RunRegister reg(runstate::commsSerial, "000012");
    sim::SimSales sales(reg.reg);
    loadSalesAndGlu(sales);
    addRegister(reg, {{"RegisterCommsLog", "Yes"}});
    storeDirectory(reg);
    chooseSales(1);
    child<QRadioButton>(main.get(), "optGluBuffer(1)")->click();
    dialogs.answerMsg(platform::vbYes); // "Z Read Options"

    bool glu = false, salesRead = true, logOpenAfterGlu = false, shownAfterGlu = false,
         shownAfterSales = false;
    int jobsBefore = 0;
    serve(reg, [&] {
        jobsBefore = int(reg.reg.jobs.size());
        runstate::readKind = "Z";
        runstate::bUserCancelled = false;
        glu = mainwindow::CallInGLUBuffer(base::RNFormat(runstate::TlCt.regno), day);
        logOpenAfterGlu = database::commsLogOpen;
        shownAfterGlu = runstate::ProgressForm::instance().isShown() && progressWindowVisible();
        salesRead = mainwindow::MainGetSales(dayAndTime);
        shownAfterSales = runstate::ProgressForm::instance().isShown();
        QString reason = "User Cancelled";
        comms::RefreshCommsResult(base::RNFormat(runstate::TlCt.regno), "Z Read", false, reason);
    });

    EXPECT_TRUE(glu); // the sections go on
    EXPECT_FALSE(salesRead);
    EXPECT_TRUE(runstate::bUserCancelled);
    EXPECT_FALSE(logOpenAfterGlu);
    EXPECT_TRUE(shownAfterGlu);
    EXPECT_TRUE(shownAfterSales);
    EXPECT_EQ(int(reg.reg.jobs.size()), jobsBefore);
    EXPECT_TRUE(csvFilesUnder(work.path()).isEmpty());
    EXPECT_EQ(readRows(), (QStringList{row("000012", "Z Read of GLU Buffer", false, "User Cancelled"),
                                       row("000012", "Z Read", false, "User Cancelled")}));
    // Only the GLU row reached the log.
    const QByteArray log = fileBytes(QDir::current().filePath(database::commsLogPath));
    EXPECT_TRUE(log.contains("Z Read of GLU Buffer")) << log.toStdString();
    EXPECT_EQ(log.count("User Cancelled"), 1) << log.toStdString();
}

// A handler served while the read gets out of the progress form's way that ends the program ends the
// read there: no dialog, no row, nothing asked of the register.
TEST_F(SalesReadsTest, AnEndAskedBeforeTheDialogEndsTheRead) {
    RunRegister reg(runstate::commsSerial, "000012");
    addRegister(reg);
    chooseSales(0);
    int jobsBefore = 0;
    for (const bool gluRead : {true, false}) {
        SCOPED_TRACE(gluRead);
        platform::EndProgram::reset();
        bool unwound = false;
        serve(reg, [&] {
            jobsBefore = int(reg.reg.jobs.size());
            runstate::readKind = "X";
            QTimer::singleShot(0, [] {
                try {
                    platform::EndProgram::now(3);
                } catch (const platform::ProgramEnded&) {
                }
            });
            try {
                if (gluRead)
                    (void)mainwindow::CallInGLUBuffer(base::RNFormat(runstate::TlCt.regno), day);
                else
                    (void)mainwindow::MainGetSales(dayAndTime);
            } catch (const platform::ProgramEnded&) {
                unwound = true;
            }
        });
        EXPECT_TRUE(unwound);
        EXPECT_TRUE(dialogs.asked().isEmpty());
        EXPECT_TRUE(readRows().isEmpty());
        EXPECT_EQ(int(reg.reg.jobs.size()), jobsBefore);
    }
}

// A Z read's file is whole on disk when the first clearing job arrives, for the GLU buffer and for
// the sales; "No" to the question keeps the clerk sales.
TEST_F(SalesReadsTest, ZReadFilesAreWholeBeforeTheRegisterIsCleared) {
    RunRegister reg(runstate::commsSerial, "000012");
    sim::SimSales sales(reg.reg);
    loadSalesAndGlu(sales);
    addRegister(reg);
    storeDirectory(reg);
    chooseSales(1);
    const QString gluPath = work.file("out/glu.csv");
    const QString salesPath = work.file("out/sales.csv");
    dialogs.answerFile(gluPath);
    dialogs.answerMsg(platform::vbNo);
    dialogs.answerFile(salesPath);

    // What each file held when the first clearing job of its read arrived.
    QMap<QByteArray, QByteArray> atFirstClearing;
    sales.onJobArrived = [&](const QByteArray& job) {
        if (!job.startsWith("/32-")) return;
        const QByteArray key = job.contains("/0180/") ? "glu" : "sales";
        if (!atFirstClearing.contains(key))
            atFirstClearing.insert(key, fileBytes(key == "glu" ? gluPath : salesPath));
    };
    bool glu = false, salesRead = false;
    serve(reg, [&] {
        runstate::readKind = "Z";
        glu = mainwindow::CallInGLUBuffer(base::RNFormat(runstate::TlCt.regno), day);
        salesRead = mainwindow::MainGetSales(dayAndTime);
    });

    EXPECT_TRUE(glu);
    EXPECT_TRUE(salesRead);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, "Z Read Options");
    EXPECT_EQ(dialogs.messages()[0].prompt,
              "You may have open GLU's.  Do you wish to include clearing of Clerk/Cashier Sales?");
    EXPECT_EQ(dialogs.messages()[0].style, platform::vbYesNo + platform::vbQuestion);
    EXPECT_FALSE(runstate::includeClerks);
    EXPECT_EQ(dialogs.asked()[0].detail, "20250303R000012ZGLU.CSV");
    EXPECT_EQ(dialogs.asked()[2].detail, "20250303R000012Z.CSV");

    ASSERT_TRUE(atFirstClearing.contains("glu"));
    ASSERT_TRUE(atFirstClearing.contains("sales"));
    EXPECT_EQ(atFirstClearing["glu"], fileBytes(gluPath));
    EXPECT_FALSE(atFirstClearing["glu"].isEmpty());
    EXPECT_EQ(atFirstClearing["sales"], fileBytes(salesPath));
    EXPECT_TRUE(atFirstClearing["sales"].contains("COLA"));
    EXPECT_EQ(sales.files[sim::gluBufferFile].records(), 0);
    QList<QByteArray> reset;
    for (const sim::SimReportJob& job : sales.resetDone)
        reset << job.report;
    EXPECT_TRUE(reset.contains("0120")) << reset.join(' ').toStdString();
    EXPECT_FALSE(reset.contains("0140")) << "the clerk sales were to be kept";

    const QStringList rows = readRows();
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0], row("000012", "Z Read of GLU Buffer", true, "GLU.CSV"));
    EXPECT_EQ(rows[1], row("000012", "Clear GLU Buffer", true));
}

// The GLU rows of a KV-360 (asked for the file, then refused: no GLU buffer) and of an MC-B870 over
// the socket, whose Z read clears its buffer; a clearing the register refuses keeps the read good.
TEST_F(SalesReadsTest, GluRowsOfA360AndAn870) {
    RunRegister kv360(runstate::commsSerial, "000012", 360);
    sim::SimSales sales360(kv360.reg);
    sim::loadGluBuffer(sales360, glu870);
    RunRegister mc870(runstate::commsMws, "", 870);
    sim::SimSales sales870(mc870.reg);
    sim::loadGluBuffer(sales870, glu870);
    sales870.refuseReports = 1;
    for (RunRegister* r : {&kv360, &mc870}) {
        addRegister(*r);
        storeDirectory(*r);
    }
    const QString path360 = work.file("out/k360.csv");
    const QString path870 = work.file("out/m870.csv");
    dialogs.answerFile(path360);
    dialogs.answerFile(path870);

    QList<bool> results;
    for (RunRegister* r : {&kv360, &mc870})
        serve(*r, [&] {
            runstate::readKind = "Z";
            results << mainwindow::CallInGLUBuffer(base::RNFormat(runstate::TlCt.regno), day);
        });

    EXPECT_EQ(results, (QList<bool>{false, true}));
    EXPECT_FALSE(QFile::exists(path360));
    EXPECT_TRUE(sales360.reports.isEmpty());
    const QString r870 = base::RNFormat(mc870.regno());
    EXPECT_EQ(dialogs.asked()[1].detail, "20250303R" + r870 + "ZGLU.CSV");
    const QStringList rows = readRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], row("000012", "Z Read of GLU Buffer", false, "No register detected")); // code 30
    EXPECT_EQ(rows[1], row(r870, "Z Read of GLU Buffer", true, "M870.CSV"));
    // The refusal names no reason of its own; the register before's code 30 is not carried over.
    EXPECT_EQ(rows[2], row(r870, "Clear GLU Buffer", false, "Unknown Error"));
    const QString zeros = "\"00000000\"";
    EXPECT_EQ(QString::fromLatin1(fileBytes(path870)).split("\r\n", Qt::SkipEmptyParts),
              (QStringList{"0021,\"0005\",12.5,250,0.01,1000,1234.56,07,0",
                           "0021,\"4ABC\",19.99,\"10000000\"," + zeros + ',' + zeros + ',' + zeros}));
    EXPECT_EQ(sales870.files[sim::gluBufferFile].records(), 2); // not cleared: the job was refused
}

// The "Z Read Options" question by model, and the X read that asks nothing; "Don't call sales"
// starts nothing at all.
TEST_F(SalesReadsTest, ZReadOptionsQuestionByModel) {
    struct Case {
        int regtype;
        int member;
        int answer; // 0: no question expected
        bool includeClerks;
    };
    const Case cases[] = {{350, 1, 0, true},
                          {5800, 1, platform::vbYes, true},
                          {870, 1, platform::vbNo, false},
                          {360, 1, platform::vbNo, false},
                          {370, 0, 0, false}};
    runstate::TlCt.regno = "12";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regtype);
        dialogs.clear();
        runstate::TlCt.regtype = int16_t(c.regtype);
        runstate::includeClerks = false;
        runstate::bUserCancelled = false;
        chooseSales(c.member);
        if (c.answer) dialogs.answerMsg(c.answer);
        EXPECT_FALSE(mainwindow::MainGetSales(dayAndTime)); // the dialog is cancelled
        EXPECT_TRUE(runstate::bUserCancelled);
        EXPECT_EQ(dialogs.messages().size(), c.answer ? 1 : 0);
        EXPECT_EQ(runstate::includeClerks, c.includeClerks);
        EXPECT_EQ(runstate::readKind, c.member == 0 ? "X" : "Z");
    }
    dialogs.clear();
    runstate::bUserCancelled = false;
    chooseSales(2);
    EXPECT_FALSE(mainwindow::MainGetSales(dayAndTime));
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_FALSE(runstate::bUserCancelled);
}
