// The window's side of the runs: the SEND, RETRIEVE and EC&R's buttons, the retrieve panel's choices
// and the modem status form a run shows.
#include "mainwindow/frmMain.h"

#include "base/FailSafe.h"
#include "mainwindow/RetrieveRun.h"
#include "mainwindow/RunWindow.h"
#include "mainwindow/SendRun.h"
#include "registers/RegSelect.h"
#include "registers/frCommSettings.h"
#include "registers/frModemStatus.h"
#include "startup/QtStartupSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>

void frmMain::CmdSend_Click() {
    // A press that arrives while a run or a register test is active is dropped, not queued.
    if (mainwindow::RunGuard::active()) return;
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    mainwindow::CmdSend();
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

// The register settings form, then a comms test of the register picked there with "Test Comms". The
// window stays usable meanwhile, but no run starts until the test is over.
void frmMain::cmdEditECR_Click() {
    FS_SUB("cmdEditECR_Click");
    if (mainwindow::RunGuard::active()) return;
    // Held until the method returns, so it covers both the form and the test. The check above must
    // come first, because from here on active() reports this guard.
    mainwindow::RunGuard guard;
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    bool picked = false;
    {
        registers::frCommSettings settings(QStringLiteral("Configure ECR's"), QStringLiteral("Test Comms"),
                                           this);
        settings.exec();
        // Read before the block ends, since the form is destroyed there. The block closes the
        // form's life before the test begins.
        picked = settings.bRegSelectOk;
    }
    mainwindow::testRegisterComms(picked);
}

// Waits until the form is closed, then returns modemResult as it stands at that moment.
bool frmMain::showModemStatus() {
    registers::frModemStatus form(this);
    form.exec();
    return modemResult;
}

void frmMain::cmdRetrieve_Click() {
    if (mainwindow::RunGuard::active()) return;
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    mainwindow::CmdRetrieve();
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

namespace {

// The retrieve counterpart of sendBoxName(); the spellings must match those in the retrieve build
// methods.
const char* getBoxName(mainwindow::GetBox box) {
    using mainwindow::GetBox;
    switch (box) {
    case GetBox::Fds:
        return "chkGetAndUpdateFDS";
    case GetBox::AllRam:
        return "chkGetAllRamData";
    case GetBox::Suck:
        return "chkSuck";
    case GetBox::Logo:
        return "chkGetlogo";
    case GetBox::FunctionText:
        return "chkGetFunctionText";
    case GetBox::SrvParm:
        return "chkGetSRVParameters";
    case GetBox::Condiment:
        return "chkGetCondiments";
    case GetBox::PluMenu:
        return "chkGetPluMenus";
    case GetBox::FreeKey:
        return "chkGetFreekeys";
    case GetBox::DirectKey:
        return "chkGetDirectKeys";
    case GetBox::AutoKeys:
        return "chkGetAutoKeys";
    case GetBox::TouchScreen:
        return "chkGetTouchScreen";
    case GetBox::TcpConfig:
        return "chkGetTcpConfig";
    case GetBox::Dept:
        return "chkGetDepartments";
    case GetBox::Plu:
        return "chkGetPLUs";
    case GetBox::Ean:
        return "chkGetEANs";
    case GetBox::EanLinks:
        return "chkGetEanLinks";
    }
    return "";
}

} // namespace

bool frmMain::getBoxTicked(mainwindow::GetBox box) const {
    return ticked(getBoxName(box));
}

// Runs the box's rule too: unticking GetBox::FreeKey also unticks the direct keys.
void frmMain::untickGetBox(mainwindow::GetBox box) {
    setBox(getBoxName(box), false);
}

// The enum's values must equal the ids from buildSalesTab(): 0 for the X read, 1 for the Z read, 2
// for no call and 3 for clearing.
void frmMain::chooseSalesOption(mainwindow::SalesOption option) {
    choose(optCallingSales, static_cast<int>(option));
}
