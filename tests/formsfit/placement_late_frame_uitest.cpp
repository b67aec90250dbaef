// A window manager may report a window's frame after the window's last move or resize: openbox, kept
// waiting on a busy machine, sometimes gives a window it has just maximised its new size first and its
// new frame afterwards. The frame the program places and keeps windows by is the one last reported.
#include "support/XvfbDisplay.h"

#include "platform/gui/WindowPlace.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

const char* const kChildTest = "PlacementLateFrame.DISABLED_OnTheDisplay";
constexpr int kFramingLimitMs = 10000;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// Sets the window's frame extents as a window manager reports them, without moving the window.
void reportFrame(QWidget* window, const QMargins& m) {
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const quint32 extents[4] = {quint32(m.left()), quint32(m.right()), quint32(m.top()), quint32(m.bottom())};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4, extents);
    xcb_flush(c);
}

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
    reportFrame(&window, late);
    const QRect expected = window.geometry().marginsAdded(late);
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform::outlineOnScreen(&window) == expected; }, kFramingLimitMs))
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
