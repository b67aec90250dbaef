#include "link/StopRequest.h"

#include "base/FailSafe.h"
#include "link/LinkWait.h"
#include "link/ReceiveConversation.h"
#include "platform/Prompter.h"
#include "platform/serial/SerialControl.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

namespace comms {

namespace {
const QString kStop = QStringLiteral("&Stop");
const QString kWaiting = QStringLiteral("Wait..");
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

void cmdStopComms_Click() {
    FS_SUB("cmdStopComms_Click");
    auto& form = runstate::activeProgressForm();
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
    // With the stop flag up, the loop-back test carries out only its opening: one address burst,
    // whose waits end at once, and the red light. A port that was never opened, or has been
    // closed, has nothing to stop.
    if (runstate::TlCt.commsType == runstate::commsSerial && runstate::TlCt.MSComm &&
        runstate::TlCt.MSComm->portOpen())
        (void)registerCommsTest(runstate::TlCt);
}

} // namespace comms
