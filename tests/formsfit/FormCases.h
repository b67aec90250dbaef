#pragma once

#include "platform/gui/WindowPlace.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class frmMain;

// Every form of the program, each opened as its opener opens it, on a working database with rows in
// every list a form shows.
namespace formsfit {

using Inspect = std::function<void(QWidget* window)>;

struct FormCase {
    QString name;
    // Opens the form, runs `inspect` on it once it is shown and loaded, and closes it.
    std::function<void(const Inspect& inspect)> run;
    // Where the window opens (none: the window manager sizes and places it), and whether it is a
    // fixed dialog without minimise and maximise buttons, as the form's design gives them.
    std::optional<platform::Placement> opens;
    bool fixedDialog = false;
};

// Adds the registers and rows the forms show to the session's working database.
void fillDatabase();

// The splash form, which must be opened before the main window loads.
FormCase splashCase();
// The box the start shows before the main window, through the program's own dialogs: over no window, and
// over a window without a frame as the splash form is.
QList<FormCase> startupBoxCases();
// The main window, maximised and restored.
QList<FormCase> mainWindowCases(frmMain* main);
// Every other form; those opened from an editor open over it moved off the screen's centre.
QList<FormCase> formCases(frmMain* main);

// Puts a window that forms are opened from in its normal state, at two thirds of the screen where it may
// be resized, with its title bar at the top left corner of the screen's free area, and waits until the
// window manager has it there. A form opened from it that is centred on the screen in place of on it,
// or the other way round, then opens away from its place.
void moveOffCentre(QWidget* owner);

} // namespace formsfit
