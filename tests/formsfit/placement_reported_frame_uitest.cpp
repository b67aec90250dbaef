// The frame a window manager reports around a window, taken as the window's frame only where it holds
// the window with its title bar above: while the window manager is still framing a window it may report
// the frame at a passing size or place, or with the window still at its corner, and a window placed from
// that would open off its place.
#include "platform/gui/WindowPlace.h"

#include <QMargins>
#include <QRect>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QMargins& m, std::ostream* os) {
    *os << '(' << m.left() << ", " << m.top() << ", " << m.right() << ", " << m.bottom() << ')';
}

TEST(PlacementReportedFrame, AFrameIsTakenOnlyWhereItHoldsTheWindow) {
    const QRect window(400, 300, 500, 400);
    struct Case {
        const char* name;
        QRect frame;
        QMargins taken;
    };
    const Case cases[] = {
        {"a frame with its title bar", window.adjusted(-5, -30, 5, 5), QMargins(5, 30, 5, 5)},
        {"no frame yet", window, QMargins()},
        {"a frame a pixel narrower than the window", QRect(400, 270, 499, 435), QMargins()},
        {"a frame a pixel shorter than the window", QRect(395, 300, 510, 399), QMargins()},
        {"a frame the window's size at the window manager's first place", QRect(0, 0, 500, 400), QMargins()},
        {"a frame as large, not yet moved with the window", window.adjusted(-5, -30, 5, 5).translated(0, 31),
         QMargins()},
        {"the window at the frame's corner, not yet under its title bar", window.adjusted(0, 0, 2, 21),
         QMargins()},
        {"a frame alike all round, without a title bar", window.adjusted(-2, -2, 2, 2), QMargins(2, 2, 2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::frameAround(c.frame, window), c.taken);
    }
}
