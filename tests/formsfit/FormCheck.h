#pragma once

#include "platform/gui/WindowPlace.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The check of one open window as a user sees it on the screen it is shown on: every control that shows
// a text is wide enough for it, a grid's cells show their texts whole where the window has room for
// them, every control lies inside its window (or the scrolled page that holds it) and shows whole in its
// container, and the window with its title bar fits the screen's free area. Each fault is one line naming
// the form, the control and what is wrong.
namespace formsfit {

QStringList misfits(QWidget* window, const QString& formName);

// How far a window may lie from its place: its frame and title bar decide where its outline lies, the
// frame rounds to whole pixels of a scaled screen, and integer halving drops one more.
constexpr int kPlaceTolerance = 3;

// The window opens where its design says (`opens`; none: not looked at) and, a fixed dialog, can be
// neither resized nor maximised and asks for no minimise or maximise button. On an X server the window's
// frame and the actions offered on it are read from the server and its window manager.
QStringList openingFaults(QWidget* window, const QString& formName, std::optional<platform::Placement> opens,
                          bool fixedDialog);

} // namespace formsfit
