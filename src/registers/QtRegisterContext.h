#pragma once

#include "registers/RegisterContext.h"

#include <QString>

#include <cstdint>

class QTableView;
class QWidget;

namespace platform {
class FlexGrid;
}

// The current register of the per-register editor forms. These reach the form's controls by name,
// so any form that carries them can use them: the combo "cbRegno", the labels "lblRegisterName" and
// "lblRegisterType", and (the register settings form only) the combo "cbRegisterType".
namespace registers {

// Fills cbRegno with the registers that have file fds_File (see registerComboList) and selects the last
// register used, else the first; selecting runs the form's own selection handler. An empty list stays
// without a selection. The handler is the form's slot on currentIndexChanged. Forms call it once, when they
// are first shown, not at every activation: every message box re-activates a form here.
void GUIpopulate_cbRegno(QWidget& current_Form, int16_t fds_File, bool include_Reg_Names = false,
                         bool only_Tcp_Regs = false);

// The register number of the selected entry; "" when nothing is selected.
QString GetRegisterNumber(const QWidget& current_Form);
// The type code as text: from the database for reg_Num ("0" for Null), else the selected entry of the
// form's cbRegisterType up to its first blank ("" when nothing is selected).
QString GetRegisterType(const QWidget& current_Form, bool Get_From_Database = false,
                        const QString& reg_Num = {});
// The name: from the database for reg_Num ("" for Null), else the caption of lblRegisterName.
QString GetRegisterName(const QWidget& current_Form, bool Get_From_Database = false,
                        const QString& reg_Num = {});
// Shows the selected register's name and type code in the two labels; both empty without a register.
void LoadRegDetailsFrame(QWidget& current_Form);
// The register now chosen in the form's combo, with its stored type, shown in the two labels. The choice
// is left in the comms record too (TlCt.regno and regtype): the editors' last register, where the next
// form starts and which the comms record's own helpers (the file directory entries) look up.
EditedRegister takeChosenRegister(QWidget& current_Form);

// Selects the whole current row of a grid that has a data row, highlighted unless no_highlight.
void SelectGridRow(platform::FlexGrid* grid, bool no_highlight = false);
// Keeps a grid position in gridCurrentRow/gridCurrentCol (grid rows count the heading as row 0): the cell
// under the mouse pointer when mouse_Posn, else the current cell.
void UpdateCurrentPosn(QTableView* grid, bool mouse_Posn);

} // namespace registers
