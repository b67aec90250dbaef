// The rig of the run tests (built into the window tests only: it needs the forms).
#include "run_helpers.h"

#include "startup/ModalHelper.h"
#include "support/FastModem.h"
#include "support/XvfbDisplay.h"

#include "database/Session.h"
#include "keyboard/KeyboardRetrieval.h"
#include "registers/CommsParams.h"
#include "registers/RegSelect.h"
#include "retrieve/HandlerDispatch.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "sim/SimRecords.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QTableWidget>
#include <QTemporaryDir>

comms::LinkTiming onScreenTiming() {
    comms::LinkTiming slow = fastTiming();
    // Only these four waits rise to 10 seconds; every other limit keeps its value from
    // fastTiming().
    slow.serialAnswerMs = slow.httpReplyMs = slow.mwsFrameMs = slow.mwsSendCompleteMs = 10000;
    return slow;
}

void expectShotsOnScreen(const char* testName, std::initializer_list<const char*> shots) {
    testsupport::XvfbDisplay display;
    QString why;
    // GTEST_SKIP returns from this function only, so a calling test must do nothing after the
    // call, or that code would still run after a skip.
    if (!display.start(&why)) GTEST_SKIP() << why.toStdString();
    if (!display.startWindowManager(&why)) GTEST_SKIP() << why.toStdString();
    // The folder is deleted when this object goes out of scope, so it has to live until the images
    // have been checked below.
    QTemporaryDir own;
    QString dir = qEnvironmentVariable("PALQUIN_SCREENSHOT_DIR");
    if (dir.isEmpty()) dir = own.path();
    QProcessEnvironment extra;
    // The child process gets the folder through its environment, so it saves its shots where this
    // process looks for them.
    extra.insert(QStringLiteral("PALQUIN_SCREENSHOT_DIR"), dir);
    const testsupport::ChildRun run =
        testsupport::runTestCaseOn(display, QString::fromLatin1(testName), extra);
    EXPECT_TRUE(run.passed()) << run.output.toStdString();
    // QImage is null both for a missing file and for one that can't be decoded, so one check
    // covers both.
    for (const char* shot : shots)
        EXPECT_FALSE(QImage(QDir(dir).filePath(QString::fromLatin1(shot))).isNull()) << shot;
}

RunRegister::RunRegister(int transport, const QByteArray& regno, int regtype)
    : transport(transport), reg(regno, regtype) {
    switch (transport) {
    case runstate::commsSerial:
        serial = std::make_unique<sim::SimSerialFront>(reg);
        // There is one path for kSerialPort: a second serial register alive at the same time would
        // replace the first one's path, and destroying either clears it for both.
        platform::SerialControl::setDevicePath(kSerialPort, serial->slavePath());
        break;
    case runstate::commsMws:
        mws = std::make_unique<sim::SimSocket>(reg);
        EXPECT_TRUE(mws->start());
        // The number passed by the caller, which may be empty, gives way to the socket's address,
        // so regno() returns that address for the database row and for picking in the grid.
        reg.regno = mws->address().toLatin1();
        break;
    // Any transport other than serial and MWS is served over HTTP.
    default:
        http = std::make_unique<sim::SimHttp>(reg);
        EXPECT_TRUE(http->start());
        reg.regno = http->address().toLatin1();
        break;
    }
}

RunRegister::~RunRegister() {
    if (serial) platform::SerialControl::setDevicePath(kSerialPort, {});
}

void RunRegister::addSendFiles() {
    reg.addFile(0x11, 3, {10, 0, 3, 12}, 0).directoryRecords = 100;
    reg.addFile(0x31, 7, {9, 0, 3, 12}, 0).directoryRecords = 100;
    reg.addFile(1, 1, {8, 0, 3, 12}, 0).directoryRecords = 50;
}

// For example, fill(100, 2, "A") adds product 100 "A100" at price 100 and product 101 "A101" at
// price 101, then departments 3 "ADEPT3" and 4 "ADEPT4" at 3000 and 4000 cents. With plus = 0 only
// the departments are added.
void RunRegister::fill(int first, int plus, const QByteArray& tag) {
    sim::loadPreset(reg);
    // Taken by reference, so that the records land in the register's own file and not in a copy.
    sim::SimFile& pluFile = reg.files[sim::pluFileNo];
    for (int i = 0; i < plus; ++i) {
        sim::SimPlu p;
        p.code = first + i;
        p.dept = 3;
        p.descriptions = {tag + QByteArray::number(first + i)};
        p.prices = {100 + i};
        pluFile.records << sim::encodePlu(p, pluFile, reg.regtype);
    }
    sim::SimFile& deptFile = reg.files[sim::deptFile];
    for (int d : {3, 4}) {
        sim::SimDept dept;
        dept.number = d;
        dept.priceCents = 1000 * d;
        dept.description = tag + "DEPT" + QByteArray::number(d);
        deptFile.records << sim::encodeDept(dept, deptFile, reg.regtype);
    }
}

// The shared quick pauses, with a longer answer wait, shorter unconfirmed and DTR-drop pauses and the
// program's output limit.
registers::ModemTiming RunTest::quickModem() {
    registers::ModemTiming t = fastModem();
    t.answerMs = 500;
    t.unconfirmedMs = 5;
    t.dtrDropMs = 5;
    t.outputLimitMs = registers::ModemTiming{}.outputLimitMs;
    return t;
}

void RunTest::SetUp() {
    MainWindowTest::SetUp();
    resetLink();
    // These parameters are global, so they are reset here and again in TearDown to keep one test's
    // values out of the next.
    registers::CommsParams = registers::commsParams_t{};
    frmRegSelect::install();
    retrieve::installRetrievalHandlers();
    keyboard::installKeyboardRecordHandlers();
    main = loaded();
    main->show();
}

void RunTest::TearDown() {
    // The window goes first, while the database and the link state of the base fixture are still
    // there. The results window is reached through its own instance, so it is unloaded separately.
    main.reset();
    comms::CommsResultWindow::instance().unload();
    resetLink();
    registers::CommsParams = registers::commsParams_t{};
    MainWindowTest::TearDown();
}

void RunTest::addRegister(const RunRegister& r, const QVariantMap& columns) {
    QVariantMap row{{"RegisterNumber", r.regno()},
                    {"RegType", r.reg.regtype},
                    {"RegisterModified", -1},
                    {"RegisterCommsRetries", 2},
                    {"RegisterCommsLog", "No"}};
    // A serial row leaves out RegisterTransportType, and a network row leaves out the port
    // settings; an omitted column takes the table's default unless `columns` supplies it.
    if (r.transport == runstate::commsSerial) {
        row.insert(QVariantMap{{"RegisterPort", kSerialPort},
                               {"RegisterBaudRate", 9600},
                               {"RegisterParity", "None"},
                               {"RegisterDataBits", 8},
                               {"RegisterStopBits", 1}});
    } else {
        row.insert(QVariantMap{{"RegisterTransportType", r.transport},
                               {"RegisterNetName", "admin"},
                               {"RegisterNetPassword", "secret"}});
    }
    // Inserting last lets the caller's value win for a key already present: {"RegisterCommsLog",
    // "Yes"} replaces the "No" above.
    row.insert(columns);
    QStringList names, marks;
    QVariantList values;
    // One loop fills all three lists, so the nth name, mark and value belong together. Column
    // names become part of the SQL text, while values are bound to the question marks.
    for (auto it = row.begin(); it != row.end(); ++it) {
        names << QStringLiteral("[%1]").arg(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    database::dbWorking.Execute(QStringLiteral("INSERT INTO RegisterParameters (%1) VALUES (%2)")
                                    .arg(names.join(", "), marks.join(", ")),
                                values);
    // watch() takes a non-const register; the cast is well defined as long as the RunRegister
    // itself was not declared const.
    observer.watch(const_cast<sim::SimRegister&>(r.reg));
}

void RunTest::addProductsAndDepartment() {
    const auto insert = [](const QString& table, const QVariantMap& row) {
        QStringList names, marks;
        QVariantList values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            names << QStringLiteral("[%1]").arg(it.key());
            marks << QStringLiteral("?");
            values << it.value();
        }
        database::dbWorking.Execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")),
            values);
    };
    // Two products that differ only in their code, one of 3 digits and one of 13.
    for (const char* code : {"123", "9310000000017"})
        insert("tblPluRetail", {{"Code", code},
                                {"DeptNum", 7},
                                {"BaseQty", 1},
                                {"ProgramTax", 3},
                                {"Price1", 2.50},
                                {"Description1", "COFFEE"},
                                {"Modified", -1},
                                {"Delete", 0}});
    insert("tblDepartments", {{"DeptNum", 7}, {"Group", 3}, {"Price", 12.50}, {"DEPTDescription", "SALAD"}});
}

void RunTest::pickOnNextSelect(const QStringList& regnos) {
    // The form opens after this function has returned, so the lambda holds its own copy of the
    // list. Call this before the action that opens the form.
    onNextModal([regnos](QWidget* w) {
        auto* form = qobject_cast<frmRegSelect*>(w);
        ASSERT_NE(form, nullptr);
        auto* grid = form->findChild<QTableWidget*>("vsFgRegisters");
        // The form counts rows from 1 and the table widget's items from 0, so form row 1 is item
        // row 0. A row is marked when any cell's whole text equals one of the numbers; cells
        // without an item are skipped.
        for (int r = 1; r < form->Rows(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->item(r - 1, c) && regnos.contains(grid->item(r - 1, c)->text()))
                    form->setRowSelect(r, frmRegSelect::selectMark);
        form->btCommand_Click();
    });
}

void RunTest::tick(const char* name) {
    // Unlike a click, setChecked(true) leaves a box that is already ticked as it is, and it
    // doesn't emit clicked().
    child<QCheckBox>(main.get(), name)->setChecked(true);
}

QStringList RunTest::resultRows() {
    QStringList rows;
    for (const QString& line :
         comms::CommsResultWindow::instance().text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows << line.mid(11);
    return rows;
}

QString RunTest::row(const QString& ecr, const QString& operation, bool ok, const QString& comment) {
    // The number is padded on the left to 15, the operation padded or cut to 30 and the status
    // padded to 10, so the comment starts at offset 59. A longer number isn't cut and would shift
    // the rest. With no comment the row still ends in spaces, which an exact comparison needs.
    return QLatin1Char(' ') + ecr.rightJustified(15) + QLatin1Char(' ') +
           operation.leftJustified(30, u' ', true) + QLatin1Char(' ') +
           (ok ? QStringLiteral("Ok") : QStringLiteral("Failed")).leftJustified(10) + QLatin1Char(' ') +
           comment;
}
