#include "mainwindow/SendRun.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/Counts.h"
#include "link/CommsResult.h"
#include "linkutil/TlMiscFds.h"
#include "mainwindow/RegisterLoop.h"
#include "mainwindow/RunWindow.h"
#include "mainwindow/SendSections.h"
#include "platform/Prompter.h"
#include "registers/CommsParams.h"
#include "registers/CommsTest.h"
#include "registers/Modem.h"
#include "registers/RegSelect.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <QRandomGenerator>
#include <QTime>

#include <cmath>
#include <limits>

namespace mainwindow {
namespace {

const QString kTransIdOperation = QStringLiteral("Halcyra Transaction ID's");

// The first picked register with the TCP/IP file whose settings name the Halcyra server, if any.
bool anyHalcyraRegister() {
    for (const registers::SelectedRegister& entry : registers::selectedRegisters) {
        if (entry.regno.isEmpty()) break;
        runstate::FDSEntry file;
        if (!linkutil::getTLFDSEntry(base::RNFormat(entry.regno), 15, file)) continue;
        if (database::isHalcyraGamingConfig(entry.regno)) return true;
    }
    return false;
}

// Asked once a run, for the first such register; its answer holds for every register of the run.
void confirmHalcyraTransIds() {
    FS_SUB("confirmHalcyraTransIds");
    if (!runWindow().sendBoxTicked(SendBox::TcpConfig) || !anyHalcyraRegister()) return;
    transIdConfirmNumber = QRandomGenerator::global()->bounded(1, 1000000);
    QString comment = QStringLiteral("Changes not allowed");
    const int answer = platform::prompter().msgBox(
        QStringLiteral(
            "You have selected one or more registers that are configured for a Halcyra Gaming "
            "Server.\r\nDo you want to allow changes to Halcyra Transaction IDs to occur?\r\n\r\nIf "
            "not sure answer NO!"),
        platform::vbYesNo + platform::vbDefaultButton2, base::programTitle);
    if (answer == platform::vbYes) {
        bool ok = false;
        const QString typed = platform::prompter().inputBox(
            QStringLiteral(
                "Please confirm that you know what you are doing by entering this number:\r\n\r\n") +
                QString::number(transIdConfirmNumber),
            QStringLiteral("Update Halcyra Transaction ID's"), {}, &ok);
        comment = transIdAnswerComment(typed, ok, transIdConfirmNumber, bAllowHalcTransChange);
    }
    comms::CommsResultWindow::instance().append(
        comms::formatRunRow(QTime::currentTime(), kTransIdOperation, comment));
}

} // namespace

QString transIdAnswerComment(const QString& answer, bool ok, int number, bool& allowed) {
    allowed = false;
    bool numeric = false;
    const double value = answer.trimmed().toDouble(&numeric);
    if (!ok || !numeric) return {};
    // A long integer: the nearest whole number, a half going to the even one; beyond its range no match.
    const double rounded = std::nearbyint(value);
    if (std::abs(rounded) > std::numeric_limits<qint32>::max())
        return QStringLiteral("Changes not allowed (EE)");
    if (static_cast<qint32>(rounded) != number) return QStringLiteral("Changes not allowed (EE)");
    allowed = true;
    return QStringLiteral("Allow changes confirmed");
}

void CmdSend() {
    FS_SUB("CmdSend_Click");
    if (RunGuard::active()) return;
    RunGuard guard;
    if (!selectRunRegisters(QStringLiteral("Send Data to Register"), QStringLiteral("Send"))) return;
    openResultsWindow(QStringLiteral("Sending"));
    confirmHalcyraTransIds();
    database::CloseTheLogFile();
    // A failed dial ends the run there; the comms log stays open until the next run closes it.
    if (runRegisterLoop({Panel::Send, [] { TavikSend(); }}) == LoopEnd::DialFailed) return;
    database::CloseTheLogFile();
    finishResults();
    runWindow().untickAfterRun(Panel::Send);
}

void testRegisterComms(bool testRequested) {
    FS_SUB("testRegisterComms");
    runstate::bStopComms = false;
    comms::CommsResultWindow::instance().unload();
    if (!testRequested) return;
    openResultsWindow(QStringLiteral("Sending"));
    database::CloseTheLogFile();
    startRegisterLog(true);
    if (!connectModem()) return; // the comms log stays open until the next close of it
    runstate::ShowProgressForm(false);
    (void)registers::CommsTest(true);
    runstate::ResetProgressForm(true);
    hangupAfterRegister();
    database::CloseTheLogFile();
}

} // namespace mainwindow
