#pragma once

#include <functional>

class QMargins;
class QRect;
class QSize;
class QWidget;

// Where a window lies on its screen: the frame and title bar a window manager puts around it, the room
// the screen's free area leaves it, and the place where it opens.
namespace platform {

// Where a window opens: centred on its owner (the window it was opened from; the screen's free area for
// a window opened from none), centred on the screen's free area, or with its top left corner a quarter
// of the free space in from the free area's. Frame and title bar are counted in the window's size.
enum class Placement { CentreOnOwner, CentreOnScreen, QuarterInOnScreen };

// Records where the window opens and puts it there now. Fitting (FormFit.h) puts it there again once it
// knows the window's size and frame. A dialog that records nothing opens centred on its owner, as Qt's
// dialogs do.
void placeWindow(QWidget* window, Placement placement);
// Puts the window where its recorded placement says (a window without one stays), on the screen.
void applyPlacement(QWidget* window);
// Called at every activation of a window: at the first, when a window manager has framed it, it is put
// where its placement says once more, counted with its real frame (after `beforePlacing`, when given).
// Later activations leave it where the user has moved it.
void placeAtFirstActivation(QWidget* window, const std::function<void()>& beforePlacing = {});

// The frame around a window from the rectangles the platform reports for the frame and the window: none
// while a window manager is still putting the frame together: where the frame does not hold the window
// (reported at a passing size or place), or is thicker below the window than above it (the window put in
// at the frame's corner, not yet moved down under the title bar).
QMargins frameAround(const QRect& frame, const QRect& window);

// The frame around the window, its title bar included: as the platform reports it once a window manager
// has framed the window; before that, the frame of another framed window of the program (a window
// manager frames them alike), else room for a frame and title bar as large as a window manager's may be;
// where the platform reports a frame without a title bar (the offscreen platform), room for one too.
QMargins frameMargins(const QWidget* window);
// The window with its frame and title bar, where they lie on the screen, or will lie once a window
// manager frames the window where it was placed.
QRect outlineOnScreen(const QWidget* window);

// On a screen scaled by a fraction, the pixel that rounding to the screen's pixels may take off a
// window's width or height, or add to its frame's (Qt may give a window one pixel less than it was set
// to); none on a screen scaled by a whole number.
int scaleRounding(const QWidget* window);

// The room for the window itself on its screen's free area, its frame and title bar taken off.
QSize roomOnScreen(const QWidget* window);

// Keeps the window, its title bar included, inside the free area of its screen.
void keepOnScreen(QWidget* window);

// A maximised or full-screen window takes the size the window manager gives it: resizing or moving it
// would end that state.
bool sizedByWindowManager(const QWidget* window);

// Shows a main window maximised. Its normal size, which a window manager restores, and its size where
// none maximises it, is the screen's free area with room for its title bar and frame.
void showMaximisedOnScreen(QWidget* window);

} // namespace platform
