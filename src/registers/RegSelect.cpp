/*
 * Holds the installed form's function and forwards to it; without one, callers get the same empty
 * result as from a closed form.
 */
#include "registers/RegSelect.h"

namespace registers {

namespace {
RegSelectForm installedForm = nullptr;
}

void setRegSelectForm(RegSelectForm show) {
    installedForm = show;
}

RegisterSelection selectRegisters(const QString& title, const QString& verb) {
    if (!installedForm) return std::nullopt;
    return installedForm(title, verb);
}

} // namespace registers
