#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The desktop's text viewer, which the program opens on the text files it has written (a report) and
// does not wait for. The viewer is the program the site settings name ([Viewer] TextViewer), started
// with the file as its only argument and never through a shell ("xdg-open" when the settings are silent).
namespace platform {

// Starts a program with its arguments, detached; false when it could not be started.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
void setProgramStarter(ProgramStarter start); // tests record the call; empty: the viewer itself is started

// Opens a file the program wrote or the user picked. A viewer that ends in failure without showing it
// ("xdg-open" with a kind of file the desktop has no program for) is told later, from the event loop,
// naming the file. False when no viewer could be started, which the caller tells in its own words.
// The viewer outlives the program.
[[nodiscard]] bool showInTextViewer(const QString& path);

} // namespace platform
