// Registers behind a dial-up modem in Send and Retrieve runs: one call for the registers of one number,
// the hang-up that a register asks for, the Hangup button mid-run, and a dial that fails.
#include "run_helpers.h"
#include "startup/ModalHelper.h"

#include "registers/CommsParams.h"
#include "registers/Modem.h"
#include "runstate/LinkFlags.h"
#include "sim/SimModem.h"
#include "sim/SimRecords.h"
#include "support/FastModem.h"
#include "support/WorkingDatabase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int kModemPort = 7;
}

class ModemRunTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        modem.timing.dialDelayMs = 10;
        modem.timing.guardMs = 30;
        platform::SerialControl::setDevicePath(kModemPort, modem.portPath());
    }
    void TearDown() override {
        platform::SerialControl::setDevicePath(kModemPort, {});
        RunTest::TearDown();
    }
    // A register on the line behind the modem, dialled on `number`.
    void addModemRegister(const RunRegister& r, const QString& regno, const QString& number, bool hangup) {
        addRegister(r, {{"RegisterNumber", regno},
                        {"RegisterPort", kModemPort},
                        {"RegisterModemNumber", number},
                        {"RegisterModemTimeout", 100},
                        {"RegisterModemHangup", hangup ? -1 : 0},
                        {"RegisterModified", 0}});
        for (const sim::SimFile& f : r.reg.files)
            testsupport::addFdsRow(database::dbWorking, regno, f.number, f.fieldSizes,
                                   f.recordCountForHeader(), f.labelSize);
    }
    // Registers 000012 and 000013 on `line`, both dialled on one number, 000013 asking for the hang-up and
    // 000012 when `firstHangsUp`; a Send of the departments to both.
    void sendDepartmentsToTwoRegistersOfOneNumber(RunRegister& line, bool firstHangsUp) {
        line.reg.sharedLineNumbers = {"000013"};
        line.addSendFiles();
        modem.addNumber("5551234", sim::DialAnswer::Connect, line.serial->slavePath());
        addModemRegister(line, "000012", "5551234", firstHangsUp);
        addModemRegister(line, "000013", "5551234", true);
        database::dbWorking.Execute("INSERT INTO tblDepartments (DeptNum, [Group], Price) VALUES (7, 1, 1)");
        tick("chkSendDept");
        pickOnNextSelect({"000012", "000013"});
        child<QPushButton>(main.get(), "cmdSend")->click();
    }
    registers::ScopedModemTiming modemPauses{fastModem()};
    sim::SimModem modem;
};

TEST_F(ModemRunTest, OneCallServesTwoRegistersOfOneNumberThenTheSecondHangsUp) {
    RunRegister line(runstate::commsSerial, "000012");
    sendDepartmentsToTwoRegistersOfOneNumber(line, false);

    EXPECT_EQ(modem.dialled(), QList<QByteArray>{"5551234"});
    const QStringList rows = resultRows();
    EXPECT_TRUE(rows.contains(row("000012", "Departments", true, "1 records")))
        << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains(row("000013", "Departments", true, "1 records")));
    EXPECT_TRUE(rows.contains(row("000013", "Hangup Modem", true, "Modem Disconnected")));
    EXPECT_EQ(rows.filter("Duration of connection ").size(), 1);
    EXPECT_FALSE(registers::CommsParams.modemConnected);
    EXPECT_TRUE(child<QGroupBox>(main.get(), "fraModemStatus")->isHidden());
    EXPECT_FALSE(modem.callUp());
}

// Both registers of one number ask for the hang-up: each is dialled, gets its sections and is hung up.
// The hang-up after a register leaves the send boxes ticked for the registers after it.
TEST_F(ModemRunTest, TwoRegistersOfOneNumberThatBothHangUpBothGetTheirSections) {
    RunRegister line(runstate::commsSerial, "000012");
    sendDepartmentsToTwoRegistersOfOneNumber(line, true);

    EXPECT_EQ(modem.dialled(), (QList<QByteArray>{"5551234", "5551234"}));
    const QStringList rows = resultRows();
    for (const char* regno : {"000012", "000013"}) {
        EXPECT_TRUE(rows.contains(row(regno, "Departments", true, "1 records")))
            << regno << "\n"
            << rows.join('\n').toStdString();
        EXPECT_TRUE(rows.contains(row(regno, "Hangup Modem", true, "Modem Disconnected"))) << regno;
    }
    EXPECT_EQ(rows.filter("Duration of connection ").size(), 2);
    EXPECT_FALSE(modem.callUp());
    EXPECT_FALSE(child<QCheckBox>(main.get(), "chkSendDept")->isChecked()) << "unticked at the run's end";
}

// The Hangup button during a run: the transfer stops, the boxes are unticked, the button reads
// "Stopping..." and a second click does nothing more.
TEST_F(ModemRunTest, HangupMidRunStopsAndThenIsInert) {
    RunRegister line(runstate::commsSerial, "000012");
    line.addSendFiles();
    modem.addNumber("5551234", sim::DialAnswer::Connect, line.serial->slavePath());
    addModemRegister(line, "000012", "5551234", false);
    addProductsAndDepartment();
    tick("chkSendDept");
    child<QRadioButton>(main.get(), "optSendPluOption(4)")->click();
    QString caption;
    int rowsAfterFirstClick = 0;
    observer.holdAt(line.reg, 0, [&] {
        auto* hangup = child<QPushButton>(main.get(), "cmdHangupModem");
        EXPECT_TRUE(hangup->isEnabled());
        hangup->click();
        caption = hangup->text();
        rowsAfterFirstClick = resultRows().size();
        hangup->click();
        EXPECT_EQ(resultRows().size(), rowsAfterFirstClick);
        EXPECT_FALSE(child<QPushButton>(main.get(), "cmdSend")->isEnabled()); // still the run's
    });
    pickOnNextSelect({"000012"});
    child<QPushButton>(main.get(), "cmdSend")->click();

    EXPECT_EQ(caption, "Stopping...");
    const QStringList rows = resultRows();
    EXPECT_TRUE(rows.contains(row("000012", "PLU's & EAN's", false, "User Aborted")))
        << rows.join('\n').toStdString();
    // The hang-up unticked the boxes: the departments after the products are not sent.
    EXPECT_TRUE(rows.filter("Departments").isEmpty()) << rows.join('\n').toStdString();
    EXPECT_FALSE(child<QCheckBox>(main.get(), "chkSendDept")->isChecked());
    EXPECT_EQ(rows.filter("Duration of connection ").size(), 1);
    EXPECT_TRUE(child<QGroupBox>(main.get(), "fraModemStatus")->isHidden());
    EXPECT_TRUE(child<QPushButton>(main.get(), "cmdSend")->isEnabled());
}

// The Hangup button while the products of the first of two registers on one line arrive: the products
// are as they were, the hang-up unticks the boxes, so the next register, dialled again, gets only its
// comms test.
TEST_F(ModemRunTest, HangupMidRetrieveLeavesTheProductsAndUnticksTheRest) {
    RunRegister line(runstate::commsSerial, "000012");
    line.reg.sharedLineNumbers = {"000013"};
    line.fill(100, 40, "SER");
    modem.addNumber("5551234", sim::DialAnswer::Connect, line.serial->slavePath());
    addModemRegister(line, "000012", "5551234", false);
    addModemRegister(line, "000013", "5551234", false);
    addProductsAndDepartment();
    const QString before = productCount();
    observer.holdAnswerAt(line.reg, sim::pluFileNo, 2,
                          [&] { child<QPushButton>(main.get(), "cmdHangupModem")->click(); });
    child<QRadioButton>(main.get(), "optGetAllRegisterData(3)")->click();
    pickOnNextSelect({"000012", "000013"});
    child<QPushButton>(main.get(), "cmdRetrieve")->click();

    EXPECT_EQ(modem.dialled(), (QList<QByteArray>{"5551234", "5551234"}));
    QStringList rows = resultRows();
    ASSERT_GE(rows.size(), 2);
    rows.removeFirst();
    EXPECT_TRUE(rows.takeLast().endsWith("Finished"));
    const QStringList durations = rows.filter("Duration of connection ");
    ASSERT_EQ(durations.size(), 1) << rows.join('\n').toStdString();
    rows.removeAll(durations[0]);
    EXPECT_EQ(rows, (QStringList{row("000012", "Dialing Modem", true, "Connected to 5551234"),
                                 row("000012", "Comms Test", true), row("000012", "Departments", true),
                                 row("000012", "Hangup Modem", true, "Modem Disconnected"),
                                 row("000012", "PLUs", false, "User Aborted"),
                                 row("000013", "Dialing Modem", true, "Connected to 5551234"),
                                 row("000013", "Comms Test", true)}));
    EXPECT_EQ(productCount(), before);
    for (const char* name : {"chkGetDepartments", "chkGetPLUs", "chkGetEANs", "chkGetEanLinks"})
        EXPECT_FALSE(child<QCheckBox>(main.get(), name)->isChecked()) << name;
    EXPECT_EQ(main->findChild<QButtonGroup*>("optGetAllRegisterData")->checkedId(), 2);
    EXPECT_TRUE(child<QPushButton>(main.get(), "cmdRetrieve")->isEnabled());
}

// A dial that fails ends the run there: no later register, no "Finished" row, the boxes keep their
// ticks, and the comms log stays open until the next run closes it.
TEST_F(ModemRunTest, FailedDialEndsTheRunUnfinished) {
    RunRegister line(runstate::commsSerial, "000012");
    line.addSendFiles();
    modem.addNumber("5559999", sim::DialAnswer::Busy);
    addModemRegister(line, "000012", "5559999", false);
    addRegister(line, {{"RegisterNumber", "000013"}, {"RegisterCommsLog", "Yes"}});
    database::dbWorking.Execute("UPDATE RegisterParameters SET RegisterCommsLog = 'Yes'");
    tick("chkSendDept");
    pickOnNextSelect({"000012", "000013"});
    child<QPushButton>(main.get(), "cmdSend")->click();

    EXPECT_EQ(modem.dialled(), QList<QByteArray>{"5559999"});
    EXPECT_TRUE(resultRows().filter("Finished").isEmpty());
    EXPECT_TRUE(resultRows().filter("000013").isEmpty());
    EXPECT_TRUE(child<QCheckBox>(main.get(), "chkSendDept")->isChecked());
    EXPECT_TRUE(database::commsLogOpen);
    EXPECT_TRUE(comms::CommsResultWindow::instance().isLoaded());

    // A Retrieve run ends the same way.
    tick("chkGetAndUpdateFDS");
    pickOnNextSelect({"000012"});
    child<QPushButton>(main.get(), "cmdRetrieve")->click();
    EXPECT_EQ(modem.dialled(), (QList<QByteArray>{"5559999", "5559999"}));
    EXPECT_TRUE(resultRows().filter("Finished").isEmpty());
    EXPECT_TRUE(child<QCheckBox>(main.get(), "chkGetAndUpdateFDS")->isChecked());
    EXPECT_TRUE(database::commsLogOpen);
}

// The EC&R's button's test of a register whose dial fails: no test, and the comms log that the test
// opened stays open until the next close of it.
TEST_F(ModemRunTest, FailedDialOfTheEcrButtonsTestRunsNoTest) {
    RunRegister line(runstate::commsSerial, "000012");
    modem.addNumber("5559999", sim::DialAnswer::Busy);
    addModemRegister(line, "000012", "5559999", false);
    database::dbWorking.Execute("UPDATE RegisterParameters SET RegisterCommsLog = 'Yes'");
    onNextModal([](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>("cbRegno");
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText("000012", Qt::MatchStartsWith));
        w->findChild<QPushButton*>("btCommand")->click();
    });
    child<QPushButton>(main.get(), "cmdEditECR")->click();

    EXPECT_EQ(modem.dialled(), QList<QByteArray>{"5559999"});
    EXPECT_TRUE(resultRows().filter("Comms Test").isEmpty()) << resultRows().join('\n').toStdString();
    EXPECT_TRUE(database::commsLogOpen);
    EXPECT_TRUE(comms::CommsResultWindow::instance().isLoaded());
}
