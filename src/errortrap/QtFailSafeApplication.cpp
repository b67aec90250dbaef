/*
 * Connects the error layer to a Qt widgets program. The application object installs functions for
 * screen data, wait cursor and form locking along with the error dialog, and takes them out when
 * it is destroyed. Its notify override sends events through deliverGuarded, so an exception from
 * an event handler ends in fsHandleException and does not unwind into Qt's event loop.
 */
#include "errortrap/QtFailSafeApplication.h"

#include "errortrap/FailSafeCapture.h"
#include "errortrap/FailSafeHooks.h"
#include "errortrap/frmFAILSAFE.h"

#include <QInputDevice>
#include <QScreen>
#include <QWidget>

namespace errortrap {

namespace {

std::optional<ScreenInfo> primaryScreenInfo() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    ScreenInfo info;
    info.bitsPerPixel = screen->depth();
    info.width = screen->size().width();
    info.height = screen->size().height();
    // A touch pad counts as a mouse too.
    for (const QInputDevice* device : QInputDevice::devices())
        if (device->type() == QInputDevice::DeviceType::Mouse ||
            device->type() == QInputDevice::DeviceType::TouchPad)
            info.mousePresent = true;
    return info;
}

// Only the forms that are visible now are disabled, and only they are enabled again.
void enableVisibleForms(bool enable) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->setEnabled(enable);
}

// Qt keeps override cursors on a stack, so each call with true needs one with false.
void showHourglass(bool busy) {
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

QtFailSafeApplication::QtFailSafeApplication(int& argc, char** argv) : QApplication(argc, argv) {
    installProviders();
}

QtFailSafeApplication::~QtFailSafeApplication() {
    // Runs before the QApplication base is destroyed, so the hooks are gone while Qt is still
    // usable.
    removeProviders();
}

bool QtFailSafeApplication::notify(QObject* receiver, QEvent* event) {
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool QtFailSafeApplication::deliverGuarded(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (...) {
        // current_exception() is valid just inside the handler. The false returned next tells Qt
        // that the event was not handled.
        fsHandleException(std::current_exception());
        return false;
    }
}

void QtFailSafeApplication::installProviders() {
    setScreenInfoProvider(primaryScreenInfo);
    setBusyPointer(showHourglass);
    setFormsEnabler(enableVisibleForms);
    installErrorDialog();
}

void QtFailSafeApplication::removeProviders() {
    setScreenInfoProvider({});
    setBusyPointer({});
    setFormsEnabler({});
    removeErrorDialog();
}

} // namespace errortrap
