/*
 * Exercises the event-pumping waits of the serial link, the scoped timing record and the output
 * flush built on both. A wait ends on its condition, its time limit or a stop or abort flag it
 * watches, and serves Qt events meanwhile, which is what lets single-shot timers set those flags
 * in mid-wait. The flags are global, so the fixture resets the link state before and after each
 * test.
 */
#include "serial_helpers.h"

#include "link/LinkOutput.h"
#include "link/LinkWait.h"
#include "runstate/LinkFlags.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace comms;

namespace {

struct WaitTest : ::testing::Test {
    void SetUp() override { resetLinkState(); }
    void TearDown() override { resetLinkState(); }
};

} // namespace

TEST_F(WaitTest, EndsOnItsConditionItsLimitOrAWatchedFlag) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(waitUntil([] { return false; }, 120), WaitEnd::TimeLimit);
    EXPECT_GE(clock.elapsed(), 120);

    // The limit is far above the 30 ms timer, so this result can only come from the condition
    // turning true while events are served.
    bool ready = false;
    QTimer::singleShot(30, [&] { ready = true; });
    EXPECT_EQ(waitUntil([&] { return ready; }, 5000), WaitEnd::Condition);

    QTimer::singleShot(30, [] { runstate::bStopComms = true; });
    clock.restart();
    EXPECT_EQ(waitUntil([] { return false; }, 5000), WaitEnd::Stopped);
    EXPECT_LT(clock.elapsed(), 2000);
    // Cleared by hand so that the waits below start without a stop pending.
    runstate::bStopComms = false;

    QTimer::singleShot(30, [] { runstate::modemAbort = true; });
    EXPECT_EQ(waitUntil([] { return false; }, 5000, WaitOn{false, true}), WaitEnd::Aborted);
    // A flag the wait does not watch leaves it running to its limit.
    EXPECT_EQ(waitUntil([] { return false; }, 60, WaitOn{true, false}), WaitEnd::TimeLimit);
}

TEST_F(WaitTest, AConditionAlreadyTrueOrAFlagAlreadySetEndsAtOnceWithoutPumping) {
    bool pumped = false;
    // A zero-delay timer fires only when events are processed, so it stays unfired as long as both
    // waits return without pumping.
    QTimer::singleShot(0, [&] { pumped = true; });
    EXPECT_EQ(waitUntil([] { return true; }, 1000), WaitEnd::Condition);
    runstate::bStopComms = true;
    EXPECT_EQ(waitUntil([] { return false; }, 1000), WaitEnd::Stopped);
    EXPECT_FALSE(pumped);
    pumpEventsOnce();
    EXPECT_TRUE(pumped);
}

TEST_F(WaitTest, EventsAreServedWhileAWaitRuns) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // About 15 ticks fit into 150 ms; asking for 5 leaves room for a slow machine.
    timer.start(10);
    (void)pauseFor(150);
    EXPECT_GE(ticks, 5);
}

TEST_F(WaitTest, TheTimingRecordIsShortenedAndRestored) {
    const int usual = linkTiming().serialAnswerMs;
    EXPECT_EQ(usual, 5000);
    {
        // The shorter limits last as long as this object, so leaving the block brings the usual
        // ones back.
        ScopedLinkTiming shorter(shortTiming());
        EXPECT_EQ(linkTiming().serialAnswerMs, 250);
    }
    EXPECT_EQ(linkTiming().serialAnswerMs, usual);
}

// A port whose far end never reads cannot drain: the wait ends on Stop, or on the drain limit.
TEST_F(WaitTest, OutputThatCannotDrainEndsOnStopOrItsLimit) {
    StuckLine line(9);
    ASSERT_TRUE(line.isOpen());
    runstate::TlCt.MSComm = &line.port;

    LinkTiming t = shortTiming();
    t.drainLimitMs = 200;
    ScopedLinkTiming timing(t);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(WaitForOutputToFlush(runstate::TlCt));
    EXPECT_GE(clock.elapsed(), 200);

    // With a limit of 60 seconds, a return within 5 can only be due to the stop set at 50 ms.
    t.drainLimitMs = 60000;
    ScopedLinkTiming longer(t);
    QTimer::singleShot(50, [] { runstate::bStopComms = true; });
    clock.restart();
    EXPECT_FALSE(WaitForOutputToFlush(runstate::TlCt));
    EXPECT_LT(clock.elapsed(), 5000);
}
