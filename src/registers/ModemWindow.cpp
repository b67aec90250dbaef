/*
 * Keeps one pointer to the main window, never deleting it; modemWindow() raises error 91 while it
 * is null, and hasModemWindow() lets a caller test first.
 */
#include "registers/ModemWindow.h"

#include "base/FailSafe.h"

namespace registers {
namespace {
ModemWindow*& installed() {
    static ModemWindow* w = nullptr;
    return w;
}
} // namespace

void setModemWindow(ModemWindow* window) {
    installed() = window;
}

ModemWindow& modemWindow() {
    if (!installed()) base::raise(91, QStringLiteral("Object variable or With block variable not set"));
    return *installed();
}

bool hasModemWindow() {
    return installed() != nullptr;
}

} // namespace registers
