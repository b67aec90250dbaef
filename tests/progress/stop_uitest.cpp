/*
 * Presses Stop on the real progress window while the link runs through a serial control and a pty
 * to a simulated register. The click asks the scripted prompter, and a confirmed stop sends its
 * own burst down the line, where the front counts bursts and frames. The outcome comes back
 * through the link error and the progress model. The link's state is global, so the fixture builds
 * it before each test and clears it afterwards.
 */
#include "link/Conversation.h"
#include "link/LinkTiming.h"
#include "link/StopRequest.h"
#include "link/frmTLProgress.h"
#include "platform/ScriptedPrompter.h"
#include "platform/serial/SerialControl.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "sim/SimRegister.h"
#include "sim/SimSerial.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace comms;

namespace {

// The progress window over a serial register 000042 on a pty, as a run has it.
class StopOnSerial : public ::testing::Test {
protected:
    static constexpr int portNumber = 9;

    void SetUp() override {
        runstate::TlCt = runstate::comms_t{};
        runstate::bStopComms = false;
        runstate::modemAbort = false;
        runstate::lastLinkError = 0;
        ASSERT_TRUE(front.isOpen());
        // The port number must lead to the pty before the port is opened, since opening is what
        // uses the path.
        platform::SerialControl::setDevicePath(portNumber, front.slavePath());
        port.setCommPort(portNumber);
        port.setSettings(QStringLiteral("9600,N,8,1"));
        port.setPortOpen(true);
        runstate::TlCt.commsType = runstate::commsSerial;
        // A plain pointer to a fixture member: TearDown replaces TlCt so that it does not outlive
        // the port.
        runstate::TlCt.MSComm = &port;
        runstate::TlCt.regno = QStringLiteral("000042");
        runstate::TlCt.regtype = 370;
        runstate::TlCt.retries = 2;
        form = frmTLProgress::install(&main);
        runstate::UpdateProgress("Retrieving", "Reading PLUs", "");
        runstate::ShowProgressForm(false);
    }

    void TearDown() override {
        runstate::ResetProgressForm();
        port.setPortOpen(false);
        platform::SerialControl::setDevicePath(portNumber, {});
        runstate::TlCt = runstate::comms_t{};
        runstate::bStopComms = false;
        runstate::modemAbort = false;
    }

    QPushButton* stopButton() { return form->findChild<QPushButton*>("cmdStopComms"); }

    // Lets the pty carry what was written to the simulated register.
    void settle() {
        // Waits the full time instead of stopping at the first burst, so that one burst too many
        // would also be counted.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200)
            QTest::qWait(10);
    }

    // Members are built in this order and destroyed in reverse. The scope needs the prompter, and
    // the front needs the register, for as long as they live.
    platform::ScriptedPrompter prompts;
    platform::ScopedPrompter scope{&prompts};
    sim::SimRegister reg{"000042", 370};
    sim::SimSerialFront front{reg};
    platform::SerialControl port;
    QWidget main;
    frmTLProgress* form = nullptr;
    ScopedLinkTiming timing{[] {
        LinkTiming t;
        t.burstPauseMs = 5;
        // Kept above the 4000 ms allowed in the waiting test, so that a wait which merely ran out
        // could not pass for one ended by the stop.
        t.serialAnswerMs = 5000;
        t.drainLimitMs = 1000;
        return t;
    }()};
};

} // namespace

TEST_F(StopOnSerial, ConfirmedStopPutsExactlyOneBurstOnTheLine) {
    prompts.answerMsg(platform::vbOK);
    QTest::mouseClick(stopButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(front.burstsSeen(), 1);
    EXPECT_EQ(front.framesSeen(), 0) << "no job follows the burst";
    // The literal is split because a hex escape takes in every hex digit after it: written in one
    // piece, the register's digits would become part of the last \x04.
    EXPECT_EQ(reg.received, QByteArray("\x04\x04\x04"
                                       "000042"
                                       "\x05"));
    EXPECT_EQ(runstate::lastLinkError, 22);
    EXPECT_EQ(runstate::ProgressForm::instance().ledColour(), 255);
    EXPECT_EQ(runstate::ProgressForm::instance().currentCmd(), "Comms Failed");
}

TEST_F(StopOnSerial, StopButtonWorksWhileAConversationWaits) {
    front.faults.noEnq = true; // the register never turns the line round: the program waits
    runstate::TlCt.job = "/20-0003/";
    ASSERT_EQ(sendIdEnq(runstate::TlCt), 1);
    runstate::TlCt.send.block = 0;
    ASSERT_EQ(sendJob(runstate::TlCt, "/20-0003/"), 1);

    // The timer fires only while events are processed, so the click comes from inside the wait of
    // sendEot below. With the button as its context, it is dropped if the button goes away first.
    QTimer::singleShot(100, stopButton(), [this] {
        prompts.answerMsg(platform::vbOK);
        QTest::mouseClick(stopButton(), Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    // The earlier steps returned 1 for success; a stopped conversation must not.
    EXPECT_NE(sendEot(runstate::TlCt, true), 1);
    EXPECT_LT(clock.elapsed(), 4000) << "the wait ended on the stop, not on its time limit";
    EXPECT_EQ(runstate::lastLinkError, 22);
    EXPECT_EQ(runstate::TlCt.job, QByteArray("/99-00/")) << "the stop's loop-back test leaves its job";
    settle();
    EXPECT_EQ(front.burstsSeen(), 2) << "the run's own burst and the stop's";
}
