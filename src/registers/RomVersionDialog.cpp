/*
 * Keeps one dialog function in a file-local pointer and calls through it; a later registration
 * replaces the earlier one.
 */
#include "registers/RomVersionDialog.h"

namespace registers {

namespace {
RomVersionDialog registered = nullptr;
}

void setRomVersionDialog(RomVersionDialog dialog) {
    registered = dialog;
}

void showRomVersionDialog(const RomVersionDetails& details, QWidget* parent) {
    if (registered) registered(details, parent);
}

} // namespace registers
