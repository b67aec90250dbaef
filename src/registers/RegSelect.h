#pragma once

#include <QList>
#include <QString>

#include <cstdint>

// What a caller of the register selection form sets before it shows the form, and what the form leaves
// for it afterwards. The form itself (frmRegSelect) belongs to the gui library, which installs it.
namespace registers {

struct SelectedRegister {
    QString regno;       // as stored in RegisterParameters
    int16_t regtype = 0; // its type code
};

inline QList<SelectedRegister> selectedRegisters; // the ticked registers in grid order, from 0
inline QString operationTitle;                    // the form's caption ("s" added for two or more)
inline QString operationVerb;                     // the action button's caption
inline bool bRegSelectOk = false;                 // the action button closed the form
// An export is running: the form lists the registers that hold a RAM image (an allram row 0).
inline bool bExporting = false;
inline bool bKbdConversionSelect = false;
// The register picked last in any form; register combos and the selection preselect it.
inline QString lastRegisterNumberUsed;

using RegSelectForm = void (*)();
void setRegSelectForm(RegSelectForm show);
// Shows the form modally; without an installed form nothing happens and bRegSelectOk stays as it was.
void ShowRegSelect();

} // namespace registers
