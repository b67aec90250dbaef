// The editor launchers of the "Edit Database" frame, which the Edit menu's items run too: each makes
// sure there is something to edit, then opens its editor modally through the table of editor forms.
#include "mainwindow/frmMainLaunchers.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMainControls.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/Counts.h"
#include "datafiles/RegisterTools.h"
#include "datafiles/frmLocations.h"
#include "editors/condiments/frmCondiments.h"
#include "editors/condiments/frmPluMenus.h"
#include "editors/departments/frmDepartments.h"
#include "editors/keys/frAutoKeys.h"
#include "editors/keys/frDKeys.h"
#include "editors/keys/frmFreeKeys.h"
#include "editors/keys/frmFunctionText.h"
#include "editors/keys/frmRegisterLogo.h"
#include "editors/products/frmProducts58.h"
#include "platform/Prompter.h"
#include "registers/frModemConfig.h"
#include "startup/QtStartupSupport.h"
#include "tcpconfig/frmTcpConfig.h"

#include <QPushButton>

#include <array>

namespace mainwindow {

namespace {

std::array<FormFactory, kEditorFormCount>& editorForms() {
    static std::array<FormFactory, kEditorFormCount> forms;
    return forms;
}

template <class Form> void showModally(QWidget* owner) {
    Form form(owner);
    form.exec();
}

} // namespace

FormFactory& editorForm(EditorForm form) {
    return editorForms().at(static_cast<size_t>(form));
}

void installEditorForms() {
    editorForm(EditorForm::Locations) = &frmLocations::showModal;
    editorForm(EditorForm::RegisterLogo) = &showModally<frmRegisterLogo>;
    editorForm(EditorForm::FunctionText) = &showModally<frmFunctionText>;
    editorForm(EditorForm::FreeKeys) = &showModally<frmFreeKeys>;
    editorForm(EditorForm::DirectKeys) = &showModally<frDKeys>;
    editorForm(EditorForm::AutoKeys) = &showModally<frAutoKeys>;
    editorForm(EditorForm::Products) = &showModally<frmProducts58>;
    editorForm(EditorForm::Departments) = &showModally<frmDepartments>;
    editorForm(EditorForm::Condiments) = &showModally<frmCondiments>;
    editorForm(EditorForm::PluMenus) = &showModally<frmPluMenus>;
    editorForm(EditorForm::ModemConfig) = &showModally<registers::frModemConfig>;
    editorForm(EditorForm::TcpConfig) = &showModally<frmTcpConfig>;
}

void clearEditorForms() {
    for (FormFactory& slot : editorForms())
        slot = nullptr;
}

} // namespace mainwindow

namespace {

using mainwindow::EditorForm;

// What a launcher makes sure of before it opens its editor.
enum class Check {
    None,
    TableRows, // `table` holds a row
    FdsFile,   // some register's file directory holds `fdsFile` once, and registers exist
};

struct Launcher {
    const char* button;
    void (frmMain::*click)();
    EditorForm form;
    Check check;
    const char* table;
    int fdsFile;
    const char* message; // shown when the check fails
    const char* title;   // nullptr: the program's title
    int icon;
};

constexpr int kInfo = platform::vbInformation;
constexpr int kWarn = platform::vbExclamation;

// Every launcher of the frame but EC&R's, whose register settings belong to the runs.
constexpr Launcher kLaunchers[] = {
    {"cmdLocations", &frmMain::cmdLocations_Click, EditorForm::Locations, Check::None, nullptr, 0, nullptr,
     nullptr, 0},
    {"cmdLogoText", &frmMain::cmdLogoText_Click, EditorForm::RegisterLogo, Check::TableRows, "tblLogoText", 0,
     "Sorry, there is no Register Logo data to edit.", nullptr, kInfo},
    {"cmdFunctionText", &frmMain::cmdFunctionText_Click, EditorForm::FunctionText, Check::TableRows,
     "FuncText", 0, "Sorry, there is no Function Text data to edit.", nullptr, kInfo},
    {"cmdFreeKey", &frmMain::cmdFreeKey_Click, EditorForm::FreeKeys, Check::TableRows, "FreeKey", 0,
     "Sorry, there is no Free Key data to edit.", nullptr, kInfo},
    {"cmdDirectKeys", &frmMain::cmdDirectKeys_Click, EditorForm::DirectKeys, Check::TableRows, "DirectKey", 0,
     "Sorry, there is no Direct Key data to edit.", nullptr, kInfo},
    {"cmdAutoKeys", &frmMain::cmdAutoKeys_Click, EditorForm::AutoKeys, Check::TableRows, "tblAutoKey", 0,
     "Sorry, there is no Auto Key data to edit.", nullptr, kInfo},
    {"cmdEditProducts", &frmMain::cmdEditProducts_Click, EditorForm::Products, Check::TableRows,
     "tblDepartments", 0, "You must have some Department Data before Modifying the Product Data.",
     "Missing Data", kWarn},
    {"cmdEditDepartments", &frmMain::cmdEditDepartments_Click, EditorForm::Departments, Check::None, nullptr,
     0, nullptr, nullptr, 0},
    {"cmdCondiments", &frmMain::cmdCondiments_Click, EditorForm::Condiments, Check::FdsFile, nullptr, 20,
     "There is no data to edit.  If you have registers in the database that support Condiment Tables, then "
     "RETRIEVE the FDS Data before attempting to edit Condiment Tables again.",
     "Edit Condiment Tables", kWarn},
    {"cmdPluMenus", &frmMain::cmdPluMenus_Click, EditorForm::PluMenus, Check::FdsFile, nullptr, 171,
     "There is no data to edit.  If you have registers in the database that support PLU Menus, then RETRIEVE "
     "the FDS Data before attempting to edit PLU Menus again.",
     "Edit PLU Menus", kWarn},
    {"cmdModemConfig", &frmMain::cmdModemConfig_Click, EditorForm::ModemConfig, Check::None, nullptr, 0,
     nullptr, nullptr, 0},
    {"cmdTcpConfig", &frmMain::cmdTcpConfig_Click, EditorForm::TcpConfig, Check::TableRows, "tblTcpConfig", 0,
     "Sorry, there is no TCP/IP Configuration data to edit.", nullptr, kInfo},
};

const Launcher& launcherOf(EditorForm form) {
    for (const Launcher& l : kLaunchers)
        if (l.form == form) return l;
    Q_UNREACHABLE();
}

bool passes(const Launcher& l) {
    switch (l.check) {
    case Check::None:
        return true;
    case Check::TableRows:
        return database::TableDataExists(QString::fromLatin1(l.table));
    case Check::FdsFile: {
        // Both are asked every time, in this order.
        const bool listed = database::FdsEntryExists(l.fdsFile);
        const bool noRegisters = database::NoRegistersExist();
        return listed && !noRegisters;
    }
    }
    return false;
}

// Holds the launchers' busy flag for a scope; not `held` when another launcher holds it.
class LauncherBusy {
public:
    explicit LauncherBusy(bool& busy) : held(!busy), flag(busy) { busy = true; }
    ~LauncherBusy() {
        if (held) flag = false;
    }
    LauncherBusy(const LauncherBusy&) = delete;
    LauncherBusy& operator=(const LauncherBusy&) = delete;

    const bool held;

private:
    bool& flag;
};

// Opens the form of a slot over the window, the hourglass shown until the form has loaded.
void openForm(EditorForm form, QWidget* owner) {
    const mainwindow::FormFactory& open = mainwindow::editorForm(form);
    if (!open) return;
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    open(owner);
}

} // namespace

// A launcher is busy from the click until its message has been shown or its editor has closed; any
// click meanwhile, on it or on another launcher, does nothing.
void frmMain::launch(mainwindow::EditorForm form) {
    const LauncherBusy busy(bLauncherBusy);
    if (!busy.held) return;
    const Launcher& l = launcherOf(form);
    if (!passes(l)) {
        platform::prompter().msgBox(QString::fromLatin1(l.message), l.icon,
                                    l.title ? QString::fromLatin1(l.title) : startup::programTitle);
        return;
    }
    openForm(form, this);
    if (form == EditorForm::Products) database::UpdatePLUCountDisplay();
}

void frmMain::connectLaunchers() {
    for (const Launcher& l : kLaunchers)
        connect(mainform::findOwnChild<QPushButton>(this, l.button), &QPushButton::clicked, this,
                [this, click = l.click] { startup::runHandler([this, click] { (this->*click)(); }); });
}

void frmMain::cmdLocations_Click() {
    FS_SUB("cmdLocations_Click");
    launch(EditorForm::Locations);
}
void frmMain::cmdLogoText_Click() {
    FS_SUB("cmdLogoText_Click");
    launch(EditorForm::RegisterLogo);
}
void frmMain::cmdFunctionText_Click() {
    FS_SUB("cmdFunctionText_Click");
    launch(EditorForm::FunctionText);
}
void frmMain::cmdFreeKey_Click() {
    FS_SUB("cmdFreeKey_Click");
    launch(EditorForm::FreeKeys);
}
void frmMain::cmdDirectKeys_Click() {
    FS_SUB("cmdDirectKeys_Click");
    launch(EditorForm::DirectKeys);
}
void frmMain::cmdAutoKeys_Click() {
    FS_SUB("cmdAutoKeys_Click");
    launch(EditorForm::AutoKeys);
}
void frmMain::cmdEditProducts_Click() {
    FS_SUB("cmdEditProducts_Click");
    launch(EditorForm::Products);
}
void frmMain::cmdEditDepartments_Click() {
    FS_SUB("cmdEditDepartments_Click");
    launch(EditorForm::Departments);
}
void frmMain::cmdCondiments_Click() {
    FS_SUB("cmdCondiments_Click");
    launch(EditorForm::Condiments);
}
void frmMain::cmdPluMenus_Click() {
    FS_SUB("cmdPluMenus_Click");
    launch(EditorForm::PluMenus);
}
void frmMain::cmdModemConfig_Click() {
    FS_SUB("cmdModemConfig_Click");
    launch(EditorForm::ModemConfig);
}
void frmMain::cmdTcpConfig_Click() {
    FS_SUB("cmdTcpConfig_Click");
    launch(EditorForm::TcpConfig);
}

// The menu's way to the modem setups: no check and no guard.
void frmMain::mnuEditModems_Click() {
    FS_SUB("mnuEditModems_Click");
    openForm(EditorForm::ModemConfig, this);
}

// The copy of register data shares the launchers' busy flag: it is one more modal form of the database.
void frmMain::mnuCopyDataFiles_Click() {
    FS_SUB("mnuCopyDataFiles_Click");
    const LauncherBusy busy(bLauncherBusy);
    if (!busy.held) return;
    datafiles::mnuCopyDataFiles_Click();
}
