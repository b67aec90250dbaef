#include "serial_helpers.h"

#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "link/LinkWait.h"
#include "link/StopRequest.h"
#include "platform/ScriptedPrompter.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

using namespace comms;

// The user's Stop during a message to a register that does not answer: one confirmation, one
// address burst on the line, and the message is not written again. The burst is the opening of
// the loop-back test, which leaves its job in the record.
TEST_F(SerialLinkTest, StopButtonDuringAMessagePutsOneBurstOnTheLineAndEndsTheMessage) {
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope(&prompter);
    runstate::ResetProgressForm();
    runstate::ProgressForm::instance().load();
    ASSERT_EQ(sendIdEnq(ct()), 1);
    ct().job = "/20-00/11/";
    ct().recordCount = 7;
    front.faults.deadLine = true;
    const qsizetype before = reg.received.size();

    prompter.answerMsg(platform::vbOK);
    QTimer::singleShot(50, [] { comms::cmdStopComms_Click(); });
    EXPECT_EQ(sendMsg(ct(), runstate::pktData, "0001030100", false), 0);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::stoppedByUser);
    EXPECT_TRUE(runstate::modemAbort);
    (void)waitUntil([&] { return reg.received.size() - before >= 10 + 15; }, 2000, WaitOn{false, false});

    const QByteArray burst = QByteArray("\x04\x04\x04") + "000042" + '\x05';
    const QByteArray after = reg.received.mid(before);
    EXPECT_EQ(after.count("0001030100"), 1);
    EXPECT_EQ(after.count(burst), 1);
    EXPECT_TRUE(after.endsWith(burst));
    EXPECT_EQ(ct().job, "/99-00/");
    EXPECT_EQ(ct().recordCount, 0);
    runstate::ResetProgressForm();
}

// With the comms log and the debugging mode on, the stop's burst is traced as the loop-back
// test's opening: its job line, then the burst, and nothing after it.
TEST_F(SerialLinkTest, TheStopTracesTheLoopBackJobAndItsOneBurst) {
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope(&prompter);
    testsupport::CommsLogFile log;
    testsupport::setOptions("debuggingmode = y\r\n");
    database::OpenTheLogFile();
    base::bDebugMode = true;
    runstate::ResetProgressForm();
    runstate::ProgressForm::instance().load();

    prompter.answerMsg(platform::vbOK);
    comms::cmdStopComms_Click();
    base::bDebugMode = false;
    database::CloseTheLogFile();
    testsupport::setOptions({});
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("Send: /99-00/ for receive"),
                                        QStringLiteral("Send: <EOT><EOT><EOT>000042<ENQ>")}));
    runstate::ResetProgressForm();
}

// The stopped transfer may close the port as soon as the Stop returns: the burst has left it by then.
TEST_F(SerialLinkTest, TheStopsBurstLeavesAPortClosedRightAfterIt) {
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope(&prompter);
    runstate::ResetProgressForm();
    runstate::ProgressForm::instance().load();
    prompter.answerMsg(platform::vbOK);
    comms::cmdStopComms_Click();
    port.setPortOpen(false);
    (void)waitUntil([&] { return reg.received.size() >= 10; }, 2000, WaitOn{false, false});
    EXPECT_EQ(reg.received, QByteArray("\x04\x04\x04"
                                       "000042"
                                       "\x05"));
    runstate::ResetProgressForm();
}

namespace {

// A run's message on a stuck line, with the progress form up.
class StopOnAStuckLine : public ::testing::Test {
protected:
    void SetUp() override {
        resetLinkState();
        ASSERT_TRUE(line.isOpen());
        runstate::TlCt.commsType = runstate::commsSerial;
        runstate::TlCt.MSComm = &line.port;
        runstate::TlCt.regno = QStringLiteral("000042");
        runstate::TlCt.regtype = 370;
        runstate::TlCt.retries = 2;
        runstate::progressForm = &runstate::ProgressForm::instance();
        runstate::ResetProgressForm();
        runstate::ProgressForm::instance().load();
    }

    void TearDown() override {
        runstate::ResetProgressForm();
        runstate::progressForm = nullptr;
        resetLinkState();
    }

    static constexpr int longLimitMs = 20000;
    StuckLine line{8};
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope{&prompter};
    ScopedLinkTiming timing{[] {
        LinkTiming t = shortTiming();
        t.drainLimitMs = longLimitMs;
        t.serialAnswerMs = longLimitMs;
        return t;
    }()};
};

} // namespace

// The stop's own burst cannot drain either: its drain wait and its ACK wait end on the stop flag,
// so the interrupted message ends long before any limit.
TEST_F(StopOnAStuckLine, TheStopEndsTheTransferAtOnce) {
    prompter.answerMsg(platform::vbOK);
    qint64 stopTookMs = -1;
    QTimer::singleShot(100, [&] {
        QElapsedTimer stop;
        stop.start();
        comms::cmdStopComms_Click();
        stopTookMs = stop.elapsed();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(sendMsg(runstate::TlCt, runstate::pktData, "0001030100", false), 0);
    EXPECT_LT(clock.elapsed(), longLimitMs / 2);
    EXPECT_GE(stopTookMs, 0) << "the Stop ran inside the message's wait";
    EXPECT_LT(stopTookMs, longLimitMs / 2);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::stoppedByUser);
    EXPECT_EQ(runstate::ProgressForm::instance().ledColour(), 255);
    EXPECT_EQ(runstate::ProgressForm::instance().currentCmd(), "Comms Failed");
}
