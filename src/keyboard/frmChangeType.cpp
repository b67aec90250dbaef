/*
 * Runs the dialog that changes a register in the working database to its smart-card type. A change
 * of the list's current entry reaches cbRegno_Click, which stores the register in current and
 * shows the type it would become. cmdConvert_Click works from current, asks for confirmation,
 * hands the change to keyboard::changeToSmartCard and reports the outcome in a message box and the
 * log. The signal handlers are called through startup::runHandler.
 */
#include "keyboard/frmChangeType.h"

#include "base/FailSafe.h"
#include "base/FileRefusal.h"
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "database/NonCommsLog.h"
#include "database/Session.h"
#include "keyboard/ChangeType.h"
#include "platform/Prompter.h"
#include "platform/gui/WindowPlace.h"
#include "registers/QtFormHelpers.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegSelect.h"
#include "startup/QtStartupSupport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using registers::withObjectName;

namespace {

constexpr int16_t freeKeyFile = 195; // lists every register
const QString changeTitle = QStringLiteral("Change ECR Type");

// A change the disk refused is named after the abort, with its number in the log: the box once showed
// no cause and the log "Error 0" for it.
QString abortedText(const QString& regno, const keyboard::TypeChange& change) {
    QString text = QStringLiteral("An error occured during the upgrade of Register ") + regno +
                   QStringLiteral(".") + QStringLiteral("\r\n") +
                   QStringLiteral("The upgrade has been aborted.");
    // Without a refusal the text names no cause, only that the upgrade was aborted.
    if (change.refusal) text += QStringLiteral("\r\n") + change.refusal->description();
    return text;
}

// The line carries 0 as its number when the change failed without a disk refusal; otherwise the
// refusal's number also goes to withDiskSentence.
QString abortedLogLine(const keyboard::TypeChange& change) {
    const int number = change.refusal ? change.refusal->number() : 0;
    return base::withDiskSentence(QStringLiteral("Type: Error ") + QString::number(number) +
                                      QStringLiteral(", type change aborted."),
                                  number);
}

} // namespace

// The labels, list and buttons are created without a parent; adding them to the layouts below
// makes them children of the dialog or its group boxes, which then delete them.
frmChangeType::frmChangeType(QWidget* parent)
    : platform::FormDialog(parent),
      lblRegisterNumber(withObjectName(new QLabel(QStringLiteral("Register:")), "lblRegisterNumber(0)")),
      cbRegno(withObjectName(new QComboBox, "cbRegno")),
      lblRegisterType(withObjectName(new QLabel, "lblRegisterType")),
      lblRegisterName(withObjectName(new QLabel, "lblRegisterName")),
      txtNewType(withObjectName(new QLineEdit, "txtNewType")),
      cmdConvert(withObjectName(new QPushButton(QStringLiteral("&Convert")), "cmdConvert")),
      lblInfo(withObjectName(new QLabel, "lblInfo")),
      cmdExit(withObjectName(new QPushButton(QStringLiteral("&Close")), "cmdExit")) {
    setObjectName(QStringLiteral("frmChangeType"));
    setWindowTitle(QStringLiteral("Change ECR to SmartCard Type"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    lblRegisterType->setToolTip(QStringLiteral("The selected Register Type"));
    // The entries carry the register names: the list is as wide as its longest entry.
    cbRegno->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbRegno->setMinimumContentsLength(16);
    // Display only: the number is derived from the register type, never typed in.
    txtNewType->setEnabled(false);
    txtNewType->setAlignment(Qt::AlignCenter);
    QFont bold = txtNewType->font();
    bold.setBold(true);
    txtNewType->setFont(bold);
    txtNewType->setToolTip(QStringLiteral("The SmartCard equivelant number."));
    cmdConvert->setToolTip(QStringLiteral("Convert the selected ECR to SmartCard Type"));
    cmdExit->setToolTip(QStringLiteral("Close the Change Type form."));
    lblInfo->setWordWrap(true);
    lblInfo->setStyleSheet(QStringLiteral("color: #000080"));

    auto* current = new QGroupBox(QStringLiteral("Current ECR"));
    auto* grid = new QGridLayout(current);
    grid->addWidget(lblRegisterNumber, 0, 0);
    grid->addWidget(cbRegno, 0, 1);
    grid->addWidget(lblRegisterType, 0, 2);
    grid->addWidget(lblRegisterName, 1, 1, 1, 2);
    auto* newType = new QGroupBox(QStringLiteral("New Type"));
    (new QVBoxLayout(newType))->addWidget(txtNewType);
    auto* actions = new QGroupBox;
    auto* row = new QHBoxLayout(actions);
    row->addWidget(cmdConvert);
    row->addWidget(lblInfo, 1);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(current, 3);
    top->addWidget(newType, 1);
    layout->addLayout(top);
    layout->addWidget(actions);
    layout->addWidget(cmdExit, 0, Qt::AlignRight);
    // The dialog keeps to the size its contents ask for, so it follows a longer register name or
    // wrapped text and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // No default button: Enter in the register list asks no conversion.
    setDefaultButton(nullptr);
    setCancelButton(cmdExit);

    // currentIndexChanged also fires when code changes the selection, not just on a user's pick,
    // so cbRegno_Click must not assume that the user acted.
    connect(cbRegno, &QComboBox::currentIndexChanged, this,
            [this] { startup::runHandler([this] { cbRegno_Click(); }); });
    connect(cmdConvert, &QPushButton::clicked, this,
            [this] { startup::runHandler([this] { cmdConvert_Click(); }); });
    connect(cmdExit, &QPushButton::clicked, this,
            [this] { startup::runHandler([this] { cmdExit_Click(); }); });
}

void frmChangeType::Form_Load() {
    FS_SUB("Form_Load");
    bFirstActivation = true;
    lblInfo->setText(QStringLiteral("Convert type of current ECR in the ") + base::programShortName +
                     QStringLiteral(" database to a SmartCard type."));
    // Sized first, so that the centring works with the final dimensions.
    adjustSize();
    platform::placeWindow(this, platform::Placement::CentreOnScreen);
}

void frmChangeType::Form_Activate() {
    FS_SUB("Form_Activate");
    // The list is filled once for each load; a later activation, such as the return from a message
    // box, leaves the user's choice alone.
    if (bFirstActivation) {
        registers::GUIpopulate_cbRegno(*this, freeKeyFile, true, false);
        if (cbRegno->isVisible() && cbRegno->isEnabled()) cbRegno->setFocus();
    }
    // Cleared only after the filling, so cmdExit_Click ignores a click until the list is ready.
    bFirstActivation = false;
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

void frmChangeType::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    // cmdConvert_Click reads this copy, so it must be renewed whenever the selection changes, even
    // for a register that cannot be converted.
    current = registers::takeChosenRegister(*this);
    // A register that cannot be converted leaves the box showing what it showed before.
    const std::optional<int16_t> to = keyboard::smartCardType(current.regtype);
    if (to) txtNewType->setText(QString::number(*to));
}

void frmChangeType::enableButtons(bool on) {
    cmdExit->setEnabled(on);
    cmdConvert->setEnabled(on);
}

void frmChangeType::cmdConvert_Click() {
    FS_SUB("cmdConvert_Click");
    // Both buttons stay off while the operation runs. Paths that keep the dialog open switch them
    // on again; declining the warning closes it instead.
    enableButtons(false);
    const QString regno = current.regno;
    const int16_t from = current.regtype;
    // Worked out again from the type instead of read from txtNewType, which can still show the
    // number of an earlier register.
    const std::optional<int16_t> to = keyboard::smartCardType(from);
    platform::Prompter& p = platform::prompter();
    if (!to) {
        p.msgBox(QStringLiteral("Something wrong here, nothing to do!"), platform::vbInformation,
                 changeTitle);
        enableButtons(true);
        return;
    }
    const QString db = QStringLiteral(" Database ");
    // Cancel is the second button and so the default: pressing Enter at this warning changes
    // nothing.
    const int answer = p.msgBox(QStringLiteral("You are about to change the Type of ECR ") + regno +
                                    QStringLiteral(" in the ") + base::programShortName + db +
                                    QStringLiteral("from a ") + QString::number(from) +
                                    QStringLiteral(" to a ") + QString::number(*to) + QStringLiteral(".  ") +
                                    QStringLiteral("It may be a good idea to backup your database ") +
                                    QStringLiteral("before doing this operation, as the original ") +
                                    QStringLiteral("ECR Data cannot be restored if you continue!"),
                                platform::vbOKCancel + platform::vbExclamation + platform::vbDefaultButton2,
                                QStringLiteral("Change Type Warning"));
    if (answer == platform::vbCancel) {
        Unload();
        return;
    }
    // The database gets the register number as RNFormat writes it, the form KeyboardSend.cpp also
    // uses to match RegisterNumber, while the messages and the log use regno as it stands.
    const keyboard::TypeChange change =
        keyboard::changeToSmartCard(database::dbWorkspace, base::RNFormat(regno), from);
    // A failed change keeps the dialog open for another try; the user is told first, and the log
    // line is written once the box is closed.
    if (!change.changed) {
        p.msgBox(abortedText(regno, change), platform::vbCritical);
        enableButtons(true);
        database::LogNonCommsMessage(abortedLogLine(change));
        return;
    }
    enableButtons(true);
    // Logged before the message box, so the entry does not wait for the user to close it.
    database::LogNonCommsMessage(QStringLiteral("Type: ECR ") + regno + QStringLiteral(" changed from a ") +
                                 QString::number(from) + QStringLiteral(" to a ") + QString::number(*to) +
                                 QStringLiteral("."));
    p.msgBox(QStringLiteral("ECR ") + regno + QStringLiteral(" has been changed in the ") +
                 base::programShortName + db + QStringLiteral("to a ") + QString::number(*to) +
                 QStringLiteral(".  As it is not compatible, ") +
                 QStringLiteral("the FDS and AllRam Data for this ECR has been deleted.  ") +
                 QStringLiteral("After you have setup ECR ") + regno + QStringLiteral(" as a ") +
                 QString::number(*to) + QStringLiteral(", please ensure you retrieve the AllRam Data."),
             platform::vbInformation, changeTitle);
    Unload();
}

void frmChangeType::cmdExit_Click() {
    FS_SUB("cmdExit_Click");
    if (bFirstActivation) return;
    // Of the exits coded here, only this one stores the listed register as the last one used;
    // cmdConvert_Click unloads without touching it.
    registers::lastRegisterNumberUsed = registers::GetRegisterNumber(*this);
    Unload();
}
