#include "link/StopRequest.h"

#include "base/FailSafe.h"
#include "link/Framing.h"
#include "link/LinkLog.h"
#include "link/LinkOutput.h"
#include "link/LinkTiming.h"
#include "link/LinkWait.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscLog.h"
#include "platform/Prompter.h"
#include "platform/serial/SerialControl.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

namespace comms {

namespace {
const QString kStop = QStringLiteral("&Stop");
const QString kWaiting = QStringLiteral("Wait..");
constexpr int kRed = 255;
} // namespace

void ModemStopComms() {
    FS_SUB("ModemStopComms");
    runstate::modemAbort = true;
}

void Wait(double seconds) {
    FS_SUB_ARGS("Wait", QString::number(seconds));
    if (seconds <= 0) return;
    (void)pauseFor(static_cast<int>(seconds * 1000), WaitOn{false, true});
}

void sendStopBurst(runstate::comms_t& ct) {
    FS_SUB("sendStopBurst");
    (void)pauseFor(linkTiming().burstPauseMs);
    flushInputBuffer(ct);
    const QByteArray burst = QByteArray(3, EOT) + base::RNFormat(ct.regno).toLatin1() + QByteArray(1, ENQ);
    if (linkTraceOn()) linkutil::logTrace(QStringLiteral("Send: ") + fixComms(burst));
    sendDataToLink(ct, burst);
    // The stop flag is up already, so the link's own drain wait has ended at once; the burst must
    // still leave the port before the interrupted transfer ends and closes it.
    (void)WaitForOutputToFlush(ct, WaitOn{false, false});
    runstate::lastLinkError = runstate::linkerr::stoppedByUser;
    auto& form = runstate::progressForm ? *runstate::progressForm : runstate::ProgressForm::instance();
    form.setLedColour(kRed);
    form.setCurrentCmd(QStringLiteral("Comms Failed"));
    form.setInfo({});
}

void cmdStopComms_Click() {
    FS_SUB("cmdStopComms_Click");
    auto& form = runstate::progressForm ? *runstate::progressForm : runstate::ProgressForm::instance();
    if (form.stopCaption() != kStop) {
        form.setStopCaption(kWaiting); // a stop is already on its way: ask nothing twice
        return;
    }
    auto& ask = platform::prompter();
    ask.beep();
    const int answer = ask.msgBox(QStringLiteral("Please confirm you wish to stop this data transfer."),
                                  platform::vbOKCancel + platform::vbQuestion + platform::vbDefaultButton2,
                                  QStringLiteral("Abort comms confirmation"));
    if (answer != platform::vbOK) {
        form.setStopCaption(kStop);
        return;
    }
    form.setStopCaption(kWaiting);
    runstate::bStopComms = true;
    ModemStopComms();
    // A port that was never opened, or has been closed, has nothing to stop.
    if (runstate::TlCt.commsType == runstate::commsSerial && runstate::TlCt.MSComm &&
        runstate::TlCt.MSComm->portOpen())
        sendStopBurst(runstate::TlCt);
}

} // namespace comms
