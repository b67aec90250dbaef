// The modem status form shown modally as a run shows it, dialling the simulated modem.
#include "registers_helpers.h"

#include "link/CommsResult.h"
#include "registers/CommsParams.h"
#include "registers/CommsTest.h"
#include "registers/Modem.h"
#include "registers/frModemStatus.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "sim/SimRegister.h"
#include "sim/SimSerial.h"

#include "support/Screenshot.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace registers;

namespace {

// Shows the real status form modally over a fake main window and acts on it from timers, because
// exec() does not return until the dial has ended. Each test loads a register, starts a timer that
// watches the status label, and then runs the form; the timer acts once the label shows that the
// dial is waiting. The form reports back through the main window's result flag, which each test
// first sets to the opposite of what it expects. One number connects to a simulated register, and
// the other never answers.
constexpr int modemPort = 7;

class ModemStatusForm : public ::testing::Test {
protected:
    void SetUp() override {
        regtest::resetRegisterState();
        runstate::progressForm = &runstate::ProgressForm::instance();
        modem.timing = regtest::fastSimModem();
        modem.addNumber("5551234", sim::DialAnswer::Connect, front.slavePath());
        // A number that gives no result keeps the dial waiting, so that the Hangup button can be
        // pressed during the wait.
        modem.addNumber("5550000", sim::DialAnswer::Silence);
        platform::SerialControl::setDevicePath(modemPort, modem.portPath());
        for (const auto& [regno, number] : {std::pair{"000042", "5551234"}, std::pair{"000043", "5550000"}})
            db.addRegister(QString::fromLatin1(regno), {{"RegType", 370},
                                                        {"RegisterPort", modemPort},
                                                        {"RegisterBaudRate", 9600},
                                                        {"RegisterParity", "None"},
                                                        {"RegisterDataBits", 8},
                                                        {"RegisterStopBits", 1},
                                                        {"RegisterModemNumber", QString::fromLatin1(number)},
                                                        {"RegisterModemTimeout", 300}});
        regtest::openResults();
    }
    void TearDown() override {
        // Closes the port while its path and the modem still exist.
        main.serial.setPortOpen(false);
        platform::SerialControl::setDevicePath(modemPort, {});
        runstate::progressForm = nullptr;
        regtest::resetRegisterState();
    }

    void load(const QString& regno) {
        setCommsParamsForRegno(regno);
        // A failure here leaves load() only; the test that called it goes on.
        ASSERT_TRUE(setTlCtFromCommsParams());
        dialNumber = CommsParams.modemNumber.trimmed();
    }

    comms::ScopedLinkTiming linkTiming{fastTiming()};
    registers::ScopedModemTiming modemTiming{fastModem()};
    regtest::ShippedDatabase db;
    regtest::FakeMainWindow main;
    sim::SimRegister reg{"000042", 370};
    sim::SimSerialFront front{reg};
    sim::SimModem modem;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope{&prompter};
};

TEST_F(ModemStatusForm, DialsOnceShowsTheDialAndCloses) {
    load("000042");
    // Set after SetUp chose the fast timing, and only for this test; the watch timer needs the
    // form to stay in this wait for a while.
    modem.timing.dialDelayMs = 200; // time to look at the form while it waits
    frModemStatus form;
    QStringList seen;
    // Once the dial is under way, inside its waits.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The timer fires every millisecond from the start of exec(), so earlier stages of the
        // dial are passed over here.
        if (form.findChild<QLabel*>("lblFrModemStatus")->text() != "Waiting for Connection") return;
        // Stopped before anything else, so that the checks are made once even if events are
        // processed during them.
        watch.stop();
        seen << form.findChild<QLabel*>("lblFrModemInfo")->text();
        form.close(); // the close box does nothing
        seen << (form.isVisible() ? "open" : "closed");
        form.Form_Activate(); // a second activation dials nothing
        testsupport::saveShot(&form, "frModemStatus");
    });
    watch.start(1);
    // Starts as false, so the true found afterwards must have come from this dial.
    main.modemResult = false;
    form.exec();
    EXPECT_EQ(seen,
              (QStringList{"Dialing ECR 000042, on 5551234.\r\n\r\nComms Settings are: COM7 at 9600,N,8,1",
                           "open"}));
    EXPECT_TRUE(main.modemResult);
    // A single entry, although the form was activated a second time during the dial.
    EXPECT_EQ(modem.dialled(), QList<QByteArray>{"5551234"});
    EXPECT_TRUE(CommsParams.modemConnected);
    EXPECT_TRUE(main.frameVisible);
    EXPECT_TRUE(CommsTest(false)) << "the register answers over the modem line";
    EXPECT_TRUE(reg.jobs.contains("/99-00/"));

    // The same number next: the form closes at once, nothing on the line.
    const qsizetype heard = modem.received().size();
    regtest::openResults();
    frModemStatus again;
    again.exec();
    EXPECT_TRUE(main.modemResult);
    EXPECT_EQ(modem.received().size(), heard);
    EXPECT_TRUE(regtest::resultRows().isEmpty());
}

// The form's Hangup inside the dial's wait: No lets the dial go on; Yes hangs up, the dial fails
// with a row that names the hang-up, and the form closes once.
TEST_F(ModemStatusForm, HangupAnsweredNoThenYes) {
    load("000043");
    frModemStatus form;
    auto* hangup = form.findChild<QPushButton*>("cmdFrModemHangup");
    auto* status = form.findChild<QLabel*>("lblFrModemStatus");
    QStringList seen;
    QTimer waiting; // once the dial waits for its result
    QObject::connect(&waiting, &QTimer::timeout, [&] {
        if (status->text() != "Waiting for Connection") return;
        waiting.stop();
        // The answer is queued before the click, since the click opens the question and needs the
        // reply at once.
        prompter.answerMsg(platform::vbNo);
        QTest::mouseClick(hangup, Qt::LeftButton);
        // After No the button has its caption back, but the status label keeps the text of the
        // request.
        seen << hangup->text() << status->text();
        // The 20 ms pause returns control to the dial, so the second click meets a wait that has
        // really gone on after No.
        QTimer::singleShot(20, [&] {
            prompter.answerMsg(platform::vbYes);
            QTest::mouseClick(hangup, Qt::LeftButton);
            // The form is already closed when the click returns; the test does not have to wait
            // for the dial to time out.
            seen << (form.isVisible() ? "open" : "closed");
        });
    });
    waiting.start(1);
    // Starts as true, so the failed dial has to set it to false.
    main.modemResult = true;
    form.exec();
    EXPECT_EQ(seen, (QStringList{"&Hangup", "Hangup requested . . .", "closed"}));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0].prompt, "Please confirm you wish to hangup the modem.");
    EXPECT_EQ(prompter.messages()[0].title, "Hangup Requested");
    EXPECT_EQ(prompter.messages()[0].style,
              platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
    EXPECT_FALSE(main.modemResult);
    EXPECT_TRUE(runstate::bStopComms);
    // Two clicks but one hang-up: the one answered No never reached the main window.
    EXPECT_EQ(main.hangups, 1);
    // The run buttons are switched off and then on again, in that order and once each.
    EXPECT_EQ(main.runButtons, (QList<bool>{false, true}));
    EXPECT_FALSE(main.serial.portOpen());
    // The hang-up writes its row first, and the dial it interrupted then adds its own with the
    // reason.
    EXPECT_EQ(regtest::resultRows(),
              (QStringList{"Hangup Modem Ok Modem Disconnected", "Dialing Modem Failed Hangup Requested"}));
    EXPECT_FALSE(CommsParams.modemConnected);
}

} // namespace
