/*
 * Connects the start-up code to Qt's override cursor, desktop services and event handlers.
 */
#include "startup/QtStartupSupport.h"

#include "platform/EndProgram.h"
#include "startup/Help.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace startup {

ScreenPointer screenPointer() {
    return QGuiApplication::overrideCursor() ? ScreenPointer::Hourglass : ScreenPointer::Default;
}

void setScreenPointer(ScreenPointer pointer) {
    if (pointer == ScreenPointer::Hourglass) {
        // Override cursors stack, so repeated calls must not push another one.
        if (!QGuiApplication::overrideCursor()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // One restore removes only the top cursor; the loop empties the stack, including cursors
    // pushed by other code.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void installDesktopHelpViewer() {
    setHelpViewer([](const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); });
}

void runHandler(const std::function<void()>& body) {
    try {
        body();
    } catch (const platform::ProgramEnded&) {
    }
}

} // namespace startup
