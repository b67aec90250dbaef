#pragma once

#include <functional>

class QWidget;

// The editor forms that the main window's launchers open: one slot for each, filled at start-up with
// the program's editors. A launcher whose slot is empty still makes its check and opens nothing.
namespace mainwindow {

enum class EditorForm {
    Locations,    // frmLocations
    RegisterLogo, // frmRegisterLogo
    FunctionText, // frmFunctionText
    FreeKeys,     // frmFreeKeys
    DirectKeys,   // frDKeys
    AutoKeys,     // frAutoKeys
    Products,     // frmProducts58
    Departments,  // frmDepartments
    Condiments,   // frmCondiments
    PluMenus,     // frmPluMenus
    ModemConfig,  // frModemConfig
    TcpConfig,    // frmTcpConfig
};
inline constexpr int kEditorFormCount = 12;

// Builds the form over `owner`, shows it modally and returns when it has closed.
using FormFactory = std::function<void(QWidget* owner)>;

FormFactory& editorForm(EditorForm form);
void installEditorForms(); // the program's own editors in every slot
void clearEditorForms();   // every slot empty

} // namespace mainwindow
