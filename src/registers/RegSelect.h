#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The register selection form as the core reaches it, the mode flags it lists by, and the registers a run
// serves. The form itself (frmRegSelect) belongs to the gui library, which installs it.
namespace registers {

struct SelectedRegister {
    QString regno;       // as stored in RegisterParameters
    int16_t regtype = 0; // its type code
};

// The ticked registers in grid order; no value when the form closed without its action button (or with
// nothing ticked).
using RegisterSelection = std::optional<QList<SelectedRegister>>;

// The registers the run going on serves, in order, from 0: the Send and Retrieve runs' selection, the
// copy's targets.
inline QList<SelectedRegister> selectedRegisters;
// An export is running: the form lists the registers that hold a RAM image (an allram row 0).
inline bool bExporting = false;
inline bool bKbdConversionSelect = false;
// The register picked last in any form; register combos and the selection preselect it.
inline QString lastRegisterNumberUsed;

// Shows the form modally with `title` as its caption ("s" added for two or more ticked) and `verb` on its
// action button, and gives what was ticked.
using RegSelectForm = RegisterSelection (*)(const QString& title, const QString& verb);
void setRegSelectForm(RegSelectForm show);
// The installed form's selection; without an installed form nothing is selected.
RegisterSelection selectRegisters(const QString& title, const QString& verb);

} // namespace registers
