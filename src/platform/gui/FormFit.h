#pragma once

#include "platform/gui/WindowPlace.h"

class QFont;
class QHeaderView;
class QSize;
class QString;
class QWidget;

// The forms are laid out from designs made for a narrower font than this platform's, at a fixed screen
// size. When a window is shown (and, for a FormDialog, again once its first activation has filled in
// its lists and names), fitForm makes the design fit the fonts and screen it meets:
//
// - every control that shows a text (label, button, check box, frame title, list, tab strip, grid
//   heading) grows to its text; where it then reaches the control beside or below it, everything from
//   that control on moves over by the shortfall, as a column or row put into the design, so the
//   design's alignments and order stay; a frame or page grows with what it holds, and a frame's
//   controls start below its title;
// - a grid's columns then grow to show the cells in view whole, by as much as the screen leaves the
//   window across;
// - a window larger than the screen's free area, its title bar counted, first takes the room its lists,
//   grids and multi-line text boxes can spare (they scroll by themselves, each keeping a few lines), what
//   lies beyond them coming back with their edges; a window still larger shows its controls in a page
//   that scrolls, its menu bar staying above, the row of its command buttons below and a list that
//   stands alone down its left side beside it, in view; a window's title bar and edges are kept on the
//   screen; a dialog without a maximise button keeps the size it is fitted to;
// - the first fitting puts the window where it opens (WindowPlace.h), its size now known.
//
// Forms with Qt layouts are fitted by their layouts; inside them, a container whose controls are placed
// by hand is fitted as above. Fitting otherwise only grows a form, and a list, grid or text box that gave
// up room keeps the size it gave up to, so fitting may run again.
namespace platform {

void fitForm(QWidget* window);
// For a form that is not a FormDialog (which fits itself after its load): fitForm runs when the form is
// first shown, before it is painted.
void fitOnFirstShow(QWidget* window);

// The fixed-pitch font a form's design names, for text laid out in columns; where this platform has no
// fixed-pitch font of that name, its own fixed-pitch font at the same size.
QFont fixedPitchFont(const QString& family, double points);

// The width a grid's heading needs to show whole, with room for the sort mark where a click sorts.
int headingWidth(const QHeaderView* header, int section);

} // namespace platform
