/*
 * Keeps the window pointer and the running flag in function-local statics: runWindow raises error
 * 91 until setRunWindow has installed a window, and guards must not nest, since the inner
 * destructor clears the flag.
 */
#include "mainwindow/RunWindow.h"

#include "base/FailSafe.h"

namespace mainwindow {
namespace {
RunWindow*& installed() {
    static RunWindow* w = nullptr;
    return w;
}
bool& running() {
    static bool r = false;
    return r;
}
} // namespace

void setRunWindow(RunWindow* window) {
    installed() = window;
}

RunWindow& runWindow() {
    if (!installed()) base::raise(91, QStringLiteral("Object variable or With block variable not set"));
    return *installed();
}

RunGuard::RunGuard() {
    running() = true;
}

RunGuard::~RunGuard() {
    running() = false;
}

bool RunGuard::active() {
    return running();
}

} // namespace mainwindow
