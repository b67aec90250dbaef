// The window's side of the runs: the SEND and EC&R's buttons and the modem status form a run shows.
#include "mainwindow/frmMain.h"

#include "base/FailSafe.h"
#include "mainwindow/RunWindow.h"
#include "mainwindow/SendRun.h"
#include "registers/RegSelect.h"
#include "registers/frCommSettings.h"
#include "registers/frModemStatus.h"
#include "startup/QtStartupSupport.h"

void frmMain::CmdSend_Click() {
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
    mainwindow::RunGuard guard;
    registers::operationTitle = QStringLiteral("Configure ECR's");
    registers::operationVerb = QStringLiteral("Test Comms");
    registers::bRegSelectOk = false;
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    {
        registers::frCommSettings settings(this);
        settings.exec();
    }
    mainwindow::testRegisterComms(registers::bRegSelectOk);
}

bool frmMain::showModemStatus() {
    registers::frModemStatus form(this);
    form.exec();
    return modemResult;
}
