// The Send run from the window: registers picked in the selection form, served one after another over
// serial, socket and HTTP, with their rows, comms log and the panel reset at the end.
#include "run_helpers.h"
#include "startup/ModalHelper.h"

#include "mainwindow/SendRun.h"

#include "base/NumberTexts.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "link/CommsResult.h"
#include "link/frmTLProgress.h"
#include "mainwindow/RunWindow.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "support/Screenshot.h"
#include "support/WorkingDatabase.h"
#include "support/XvfbDisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

struct Sample {
    QByteArray regno;
    QByteArray job;
    QString caption;
    QString currentCmd;
};

} // namespace

class SendRunTest : public RunTest {
protected:
    // With `withShots`, the whole screen mid-run and after it (see SendRunOnScreen).
    void sendToThreeRegisters(bool withShots = false);
};

void SendRunTest::sendToThreeRegisters(bool withShots) {
    RunRegister serial(comms::commsSerial, "000012");
    RunRegister socket(comms::commsMws, "");
    RunRegister http(comms::commsWeb, "");
    socket.mws->chunk = 1; // the register's replies arrive a byte at a time
    for (RunRegister* r : {&serial, &socket, &http}) {
        r->addSendFiles();
        addRegister(*r, {{"RegisterCommsLog", r == &http ? "No" : "Yes"}});
    }
    addProductsAndDepartment();
    tick("chkSendTime");
    tick("ChkSendLogo");
    tick("chkSendDept");
    child<QRadioButton>(main.get(), "optSendPluOption(4)")->click();
    for (RunRegister* r : {&serial, &socket, &http})
        database::dbWorking.Execute("INSERT INTO tblLogoText (RegisterNumber, RegType, LogoLine, LogoText) "
                                    "VALUES (?, 370, 1, 'SHOP')",
                                    {r->regno()});

    // Every job as it arrives, with what the progress form says at that moment.
    QList<Sample> samples;
    for (RunRegister* r : {&serial, &socket, &http}) {
        auto previous = r->reg.onJob;
        r->reg.onJob = [&samples, r, previous](const QByteArray& job) {
            const comms::ProgressForm& form = comms::ProgressForm::instance();
            samples.append({r->reg.regno, job, form.caption(), form.currentCmd()});
            return previous ? previous(job) : sim::SimJobVerdict{};
        };
    }
    // Mid-run, on the socket register's date-and-time packet: the window is busy but for the CommsTest
    // boxes, the tab strips and the Hangup button.
    bool sampled = false;
    observer.holdAt(socket.reg, 2, [&] {
        sampled = true;
        for (const char* name :
             {"cmdSend", "cmdRetrieve", "cmdClearSend", "chkSendDept", "cmdEditECR", "cmdEditProducts"})
            EXPECT_FALSE(child<QWidget>(main.get(), name)->isEnabled()) << name;
        for (const char* name : {"ChkTest", "ChkRtvTest", "sstSend", "sstGet", "cmdHangupModem"})
            EXPECT_TRUE(child<QWidget>(main.get(), name)->isEnabled()) << name;
        EXPECT_FALSE(child<QMenu>(main.get(), "mnuFile")->menuAction()->isEnabled());
        EXPECT_TRUE(mainwindow::RunGuard::active());
        EXPECT_FALSE(main->close()); // the close box is refused until the run ends
        EXPECT_GT(comms::ProgressForm::instance().bar().maximum(), 0);
        if (withShots) {
            EXPECT_TRUE(testsupport::screenShot("send-mid-run"));
        }
    });

    pickOnNextSelect({serial.regno(), socket.regno(), http.regno()});
    child<QPushButton>(main.get(), "cmdSend")->click();
    EXPECT_TRUE(sampled);
    EXPECT_FALSE(mainwindow::RunGuard::active());

    // The registers in the grid's order, each with its jobs in the sections' order.
    QStringList order;
    for (const sim::SimEvent& e : observer.events)
        if (order.isEmpty() || order.last() != QString::fromLatin1(e.regno))
            order << QString::fromLatin1(e.regno);
    ASSERT_EQ(order.size(), 3) << order.join(' ').toStdString();
    QStringList expectedRows = {QString(59, u' ') + "Started"};
    for (const QString& regno : order) {
        SCOPED_TRACE(regno.toStdString());
        const QString R = comms::RNFormat(regno);
        QList<Sample> mine;
        for (const Sample& s : samples)
            if (s.regno == regno.toLatin1()) mine << s;
        QStringList seen;
        for (const Sample& s : mine)
            seen << QString::fromLatin1(s.job) + " | " + s.caption + " | " + s.currentCmd;
        // The HTTP interface answers its own connection test in place of the loop-back job.
        const QString test = regno == http.regno() ? "ct" : "/99-00/";
        EXPECT_EQ(seen, (QStringList{
                            test + " | Test Comms to ECR " + R + " | Checking Status of Register . . .",
                            "/90-00/ | Retrieve from ECR " + R + " | Updating File Data Structure",
                            "/10-00/ | Send to ECR " + R + " | Sending PLUs",
                            "/10-00/ | Send to ECR " + R + " | Sending EANs",
                            "/10-00/ | Send to ECR " + R + " | Setting the ECRs Date && Time . . .",
                            "/10-00/ | Send to ECR " + R + " | Sending Receipt Logo",
                            "/10-01/ | Send to ECR " + R + " | Sending Departments",
                        }));
        expectedRows << row(R, "Comms Test", true) << row(R, "Update FDS", true)
                     << row(R, "Modified PLU's & EAN's", true) << row(R, "Date & Time", true)
                     << row(R, "Receipt Logo", true) << row(R, "Departments", true, "1 records");
    }
    expectedRows << QString(59, u' ') + "Finished";
    EXPECT_EQ(resultRows(), expectedRows);
    for (RunRegister* r : {&serial, &socket, &http}) {
        EXPECT_EQ(r->reg.files[1].records.size(), 1);
        EXPECT_EQ(r->reg.files[0x11].records.size(), 1);
        EXPECT_EQ(r->reg.files[0x31].records.size(), 1);
    }

    // One header heads the two logged registers; the panel is reset, the registers' marks cleared,
    // the products' marks kept.
    int headers = 0;
    for (const QByteArray& line : work.read("PalquinLog.Txt").split('\n'))
        if (line.startsWith("Date/Time: ")) ++headers;
    EXPECT_EQ(headers, 1);
    for (const char* name : {"chkSendTime", "ChkSendLogo", "chkSendDept"})
        EXPECT_FALSE(child<QCheckBox>(main.get(), name)->isChecked()) << name;
    EXPECT_EQ(mainwindow::pluSendOption, 3);
    EXPECT_EQ(
        database::dbWorking.scalar("SELECT count(*) FROM RegisterParameters WHERE RegisterModified <> 0")
            .toInt(),
        0);
    EXPECT_EQ(database::dbWorking.scalar("SELECT count(*) FROM tblPluRetail WHERE Modified <> 0").toInt(), 2);
    EXPECT_TRUE(child<QPushButton>(main.get(), "cmdSend")->isEnabled());
    if (withShots) {
        // The results window to the lower right, off the reset send panel.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().startsWith("Communications Results"))
                w->move(w->screen()->geometry().bottomRight() -
                        QPoint(w->frameGeometry().width(), w->frameGeometry().height()));
        EXPECT_TRUE(testsupport::screenShot("send-after-run"));
    }
}

TEST_F(SendRunTest, ThreeRegistersOverSerialSocketAndHttp) {
    sendToThreeRegisters();
}

// ---- On screen: the same run under Xvfb, with the screenshots of the notes.

const char* const kOnScreenTest = "SendRunTest.DISABLED_ThreeRegistersOnScreen";

// Runs only as the child of SendRunOnScreen.ShotsMidRunAndAfter, on its display. The replies may
// wait for a screenshot: the link's time limits are those of a slow line.
TEST_F(SendRunTest, DISABLED_ThreeRegistersOnScreen) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    comms::ScopedLinkTiming timing{onScreenTiming()};
    sendToThreeRegisters(true);
}

TEST(SendRunOnScreen, ShotsMidRunAndAfter) {
    expectShotsOnScreen(kOnScreenTest, {"send-mid-run.png", "send-after-run.png"});
}

// Stop pressed while the first register's products are on their way: one address burst goes on its
// line, its remaining sections say "User Aborted" and the next register is served in full.
TEST_F(SendRunTest, StopOnAHeldPacketEndsOnlyThatRegister) {
    RunRegister serial(comms::commsSerial, "000012");
    RunRegister socket(comms::commsMws, "");
    for (RunRegister* r : {&serial, &socket}) {
        r->addSendFiles();
        addRegister(*r);
    }
    addProductsAndDepartment();
    tick("chkSendTime");
    tick("chkSendDept");
    child<QRadioButton>(main.get(), "optSendPluOption(4)")->click();
    // The line after the stop: one address burst, nothing more.
    int burstsBeforeStop = -1;
    qsizetype heardBeforeStop = -1;
    observer.holdAt(serial.reg, 0, [&] {
        burstsBeforeStop = serial.serial->burstsSeen();
        heardBeforeStop = serial.reg.received.size();
        prompter.answerMsg(platform::vbOK);
        child<QPushButton>(main.get(), "cmdStopComms")->click();
    });
    pickOnNextSelect({serial.regno(), socket.regno()});
    child<QPushButton>(main.get(), "cmdSend")->click();
    EXPECT_EQ(serial.serial->burstsSeen(), burstsBeforeStop + 1);
    EXPECT_EQ(serial.reg.received.mid(heardBeforeStop), QByteArray("\x04\x04\x04"
                                                                   "000012\x05"));

    const QString R = socket.regno();
    EXPECT_EQ(
        resultRows(),
        (QStringList{QString(59, u' ') + "Started", row("000012", "Comms Test", true),
                     row("000012", "Update FDS", true), row("000012", "PLU's & EAN's", false, "User Aborted"),
                     row("000012", "Date & Time", false, "User Aborted"),
                     row("000012", "Departments", false, "User Aborted"), row(R, "Comms Test", true),
                     row(R, "Update FDS", true), row(R, "Modified PLU's & EAN's", true),
                     row(R, "Date & Time", true), row(R, "Departments", true, "1 records"),
                     QString(59, u' ') + "Finished"}));
}

// 300 departments for a department file of 200: the directory is read once more, then the failed
// row ends the register's sections.
TEST_F(SendRunTest, NoRoomAfterOneRereadEndsTheSections) {
    RunRegister serial(comms::commsSerial, "000012");
    serial.addSendFiles();
    serial.reg.files[1].directoryRecords = 200;
    addRegister(serial);
    dao::Statement insert =
        database::dbWorking.Prepare("INSERT INTO tblDepartments (DeptNum, [Group], Price) VALUES (?, 1, 1)");
    for (int d = 1; d <= 300; ++d)
        insert.execute({d});
    database::dbWorking.Execute("INSERT INTO FuncText (RegisterNumber, RegType, FuncNo, FuncText) VALUES "
                                "('000012', 370, 1, 'CASH')");
    tick("chkSendDept");
    tick("ChkSendFunctionText");
    pickOnNextSelect({serial.regno()});
    child<QPushButton>(main.get(), "cmdSend")->click();

    EXPECT_EQ(observer.jobsOf("000012"), (QList<QByteArray>{"/99-00/", "/90-00/", "/90-00/"}));
    EXPECT_EQ(resultRows(), (QStringList{QString(59, u' ') + "Started", row("000012", "Comms Test", true),
                                         row("000012", "Update FDS", true),
                                         row("000012", "Departments", false, "No room in file [300 -> 200]"),
                                         QString(59, u' ') + "Finished"}));
}

// A socket connection that goes down in the middle of the logo fails that section only.
TEST_F(SendRunTest, DroppedConnectionFailsThatSectionOnly) {
    RunRegister socket(comms::commsMws, "");
    socket.addSendFiles();
    addRegister(socket, {{"RegisterModified", 0}});
    database::dbWorking.Execute("INSERT INTO tblLogoText (RegisterNumber, RegType, LogoLine, LogoText) "
                                "VALUES (?, 370, 1, 'SHOP')",
                                {socket.regno()});
    database::dbWorking.Execute("INSERT INTO tblDepartments (DeptNum, [Group], Price) VALUES (7, 1, 1)");
    tick("ChkSendLogo");
    tick("chkSendDept");
    // The logo is the first data packet; the register takes the department packet after it again.
    bool dropped = false;
    auto previous = socket.reg.onDataPacket;
    socket.reg.onDataPacket = [&](int index, const QByteArray& packet) {
        if (previous) previous(index, packet);
        if (dropped) return;
        dropped = true;
        socket.reg.dropAtDataPacket = index;
        QTimer::singleShot(0, [&] {
            socket.reg.dropAtDataPacket = -1;
            socket.reg.dropRequested = false;
        });
    };
    // The directory of the register that is not flagged modified.
    for (const sim::SimFile& f : socket.reg.files)
        testsupport::addFdsRow(database::dbWorking, socket.regno(), f.number, f.fieldSizes,
                               f.recordCountForHeader(), f.labelSize);
    pickOnNextSelect({socket.regno()});
    child<QPushButton>(main.get(), "cmdSend")->click();

    const QStringList rows = resultRows();
    ASSERT_EQ(rows.size(), 5) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows[2].startsWith(row(socket.regno(), "Receipt Logo", false))) << rows[2].toStdString();
    EXPECT_EQ(rows[3], row(socket.regno(), "Departments", true, "1 records"));
}

// Two picked registers of the Halcyra server: one question for the run, its answer in one row.
TEST_F(SendRunTest, OneHalcyraQuestionForTheRun) {
    RunRegister serial(comms::commsSerial, "000012");
    RunRegister socket(comms::commsMws, "");
    for (RunRegister* r : {&serial, &socket}) {
        r->addSendFiles();
        r->reg.addFile(0x0F, 1, {30}, 0).directoryRecords = 14;
        addRegister(*r, {{"RegisterModified", 0}});
        for (const sim::SimFile& f : r->reg.files)
            testsupport::addFdsRow(database::dbWorking, r->regno(), f.number, f.fieldSizes,
                                   f.recordCountForHeader(), f.labelSize);
        database::dbWorking.Execute(
            "INSERT INTO tblTcpConfig (RegisterNumber, GamingInterface) VALUES (?, 2)", {r->regno()});
    }
    tick("chkSendTcpConfig");
    prompter.answerMsg(platform::vbNo);
    pickOnNextSelect({serial.regno(), socket.regno()});
    child<QPushButton>(main.get(), "cmdSend")->click();

    int questions = 0;
    for (const auto& asked : prompter.messages())
        if (asked.prompt.startsWith(
                "You have selected one or more registers that are configured for a Halcyra"))
            ++questions;
    EXPECT_EQ(questions, 1);
    const QStringList rows = resultRows();
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[1], QString(17, u' ') + QString("Halcyra Transaction ID's").leftJustified(30) + " " +
                           QString(10, u' ') + " Changes not allowed");
    EXPECT_FALSE(mainwindow::bAllowHalcTransChange);
}

// Under option 33 a run of success rows closes its window; one failed row keeps it open.
TEST_F(SendRunTest, Option33ClosesOnlyAWindowWithoutFailures) {
    testsupport::setOptions("commsresultonerroronly = y\r\n");
    RunRegister serial(comms::commsSerial, "000012");
    serial.addSendFiles();
    addRegister(serial);
    addProductsAndDepartment();
    tick("chkSendDept");
    pickOnNextSelect({serial.regno()});
    child<QPushButton>(main.get(), "cmdSend")->click();
    EXPECT_FALSE(comms::CommsResultWindow::instance().isLoaded());

    // No function texts: a failed row with an empty comment, so the last-error text shows.
    tick("ChkSendFunctionText");
    pickOnNextSelect({serial.regno()});
    child<QPushButton>(main.get(), "cmdSend")->click();
    EXPECT_TRUE(comms::CommsResultWindow::instance().isLoaded());
    EXPECT_TRUE(resultRows().contains(row("000012", "Function Text", false, "Unknown Error")));
    EXPECT_TRUE(resultRows().filter("No data to send").isEmpty());
    testsupport::setOptions({});
}

// The EC&R's button: the settings form with "Test Comms", then the test's rows and its message.
TEST_F(SendRunTest, EcrButtonTestsTheRegisterPickedInItsForm) {
    RunRegister serial(comms::commsSerial, "000012");
    addRegister(serial, {{"RegisterCommsLog", "Yes"}});
    onNextModal([](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>("cbRegno");
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText("000012", Qt::MatchStartsWith));
        auto* test = w->findChild<QPushButton*>("btCommand");
        ASSERT_NE(test, nullptr);
        EXPECT_EQ(test->text(), "Test Comms");
        test->click();
    });
    prompter.answerMsg(platform::vbOK);
    child<QPushButton>(main.get(), "cmdEditECR")->click();
    EXPECT_EQ(resultRows(), (QStringList{QString(59, u' ') + "Started", row("000012", "Comms Test", true),
                                         QString(59, u' ') + "Finished"}));
    EXPECT_EQ(prompter.messages().value(0).title, "Comms Test Result");
    EXPECT_TRUE(work.read("PalquinLog.Txt").contains("ECR 000012"));
    EXPECT_FALSE(mainwindow::RunGuard::active());
}
