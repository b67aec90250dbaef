#include "registers/RegSelect.h"

namespace registers {

namespace {
RegSelectForm installedForm = nullptr;
}

void setRegSelectForm(RegSelectForm show) {
    installedForm = show;
}

void ShowRegSelect() {
    if (installedForm) installedForm();
}

} // namespace registers
