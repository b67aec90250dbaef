#include "link/StopRequest.h"

#include "errortrap/FailSafe.h"
#include "link/LinkError.h"
#include "link/Progress.h"
#include "platform/Prompter.h"

namespace lnk {

namespace {
StopLink stopLink;
const QString kStop = QStringLiteral("&Stop");
const QString kWaiting = QStringLiteral("Wait..");
} // namespace

void setStopLink(StopLink l) {
    stopLink = std::move(l);
}

void ModemStopComms() {
    FS_SUB("ModemStopComms");
    modemAbort = true;
}

void cmdStopComms_Click() {
    FS_SUB("cmdStopComms_Click");
    auto& form = progressForm ? *progressForm : ProgressForm::instance();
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
    bStopComms = true;
    ModemStopComms();
    if (stopLink.commsType && stopLink.commsType() == 0 && stopLink.sendAbortBurst) stopLink.sendAbortBurst();
}

} // namespace lnk
