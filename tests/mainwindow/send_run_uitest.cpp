// The Send run from the window: registers picked in the selection form, served one after another over
// serial, socket and HTTP, with their rows, comms log and the panel reset at the end.
#include "run_helpers.h"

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

#include <QCheckBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

namespace {

// With PALQUIN_SCREENSHOT_DIR set (a run under Xvfb), the whole screen as <dir>/<name>.png.
void screenShot(const QString& name) {
    const QByteArray dir = qgetenv("PALQUIN_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

struct Sample {
    QByteArray regno;
    QByteArray job;
    QString caption;
    QString currentCmd;
};

} // namespace

class SendRunTest : public RunTest {};

TEST_F(SendRunTest, ThreeRegistersOverSerialSocketAndHttp) {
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
    // Mid-run, on the socket register's department packet: the window is busy but for the CommsTest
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
        screenShot("send-mid-run");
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
    for (const QString& line : work.read("PalquinLog.Txt").split('\n'))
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
    screenShot("send-after-run");
}
