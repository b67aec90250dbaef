/*
 * Shows a modal window while a modem is dialled and lets the user hang up. Showing the form queues
 * the dial, which runs once inside the modal loop, reports its result to the modem window and
 * closes the form. A confirmed hangup ends the link and closes the form from its own click. Both
 * ways out go through unload, and its flag is what lets the form close; the close button and
 * Escape are refused until then.
 */
#include "registers/frModemStatus.h"

#include "base/FailSafe.h"
#include "link/LinkWait.h"
#include "platform/Prompter.h"
#include "platform/gui/FormFit.h"
#include "registers/ModemWindow.h"
#include "runstate/LinkFlags.h"
#include "startup/QtStartupSupport.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace registers {
namespace {
const QString kHangup = QStringLiteral("&Hangup");
constexpr int kUnloadedByCode = 1;
constexpr int kUnloadedByUser = 0;
} // namespace

frModemStatus::frModemStatus(QWidget* parent) : QDialog(parent) {
    platform::fitOnFirstShow(this);
    setObjectName(QStringLiteral("frModemStatus"));
    setWindowTitle(QStringLiteral("Modem Status"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // At 15 twips to the pixel, 5970 / 15 = 398 and 1425 / 15 = 95.
    setFixedSize(398, 95); // 5970 by 1425 twips

    lblFrModemInfo = new QLabel(this);
    lblFrModemInfo->setObjectName(QStringLiteral("lblFrModemInfo"));
    lblFrModemInfo->setGeometry(8, 6, 281, 49);
    lblFrModemInfo->setAlignment(Qt::AlignCenter);
    QFont bold = lblFrModemInfo->font();
    bold.setBold(true);
    lblFrModemInfo->setFont(bold);

    lblFrModemStatus = new QLabel(this);
    lblFrModemStatus->setObjectName(QStringLiteral("lblFrModemStatus"));
    lblFrModemStatus->setGeometry(8, 64, 281, 19);
    lblFrModemStatus->setAlignment(Qt::AlignCenter);
    lblFrModemStatus->setFrameStyle(QFrame::Box | QFrame::Plain);

    cmdFrModemHangup = new QPushButton(kHangup, this);
    cmdFrModemHangup->setObjectName(QStringLiteral("cmdFrModemHangup"));
    cmdFrModemHangup->setToolTip(QStringLiteral("Hangup the modem"));
    cmdFrModemHangup->setGeometry(308, 60, 73, 25);
    cmdFrModemHangup->setAutoDefault(false);
    connect(cmdFrModemHangup, &QPushButton::clicked, this,
            [this] { startup::runHandler([this] { cmdFrModemHangup_Click(); }); });

    Form_Load();
}

frModemStatus::~frModemStatus() = default;

TextSink frModemStatus::statusLabel() {
    // The guarded pointer lets the callback outlive the label: a late text is then dropped.
    QPointer<QLabel> label = lblFrModemStatus;
    return [label](const QString& text) {
        if (label) label->setText(text);
    };
}

void frModemStatus::setInfo(const QString& text) {
    lblFrModemInfo->setText(text);
}

void frModemStatus::Form_Load() {
    FS_SUB("Form_Load");
    // Both stop flags are shared with the link code, so they are cleared before the dial starts; a
    // stop left from an earlier call would otherwise still be set.
    comms::modemAbort = false;
    comms::bStopComms = false;
}

// The dial runs once the form is on the screen, inside the modal loop of its showing.
void frModemStatus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A zero timer fires when control is back in the event loop, so the show event finishes before
    // the dial begins.
    QTimer::singleShot(0, this, [this] { startup::runHandler([this] { Form_Activate(); }); });
}

void frModemStatus::Form_Activate() {
    FS_SUB("Form_Activate");
    if (activated) return; // a later activation (after a question box, say) dials nothing
    activated = true;
    comms::pumpEventsOnce();
    const int16_t result = handleDialModem(*this, statusLabel());
    // A dial result of 0 counts as success; any other value is recorded as failure.
    modemWindow().setModemResult(result == 0);
    unload();
}

// May be called twice, by a confirmed hangup and then by the dial as it returns; the second call
// does nothing.
void frModemStatus::unload() {
    if (unloading) return;
    unloading = true;
    done(QDialog::Accepted);
}

void frModemStatus::cmdFrModemHangup_Click() {
    FS_SUB("cmdFrModemHangup_Click");
    // Further clicks are ignored while the question is open, and after a Yes.
    if (hangupAsked) return;
    hangupAsked = true;
    cmdFrModemHangup->setText(QStringLiteral("Stopping . . ."));
    lblFrModemStatus->setText(QStringLiteral("Hangup requested . . ."));
    const int answer =
        platform::prompter().msgBox(QStringLiteral("Please confirm you wish to hangup the modem."),
                                    platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
                                    QStringLiteral("Hangup Requested"));
    if (answer != platform::vbYes) {
        // On No the button gets its caption back and can be used again, while the dial's result is
        // left alone.
        cmdFrModemHangup->setText(kHangup);
        hangupAsked = false;
        return;
    }
    ModemWindow& main = modemWindow();
    // The main window's run buttons stay off until the hangup is done and the stop flag is set.
    main.setRunButtonsEnabled(false);
    main.handleModemHangup(statusLabel(), true);
    comms::bStopComms = true;
    main.setRunButtonsEnabled(true);
    unload();
}

void frModemStatus::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    // A close is refused unless it comes from unload, so the user has to use Hangup to get out.
    if (UnloadMode != kUnloadedByCode) Cancel = true;
}

void frModemStatus::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    Form_QueryUnload(cancel, unloading ? kUnloadedByCode : kUnloadedByUser);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void frModemStatus::reject() {
    // Escape is ignored during the dial for the same reason.
    if (unloading) QDialog::reject();
}

} // namespace registers
