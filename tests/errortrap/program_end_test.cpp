#include "errortrap_helpers.h"

#include "base/FailSafe.h"
#include "errortrap/FailSafeLayer.h"
#include "link/LinkWait.h"
#include "link/StopRequest.h"
#include "platform/EndProgram.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

void failingClick() {
    FS_SUB("cmdFails_Click");
    base::raise(5);
}

struct WaitCase {
    const char* name;
    std::function<void()> wait;
};
void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}
std::string caseName(const ::testing::TestParamInfo<WaitCase>& info) {
    return info.param.name;
}

} // namespace

// A fatal error raised by a handler that another procedure's wait serves ends the program at once: the
// waiting procedure writes no further row, log line or byte, whichever wait it was in.
class FatalErrorInAWait : public ::testing::TestWithParam<WaitCase> {};
TEST_P(FatalErrorInAWait, LeavesTheWaitingProcedureNoFurtherStep) {
    LayerEnv env;
    QStringList steps;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { dispatch(failingClick); }, Qt::QueuedConnection);
    dispatch([&] {
        FS_SUB("pollRegisters");
        GetParam().wait();
        steps << QStringLiteral("after the first wait");
        GetParam().wait();
        steps << QStringLiteral("after the second wait");
    });
    EXPECT_EQ(env.endedCode, 1);
    EXPECT_TRUE(steps.isEmpty()) << steps.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(errortrap::stackDepth(), 0);
}
INSTANTIATE_TEST_SUITE_P(
    Waits, FatalErrorInAWait,
    ::testing::Values(WaitCase{"WaitUntil", [] { (void)comms::waitUntil([] { return false; }, 3000); }},
                      WaitCase{"Pause", [] { (void)comms::pauseFor(3000); }},
                      WaitCase{
                          "ModemWait",
                          [] {
                              (void)comms::waitUntil([] { return false; }, 3000, comms::WaitOn{false, true});
                          }},
                      WaitCase{"Wait", [] { comms::Wait(3); }},
                      WaitCase{"EventsOnce", [] { comms::pumpEventsOnce(); }}),
    caseName);

// A wait that runs while the end unwinds the waiting procedure (in a destructor) neither throws nor waits.
TEST(FatalErrorInAWait, AWaitInADestructorOfTheUnwindEndsAtOnce) {
    LayerEnv env;
    struct WaitsOnExit {
        comms::WaitEnd* end;
        ~WaitsOnExit() {
            *end = comms::waitUntil([] { return false; }, 3000);
        }
    };
    comms::WaitEnd end = comms::WaitEnd::Condition;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { dispatch(failingClick); }, Qt::QueuedConnection);
    dispatch([&] {
        FS_SUB("pollRegisters");
        const WaitsOnExit onExit{&end};
        (void)comms::waitUntil([] { return false; }, 3000);
    });
    EXPECT_EQ(env.endedCode, 1);
    EXPECT_EQ(end, comms::WaitEnd::Stopped);
}
