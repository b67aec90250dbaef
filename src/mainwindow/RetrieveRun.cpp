#include "mainwindow/RetrieveRun.h"

#include "base/FailSafe.h"
#include "database/CommsLog.h"
#include "link/CommsResult.h"
#include "mainwindow/RegisterLoop.h"
#include "mainwindow/RetrieveSections.h"
#include "mainwindow/RunWindow.h"
#include "platform/Prompter.h"
#include "runstate/MainWindowState.h"

#include <QTime>

namespace mainwindow {
namespace {

// The RAM image is not editable data: on Cancel it is left out and the rest of the run goes on.
void warnAboutRamImage(RunWindow& window) {
    const int answer = platform::prompter().msgBox(
        QStringLiteral(
            "This operation gets an image of the registers memory and is used for restoring a "
            "previously saved register after a Master Reset.  Use the 'Register Data Options' to "
            "get data that is editable.  NB. The 'All RAM' data IS NOT compatible across different "
            "Firmware (EPROM) Versions.\r\n\r\nNB. THIS DATA IS NOT EDITABLE!"),
        platform::vbOKCancel + platform::vbInformation + platform::vbDefaultButton2,
        QStringLiteral("Please be aware . . ."));
    if (answer != platform::vbCancel) return;
    window.untickGetBox(GetBox::AllRam);
    comms::CommsResultWindow::instance().append(
        comms::formatRunRow(QTime::currentTime(), QStringLiteral("Retrive All RAM Data"),
                            QStringLiteral("User cancelled operation")));
}

// Clearing without saving asks whether the clerk and cashier sales go too; Cancel clears nothing.
void askAboutClearing(RunWindow& window) {
    if (window.callingSalesOption() != static_cast<int>(SalesOption::Clear)) return;
    const int answer = platform::prompter().msgBox(
        QStringLiteral("You have asked to Clear the ECR Sales without saving to a file. To include "
                       "Clerks/Cashiers select 'Yes' or to exclude select 'No'.  If you are unsure select "
                       "'Cancel' and use the 'Z Read & Save to File' option."),
        platform::vbYesNoCancel + platform::vbQuestion + platform::vbDefaultButton1,
        QStringLiteral("About to Clear Sales"));
    if (answer == platform::vbYes)
        runstate::includeClerks = true;
    else if (answer == platform::vbNo)
        runstate::includeClerks = false;
    else
        window.chooseSalesOption(SalesOption::DontCall);
}

} // namespace

// At most one warning: the RAM image's when it is ticked, else the clearing's.
void CmdRetrieve() {
    FS_SUB("cmdRetrieve_Click");
    if (RunGuard::active()) return;
    RunGuard guard;
    if (!selectRunRegisters(QStringLiteral("Get Data from Register"), QStringLiteral("Get"))) return;
    openResultsWindow(QStringLiteral("Retrieving"));
    RunWindow& window = runWindow();
    if (window.getBoxTicked(GetBox::AllRam))
        warnAboutRamImage(window);
    else
        askAboutClearing(window);
    database::CloseTheLogFile();
    // A failed dial ends the run there; the comms log stays open until the next run closes it.
    if (runRegisterLoop({Panel::Get, [] { TavikRetrieve(); }}) == LoopEnd::DialFailed) return;
    database::CloseTheLogFile();
    // A results window the user closed during the run gets no "Finished" row.
    if (comms::CommsResultWindow::instance().isLoaded()) finishResults();
    window.untickAfterRun(Panel::Get);
}

} // namespace mainwindow
