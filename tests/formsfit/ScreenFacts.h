#pragma once

#include <QMargins>
#include <QRect>
#include <QStringList>

class QWidget;

// What the X server and its window manager make of a shown window, read from the server itself: where
// its frame lies and which actions the window manager offers on it. Only on the xcb platform.
namespace formsfit {

bool onXServer();

struct ScreenFacts {
    bool framed = false; // the window manager has put its frame around the window
    QRect frame;         // the frame on the screen, in the window's own (scaled) pixels
    QStringList actions; // the window manager's allowed actions, "_NET_WM_ACTION_" left off
};

// Waits until the window manager has framed the window (at most a few seconds).
ScreenFacts screenFacts(QWidget* window);

// Waits until the program's own view of the window's frame has caught up with the window manager's, so
// that what is checked is what the screen shows (at most a few seconds; at once off an X server).
void awaitWindowManager(QWidget* window);

// Waits until the window manager has put the window's frame with its top left corner at `corner` (a pixel
// either way for the rounding of a scale) and the program's view has caught up; false where it has not
// within a few seconds. At once true off an X server.
bool awaitFrameAt(QWidget* window, const QPoint& corner);

// Sets the window's frame extents on the server as a window manager reports them, without moving the
// window: a late report of the window manager, played by a test.
void reportFrameExtents(QWidget* window, const QMargins& frame);

} // namespace formsfit
