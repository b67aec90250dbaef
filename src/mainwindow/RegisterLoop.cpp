/*
 * Frames a Send or Retrieve run: the caller picks registers and opens the results, then
 * runRegisterLoop takes the registers one by one and calls back the sections passed in its
 * RunKind. State travels through globals of registers, runstate and comms rather than through
 * arguments. Hence a register's settings must be in CommsParams before logging, dialling and
 * serving, which read them. Flags differ in span: clearRunState resets a run's, serveRegister a
 * register's.
 */
#include "mainwindow/RegisterLoop.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "link/CommsResult.h"
#include "mainwindow/SendRun.h"
#include "platform/serial/SerialControl.h"
#include "registers/CommsParams.h"
#include "registers/CommsTest.h"
#include "registers/Modem.h"
#include "registers/ModemClock.h"
#include "registers/ModemWindow.h"
#include "registers/RegSelect.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"

#include <QTime>

namespace mainwindow {

void startRegisterLog(bool withRegisterLine) {
    database::WantToCommsLog = registers::CommsParams.commsLog == QLatin1String("Yes");
    // This form calls for the header whatever the setting says and even with the log open; the
    // other form checks both.
    if (withRegisterLine) {
        database::AppendHeaderToLogFile(true, false);
        return;
    }
    if (database::WantToCommsLog && !database::commsLogOpen) database::AppendHeaderToLogFile(false, false);
}

bool connectModem() {
    FS_FUNC("connectModem");
    const registers::commsParams_t& params = registers::CommsParams;
    if (!registers::isDialledNumber(params.modemNumber)) {
        // Drops the number left by an earlier dialled register; having nothing to dial counts as
        // success.
        registers::dialNumber.clear();
        return true;
    }
    registers::dialNumber = params.modemNumber.trimmed();
    // Registers sharing a number can share one call: when the second one's number is already the
    // connected one, it is served without dialling.
    if (params.modemNumber == params.connectedModemNumber) return true;
    return runWindow().showModemStatus();
}

// Only a call that is up is hung up: a register on a direct line or on TCP/IP has no modem to drop.
// The stop flag and the panels are left to the run: the main window's Hangup action would also untick
// every send box, and the registers after this one in the same run would then get their comms test
// alone, without a word, when a dealer dials several sites with the hang-up setting on.
void hangupAfterRegister() {
    FS_SUB("hangupAfterRegister");
    if (!registers::CommsParams.modemHangup || !registers::CommsParams.modemConnected) return;
    registers::ModemWindow& window = registers::modemWindow();
    registers::StopTiming();
    window.handleModemHangup([&window](const QString& text) { window.setModemStatusText(text); }, false);
    window.setModemFrameVisible(false);
    QString duration =
        QStringLiteral("Duration of connection ") + registers::connectionTimeText() + QLatin1Char('.');
    comms::RefreshCommsResult(registers::CommsParams.regno, QStringLiteral("Hangup Modem"), true, duration);
}

void serveRegister(const RunKind& run) {
    FS_SUB("serveRegister");
    RunWindow& window = runWindow();
    // Cleared per register, so a stop during one does not carry over: the loop itself never tests
    // it and goes on to the next.
    runstate::bStopComms = false;
    runstate::modemAbort = false;
    window.ChangeControlState(false);
    window.ChangeStateCommandButtons(false);
    runstate::ShowProgressForm(false);
    // A failed test skips the sections only; the window is still enabled again and the hang-up
    // still considered.
    if (registers::CommsTest(false)) run.sections();
    runstate::ResetProgressForm(true);
    if (run.panel == Panel::Send) {
        window.ChangeStateCommandButtons(true);
        window.ChangeControlState(true);
    } else {
        window.ChangeControlState(true);
        window.ChangeStateCommandButtons(true);
    }
    window.sendTickAllToTickState(run.panel);
    hangupAfterRegister();
}

LoopEnd runRegisterLoop(const RunKind& run) {
    FS_FUNC("runRegisterLoop");
    // A copy: the register forms that a dial may show refill the list.
    const QList<registers::SelectedRegister> picked = registers::selectedRegisters;
    for (const registers::SelectedRegister& entry : picked) {
        // Ends the walk instead of skipping the entry: with "01", "", "03" only 01 is served, and
        // the result is still Served.
        if (entry.regno.isEmpty()) break;
        registers::setCommsParamsForRegno(entry.regno);
        if (!registers::setTlCtFromCommsParams()) break;
        startRegisterLog(false);
        if (!connectModem()) return LoopEnd::DialFailed;
        serveRegister(run);
    }
    return LoopEnd::Served;
}

void clearRunState() {
    comms::bCommsError = false;
    runstate::bStopComms = false;
    registers::bHangupRequested = false;
    bAllowHalcTransChange = false;
}

bool selectRunRegisters(const QString& title, const QString& verb) {
    clearRunState();
    comms::CommsResultWindow::instance().unload();
    const registers::RegisterSelection picked = registers::selectRegisters(title, verb);
    // By now the run state is cleared and the old results are closed, but selectedRegisters keeps
    // its earlier list.
    if (!picked) return false;
    registers::selectedRegisters = *picked;
    return true;
}

SectionsConnection::SectionsConnection() {
    // Fills the shared TlCt.db, so two of these objects must not overlap: the first to end would
    // close the other's database.
    runstate::TlCt.db = runstate::TlCt.ws->OpenDatabase(base::databasePath);
}

SectionsConnection::~SectionsConnection() {
    runstate::comms_t& ct = runstate::TlCt;
    ct.db.Close();
    ct.db = {};
    // With a call up the port stays open, because the next register may be served over the same
    // call. MSComm is tested for null before use.
    if (!registers::CommsParams.modemConnected && ct.MSComm && ct.MSComm->portOpen())
        ct.MSComm->setPortOpen(false);
}

void openResultsWindow(const QString& word) {
    comms::commsStartTime = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    comms::operationWord = word;
    comms::CommsResultWindow& results = comms::CommsResultWindow::instance();
    results.setCaption(QStringLiteral("Communications Results - ") + word);
    results.show();
}

void finishResults() {
    comms::CommsResultWindow& results = comms::CommsResultWindow::instance();
    results.append(comms::formatFinishedLine(QTime::currentTime()));
    // bCommsError is reset per run, not per register, so one failure keeps the window open even
    // when later registers succeed.
    if (base::optionIsOn(base::cfgCommsResultOnErrorOnly) && !comms::bCommsError) results.unload();
}

} // namespace mainwindow
