#include "serial_helpers.h"

#include "link/LinkWait.h"
#include "link/StopRequest.h"
#include "platform/ScriptedPrompter.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <QCoreApplication>
#include <QTimer>

using namespace comms;

// The user's Stop during a message to a register that does not answer: one confirmation, one
// address burst on the line, and the message is not written again.
TEST_F(SerialLinkTest, StopButtonDuringAMessagePutsOneBurstOnTheLineAndEndsTheMessage) {
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope(&prompter);
    runstate::ResetProgressForm();
    runstate::ProgressForm::instance().load();
    ASSERT_EQ(sendIdEnq(ct()), 1);
    ct().job = "/20-00/11/";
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
    EXPECT_EQ(ct().job, "/20-00/11/"); // the interrupted transfer's job is left as it was
    runstate::ResetProgressForm();
}
