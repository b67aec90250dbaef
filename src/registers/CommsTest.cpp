/*
 * Runs the link's test job on TlCt and reports the outcome through the progress form, a result row
 * and, when asked, a message box. It ends in one of three ways: the register answered, the user
 * stopped the test, or the test failed. The messages take port, baud rate and register kind from
 * CommsParams, so both records must describe the same register, as they do once
 * setTlCtFromCommsParams has returned true.
 */
#include "registers/CommsTest.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/Descriptions.h"
#include "link/CommsResult.h"
#include "link/LinkWait.h"
#include "link/ReceiveConversation.h"
#include "linkutil/RegisterNumbers.h"
#include "platform/Prompter.h"
#include "registers/CommsParams.h"
#include "registers/ModemTiming.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"

#include <QTime>

namespace registers {
namespace {

const QString kOperation = QStringLiteral("Comms Test");
// These colours are 0xBBGGRR, with red in the lowest byte, unlike the 0xRRGGBB values of
// keyColourRgb.
constexpr int kGreen = 0xFF00;
constexpr int kRed = 0xFF;

// The status light and the current-command label of the progress form.
void showOutcome(int ledColour, const QString& currentCmd) {
    runstate::ProgressForm& form = runstate::activeProgressForm();
    form.setLedColour(ledColour);
    form.setCurrentCmd(currentCmd);
}

QString establishedText(const runstate::comms_t& ct) {
    // Port 3 at 9600 gives " on Com3 at 9600 baud."; any kind but a register number reads as
    // TCP/IP.
    const QString ending =
        CommsParams.regnoType != linkutil::regnoNumber
            ? QStringLiteral(" over TCP/IP.")
            : QStringLiteral(" on Com%1 at %2 baud.").arg(CommsParams.port).arg(CommsParams.baudRate);
    return QStringLiteral("Comms established to register ") + ct.regno + QStringLiteral(", ") +
           database::EcrDescription(ct.regtype) + ending;
}

QString failedText(const runstate::comms_t& ct) {
    const database::RegisterConnection c = runstate::registerConnection(ct, CommsParams.serialSettings());
    return QStringLiteral("There was no register detected.  Please check "
                          "that the register is turned on, and you can "
                          "do a NoSale, it may be in the "
                          "middle of a transaction.  For registers with the facility, "
                          "ensure the register has an On-Line or ONL "
                          "light, otherwise check that the correct cable is plugged "
                          "in and the current communication settings match the register.  "
                          "If you have changed the file structure of the register you should "
                          "check your changes, retrieve the FDS Data and try again.  "
                          "\r\n\r\n") +
           base::programDisplayName + QStringLiteral(" is currently using ") + database::CommsSettings(c) +
           QStringLiteral(".");
}

void writeRow(const QString& ecr, bool ok, const QString& reason) {
    QString text = reason;
    comms::RefreshCommsResult(ecr, kOperation, ok, text);
}

} // namespace

bool CommsTest(bool display_Message) {
    FS_FUNC_ARGS("CommsTest", display_Message ? QStringLiteral("True") : QStringLiteral("False"));
    runstate::comms_t& ct = runstate::TlCt;
    const QString ecr = base::RNFormat(ct.regno);
    runstate::UpdateProgress(
        QStringLiteral("Test Comms to ECR ") + ecr, QStringLiteral("Checking Status of Register . . ."),
        QStringLiteral("Establishing ") + GetCommsType(ct) + QStringLiteral(" Communications . . ."), true,
        true);
    if (comms::registerCommsTest(ct) == comms::LinkResult::done) {
        writeRow(ecr, true, {});
        showOutcome(kGreen, QStringLiteral("Comms OK"));
        // Without a message box nothing holds the program here, so a short settling pause takes
        // its place before the caller goes on.
        if (display_Message) {
            comms::CommsResultWindow::instance().append(comms::formatFinishedLine(QTime::currentTime()));
            platform::prompter().msgBox(establishedText(ct), platform::vbInformation,
                                        QStringLiteral("Comms Test Result"));
        } else {
            (void)comms::pauseFor(modemTiming().commsTestSettleMs, comms::WaitOn{false, true});
        }
        return true;
    }
    // Checked before an error reason is fetched: a stop by the user gets its own row, with no red
    // light or message box. If the flag is still up from an earlier failure when the job returns,
    // a silent register is recorded as "User aborted" too.
    if (runstate::bStopComms) {
        writeRow(ecr, false, QStringLiteral("User aborted"));
        return false;
    }
    // The row and the red light come before the message box, so both are in place while it waits
    // for the user.
    writeRow(ecr, false, comms::GetErrorReason(kOperation, false));
    showOutcome(kRed, QStringLiteral("Comms Failed"));
    if (display_Message)
        platform::prompter().msgBox(failedText(ct), platform::vbCritical,
                                    QStringLiteral("Communications Failed"));
    // Set with or without a message, so later steps that check the flag stop as they would for the
    // user.
    runstate::bStopComms = true;
    return false;
}

} // namespace registers
