/*
 * Checks the scripted prompter, the request to end the program and the error trap's frame stack,
 * with no window involved. ScopedPrompter puts the test's own object behind prompter(), so queued
 * answers are used first and the style's default button answers after that. The end request and
 * the raised error both travel as exceptions, and the tests check what is left once the stack has
 * unwound.
 */
#include "errortrap/FailSafeLayer.h"
#include "platform/EndProgram.h"
#include "platform/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ScriptedPrompter, AnswersFromScriptThenWithTheDefaultButton) {
    ScriptedPrompter p;
    ScopedPrompter scope(&p);
    p.answerMsg(vbCancel);
    EXPECT_EQ(prompter().msgBox("first", vbOKCancel, "T"), vbCancel);
    struct Case {
        int style;
        int expected;
    } cases[] = {{vbOKOnly, vbOK},
                 {vbOKCancel + vbDefaultButton2, vbCancel},
                 {vbYesNo + vbQuestion, vbYes},
                 {vbYesNo + vbDefaultButton2, vbNo},
                 {vbYesNoCancel + vbDefaultButton3, vbCancel},
                 {vbAbortRetryIgnore + vbDefaultButton2, vbRetry}};
    for (const auto& c : cases)
        EXPECT_EQ(prompter().msgBox("x", c.style, {}), c.expected) << c.style;
    // One scripted answer and six default answers: a box is recorded whichever way it was
    // answered.
    ASSERT_EQ(p.messages().size(), 7);
    EXPECT_EQ(p.messages().first().title, "T");
}

TEST(EndProgram, HandlerSeesTheRequestAndTheCallerUnwinds) {
    EndProgram::reset();
    int seen = -1;
    EndProgram::setHandler([&](int code) { seen = code; });
    bool after = false;
    EXPECT_THROW(
        {
            EndProgram::now(3);
            after = true;
        },
        ProgramEnded);
    EXPECT_FALSE(after);
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(EndProgram::requested());
    EndProgram::reset();
    EndProgram::setHandler({});
}

namespace {
void nest(int n) {
    FS_SUB("nest");
    if (n > 0)
        nest(n - 1);
    else if (n == 0)
        base::raise(5, "deep", "test");
}
} // namespace

// nest(2) enters with n = 2, 1 and 0 and raises in the last, so three frames are open; unwinding
// must close them all again.
TEST(FailSafe, ErrorCarriesTheFramesOpenWhenRaised) {
    try {
        nest(2);
        FAIL();
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_EQ(e.callStack().size(), 3);
    }
    EXPECT_EQ(errortrap::stackDepth(), 0);
}
