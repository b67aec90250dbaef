// The main window's side of a modem connection: its serial control, the "Modem Connected" frame with
// the clock and the Hangup button, and its hang-up rule, with a run's dial through the modem status form.
#include "registers_helpers.h"

#include "database/CommsLog.h"
#include "link/CommsResult.h"
#include "mainwindow/frmMain.h"
#include "registers/CommsParams.h"
#include "registers/CommsTest.h"
#include "registers/Modem.h"
#include "registers/ModemClock.h"
#include "registers/ModemWindow.h"
#include "registers/frModemStatus.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "sim/SimRegister.h"
#include "sim/SimSerial.h"

#include "support/Screenshot.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace registers;

namespace {

// Puts a real main window in front of a simulated modem whose one number leads to a simulated
// register, and checks what the window shows and records as a call begins and ends. The fixture
// maps COM7 to the modem and stores a register that uses it; dial() then goes from the stored
// settings through the modal status form to the window's own result flag. One test follows a call
// through clock, hangup and redial. The other sets the connection state by hand and checks the
// hang-up rule alone.
constexpr int modemPort = 7;

class ModemMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        regtest::resetRegisterState();
        runstate::progressForm = &runstate::ProgressForm::instance();
        modem.timing = regtest::fastSimModem();
        // Calling this number joins the line to the pty of the simulated register, so a comms test
        // after the dial talks to reg.
        modem.addNumber("5551234", sim::DialAnswer::Connect, front.slavePath());
        platform::SerialControl::setDevicePath(modemPort, modem.portPath());
        db.addRegister("000042", {{"RegType", 370},
                                  {"RegisterPort", modemPort},
                                  {"RegisterBaudRate", 9600},
                                  {"RegisterParity", "None"},
                                  {"RegisterDataBits", 8},
                                  {"RegisterStopBits", 1},
                                  {"RegisterModemNumber", "5551234"},
                                  {"RegisterModemTimeout", 100}});
        // A child widget counts as visible only while its window is shown, so the frame is hidden
        // first and the window shown after it; from then on the frame's visibility depends on the
        // dial and the hangup alone.
        main.findChild<QGroupBox*>("fraModemStatus")->hide();
        main.show();
        setModemClock([this] { return clockMs; });
        regtest::openResults();
    }
    void TearDown() override {
        // The port mapping is static and would outlive the fixture, whose modem and pty go away
        // after this.
        platform::SerialControl::setDevicePath(modemPort, {});
        runstate::progressForm = nullptr;
        regtest::resetRegisterState();
    }

    template <typename T> T* c(const char* name) { return main.findChild<T*>(QString::fromLatin1(name)); }

    // The register's turn up to its comms test, as a run takes it.
    bool dial() {
        setCommsParamsForRegno("000042");
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(setTlCtFromCommsParams());
        dialNumber = CommsParams.modemNumber.trimmed();
        frModemStatus form(&main);
        form.exec();
        // The outcome is read from the window, where the form leaves it, and not from exec().
        return main.modemResult;
    }

    regtest::ShippedDatabase db; // before the window: the window's controls outlive nothing of it
    comms::ScopedLinkTiming linkTiming{fastTiming()};
    registers::ScopedModemTiming modemTiming{fastModem()};
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope{&prompter};
    frmMain main;
    sim::SimRegister reg{"000042", 370};
    // The front holds on to reg, so reg has to be declared before it.
    sim::SimSerialFront front{reg};
    sim::SimModem modem;
    qint64 clockMs = 5'000'000;
};

TEST_F(ModemMainWindow, ADialShowsTheFrameTheClockRunsAndHangupEndsIt) {
    ASSERT_TRUE(dial());
    EXPECT_EQ(runstate::TlCt.MSComm, &registers::modemWindow().MSComm1());
    EXPECT_TRUE(c<QGroupBox>("fraModemStatus")->isVisible());
    EXPECT_EQ(c<QGroupBox>("fraModemStatus")->title(), "Modem Connected");
    EXPECT_TRUE(c<QTimer>("Timer1")->isActive());
    EXPECT_TRUE(CommsTest(false));
    EXPECT_TRUE(reg.jobs.contains("/99-00/"));

    // The test's clock stands still during the dial, so the connection is exactly 65 seconds old:
    // one minute and five seconds. Calling the timer's slot directly saves waiting for a real
    // tick.
    clockMs += 65'000;
    main.Timer1_Timer();
    EXPECT_EQ(c<QLabel>("lblModemStatus")->text(), "00:01:05");
    EXPECT_EQ(c<QLabel>("lblConnectedTo")->text(), "5551234");
    testsupport::saveShot(&main, "frmMain-modem-connected");

    // Starts the results again, so that the rows compared below come from the hangup and not from
    // the dial or the comms test.
    regtest::openResults();
    QTest::mouseClick(c<QPushButton>("cmdHangupModem"), Qt::LeftButton);
    EXPECT_EQ(c<QPushButton>("cmdHangupModem")->text(), "Stopping...");
    EXPECT_FALSE(c<QGroupBox>("fraModemStatus")->isVisible());
    EXPECT_FALSE(c<QTimer>("Timer1")->isActive());
    EXPECT_EQ(c<QLabel>("lblModemStatus")->text(), "Modem Disconnected");
    EXPECT_TRUE(runstate::bStopComms);
    EXPECT_TRUE(bHangupRequested);
    EXPECT_FALSE(CommsParams.modemConnected);
    EXPECT_FALSE(c<QAction>("mnuHangupModem")->isEnabled());
    EXPECT_EQ(modem.escapes(), 1);
    EXPECT_EQ(regtest::resultRows(), (QStringList{"Hangup Modem Ok Modem Disconnected",
                                                  "Hangup Modem Ok Duration of connection 00:01:05."}));

    // A second click while it reads "Stopping..." does nothing.
    QTest::mouseClick(c<QPushButton>("cmdHangupModem"), Qt::LeftButton);
    EXPECT_EQ(regtest::resultRows().size(), 2);

    // The next dial gives the button its caption back.
    ASSERT_TRUE(dial());
    EXPECT_EQ(c<QPushButton>("cmdHangupModem")->text(), "&Hangup");
}

// The main window's hang-up rule.
TEST_F(ModemMainWindow, HangupDecision) {
    // The first three fields are the input of the rule, the last two what must follow: a hang-up
    // row, and whether the port is still open.
    struct Case {
        bool force;
        bool connected;
        bool setting;
        bool hangsUp;
        bool portOpenAfter;
    };
    // A hang-up happens when forced, or when connected with the setting on. The port stays open
    // only in the fourth case, a call kept up because the setting is off. In the last case there
    // is no call to end, so no row is written, yet the port is closed.
    const QList<Case> cases = {
        {true, false, false, true, false},  {true, true, false, true, false},
        {false, true, true, true, false},   {false, true, false, false, true},
        {false, false, true, false, false},
    };
    auto& port = registers::modemWindow().MSComm1();
    for (const Case& k : cases) {
        SCOPED_TRACE(QString("force %1 connected %2 setting %3")
                         .arg(k.force)
                         .arg(k.connected)
                         .arg(k.setting)
                         .toStdString());
        regtest::openResults();
        // The fourth case leaves the port open, so it is closed before the port number and
        // settings are set again.
        port.setPortOpen(false);
        port.setCommPort(modemPort);
        port.setSettings(QStringLiteral("9600,N,8,1"));
        port.setPortOpen(true);
        runstate::TlCt.regno = QStringLiteral("000042");
        CommsParams.modemConnected = k.connected;
        CommsParams.connectedModemNumber = k.connected ? QStringLiteral("5551234") : QString();
        CommsParams.modemHangup = k.setting;
        main.handleModemHangup({}, k.force);
        EXPECT_EQ(regtest::resultRows().contains("Hangup Modem Ok Modem Disconnected"), k.hangsUp);
        EXPECT_EQ(port.portOpen(), k.portOpenAfter);
        // Only a call that was up and was not hung up may still count as connected; a forced
        // hang-up clears the flag even with the setting off.
        EXPECT_EQ(CommsParams.modemConnected, k.connected && !k.hangsUp);
        EXPECT_EQ(c<QAction>("mnuHangupModem")->isEnabled(), CommsParams.modemConnected);
    }
}

} // namespace
