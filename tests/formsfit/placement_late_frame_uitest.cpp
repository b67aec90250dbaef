// A window manager may report a window's frame after the window's last move or resize: openbox, kept
// waiting on a busy machine, sometimes gives a window it has just maximised its new size first and its
// new frame afterwards. The frame the program places and keeps windows by is the one last reported.
#include "ScreenFacts.h"
#include "support/XvfbDisplay.h"

#include "platform/gui/WindowPlace.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const char* const kChildTest = "PlacementLateFrame.DISABLED_OnTheDisplay";
constexpr int kFramingLimitMs = 10000;

TEST(PlacementLateFrame, DISABLED_OnTheDisplay) {
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor(
        [&window] { return platform::outlineOnScreen(&window).top() < window.geometry().top(); },
        kFramingLimitMs))
        << "openbox did not frame the window";

    const QMargins late(3, 40, 3, 3);
    formsfit::reportFrameExtents(&window, late);
    const QRect expected = window.geometry().marginsAdded(late);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return platform::outlineOnScreen(&window) == expected; }, kFramingLimitMs))
        << "the outline stayed at the earlier frame";
    EXPECT_EQ(platform::roomOnScreen(&window).height(),
              window.screen()->availableGeometry().height() - late.top() - late.bottom());
}

TEST(PlacementLateFrame, AFrameReportedAfterTheWindowsLastMoveIsTheFrameTaken) {
    testsupport::XvfbDisplay display;
    QString why;
    if (!display.start(&why) || !display.startWindowManager(&why))
        GTEST_SKIP() << "no X server with a window manager: " << why.toStdString();
    const testsupport::ChildRun run = testsupport::runTestCaseOn(display, QString::fromLatin1(kChildTest));
    EXPECT_TRUE(run.passed()) << run.output.toStdString();
}

} // namespace
