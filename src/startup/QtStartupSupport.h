#pragma once

#include <functional>

// The screen's mouse pointer, the desktop help viewer and the boundary of the forms' event handlers.
namespace startup {

enum class ScreenPointer { Default, Hourglass };
ScreenPointer screenPointer();
void setScreenPointer(ScreenPointer pointer);

// Opens the help file with the desktop's viewer.
void installDesktopHelpViewer();

// Runs an event handler body. An end of the program asked for inside it has already told the
// application to quit, so it stops at this boundary instead of unwinding through Qt.
void runHandler(const std::function<void()>& body);

} // namespace startup
