/*
 * Checks the call stack that the FS_ macros keep: the text of its entries, its limit of 1000
 * stored levels, and what remains of it after mismatched exits and exceptions. The helper nest
 * opens a chosen number of frames and runs a callback while all of them are open, so a test can
 * look at the full stack from inside. Once nest has returned or thrown, the depth must be back at
 * 0.
 */
#include "errortrap_helpers.h"

#include "errortrap/FailSafeLayer.h"
#include "errortrap/FailSafeState.h"

#include <gtest/gtest.h>

namespace {

// Level k carries remaining = start - k + 1, so nest(4) puts remaining=4 at level 1 and
// remaining=1 at level 4, where atBottom runs.
void nest(int remaining, const std::function<void()>& atBottom) {
    FS_SUB_ARGS("nest", QStringLiteral("(remaining=%1)").arg(remaining));
    if (remaining > 1)
        nest(remaining - 1, atBottom);
    else
        atBottom();
}

// Keeps entry and exit lines only, so the start line does not shift the indexes used by the
// caller.
QList<QByteArray> traceLines(const QByteArray& log) {
    QList<QByteArray> out;
    for (const QByteArray& line : log.split('\n'))
        if (line.contains("] ->") || line.contains("] <-")) out.append(line);
    return out;
}

} // namespace

TEST(CallStack, EntriesCarryDepthTabsFileSignatureAndArguments) {
    LayerEnv env;
    QStringList seen;
    nest(4, [&] { seen = errortrap::openFrames(); });
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], "1 : failsafe_stack_test.cpp : Sub nest : (remaining=4)");
    // The tabs number one less than the depth, hence three at level 4 and none at level 1.
    EXPECT_EQ(seen[3], "4 : \t\t\tfailsafe_stack_test.cpp : Sub nest : (remaining=1)");
    EXPECT_EQ(errortrap::stackDepth(), 0);
    EXPECT_TRUE(
        errortrap::layer().callStack[0].startsWith("FailSafe(tm) : Program START <03-04-2026, 05:06:07>"));
}

TEST(CallStack, ProcedureWithoutArgumentsDumpsEmptyParentheses) {
    LayerEnv env;
    QString top;
    {
        FS_FUNC("readConfigFile");
        // Copied while the frame is open, as the end of the block removes it.
        top = errortrap::openFrames().value(0);
    }
    EXPECT_EQ(top, "1 : failsafe_stack_test.cpp : Function readConfigFile : ()");
}

TEST(CallStack, MismatchedExitResetsDepthAndStackRefillsFromLevelOne) {
    LayerEnv env;
    errortrap::fsPUSH("a.cpp", "Sub A", "()");
    errortrap::fsPUSH("b.cpp", "Sub B", "()");
    // This exit matches neither open frame. The depth drops straight to 0 instead of to 1, so A is
    // given up along with B.
    errortrap::fsPOP("x.cpp", "Sub X");
    EXPECT_EQ(errortrap::stackDepth(), 0);
    errortrap::fsPOP("a.cpp", "Sub A"); // an exit at depth 0 leaves it there
    EXPECT_EQ(errortrap::stackDepth(), 0);
    errortrap::fsPUSH("c.cpp", "Sub C", "()");
    EXPECT_EQ(errortrap::openFrames(), QStringList{"1 : c.cpp : Sub C : ()"});
}

TEST(CallStack, ThousandAndFiveNestedCallsStayWithinTheStackAndUnwind) {
    LayerEnv env;
    env.writeIni(
        "[Log File]\nWrite To Disk=1\nCapture To Disk=1\n[include]\nResources=0\nMemory=0\nUser=0\n");
    int deepest = 0;
    qint64 countAtBottom = 0;
    nest(1005, [&] {
        deepest = errortrap::stackDepth();
        countAtBottom = errortrap::layer().traceCount;
        EXPECT_EQ(errortrap::openFrames().size(), 1000);
        // Slot 0 holds the program start entry, so level 1000 sits at index 1000.
        EXPECT_TRUE(errortrap::layer().callStack[1000].startsWith("1000 : "));
    });
    EXPECT_EQ(deepest, 1005);
    EXPECT_EQ(countAtBottom, 1005); // levels above 1000 count but write nothing
    EXPECT_EQ(errortrap::stackDepth(), 0);
    // All 1005 entries count, but only the 1000 exits from level 1000 downwards do: 1005 + 1000 =
    // 2005. The first exit written is therefore number 1006.
    EXPECT_EQ(errortrap::layer().traceCount, 2005);

    const QList<QByteArray> lines = traceLines(env.readProgramFile("error.log"));
    ASSERT_EQ(lines.size(), 2000);
    EXPECT_TRUE(lines[999].contains("[01000]"));
    // Level 1000 has remaining = 1005 - 1000 + 1 = 6 and 999 tabs.
    EXPECT_TRUE(lines[999].contains(" ->" + QByteArray(999, '\t') +
                                    "failsafe_stack_test.cpp : Sub nest : (remaining=6)"));
    EXPECT_TRUE(lines[1000].contains("[01006]"));
    EXPECT_TRUE(lines[1000].contains(" <-" + QByteArray(999, '\t') +
                                     "failsafe_stack_test.cpp : Sub nest : (remaining=6)"));
    EXPECT_TRUE(lines[1999].contains(" <-failsafe_stack_test.cpp : Sub nest : (remaining=1005)"));
}

TEST(CallStack, ErrorCarriesTheStackOfTheMomentItWasRaised) {
    LayerEnv env;
    try {
        nest(3, [] { base::raise(11, {}, {}); });
        FAIL();
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.number(), 11);
        EXPECT_EQ(e.description(), "Division by zero");
        // The frames are gone by the time the handler runs, so the error must hold its own copy.
        ASSERT_EQ(e.callStack().size(), 3);
        EXPECT_TRUE(e.callStack()[2].startsWith("3 : \t\t"));
    }
    EXPECT_EQ(errortrap::stackDepth(), 0);
}

TEST(CallStack, StackOfAnUnwindingForeignExceptionIsKept) {
    LayerEnv env;
    try {
        nest(2, [] { throw std::runtime_error("boom"); });
    } catch (const std::exception&) {
    }
    // A std::runtime_error cannot carry the frames, so the layer keeps them until the next
    // procedure is entered and left normally.
    EXPECT_EQ(errortrap::unwoundFrames().size(), 2);
    { FS_SUB("later"); }
    EXPECT_TRUE(errortrap::unwoundFrames().isEmpty());
}
