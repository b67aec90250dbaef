/*
 * Shows the keystroke sequence of a register's auto key on a grid of buttons and lets the user
 * change it by picker or by typing. Choosing a register loads its auto key numbers and function
 * names; choosing a number loads the codes into keyCodes, with their captions on the buttons.
 * Edits change only these two until the record cycle calls Primary2Db to store them, and a cancel
 * reads the stored codes again. Captions and codes must change together, and shownKey names the
 * auto key they belong to, or is -1 when there is none.
 */
#include "editors/keys/frAutoKeys.h"

#include "base/FailSafe.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/FormControls.h"
#include "editors/common/gui/RecordCycle.h"
#include "editors/keys/KeyFunctions.h"
#include "editors/keys/frmKeyFunction.h"
#include "editors/keys/gui/KeyForms.h"
#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegSelect.h"
#include "startup/QtStartupSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using platform::twips;
using startup::ScreenPointer;

namespace {

const QString kHelp = QStringLiteral("To edit a keystroke, click on the key and select from the menu, ") +
                      QStringLiteral("\r\n") + QStringLiteral(" or use the quick-edit keys; ") +
                      QStringLiteral("\r\n") +
                      QStringLiteral("[0 to 9], [Z]=00, [.]=decimal point, [X]=multiply, ") +
                      QStringLiteral("\r\n") + QStringLiteral("[S]=sub-total, [T]=TL/CASH, [I]=INHIBIT");

} // namespace

frAutoKeys::frAutoKeys(QWidget* parent)
    : editors::keys::RegisterForm(parent, QStringLiteral("frAutoKeys"), QStringLiteral("Auto Keys"),
                                  [this] { cbRegno_Click(); }) {
    // The controls must exist before the focus handling and the record cycle, which are given
    // pointers to them.
    buildControls();
    focus = std::make_unique<editors::EntryFocus>(this, UserCancelled);
    for (int i = 1; i <= editors::keys::kAutoKeySteps; ++i)
        focus->add(cmdKey[i], editors::FocusEntry{editors::Paint::Shared, editors::Paint::Shared, {}, {}});
    focus->install();
    editors::RecordCycleOptions options{false, true, false};
    options.savedWhat = QStringLiteral("The auto key");
    cycle = std::make_unique<editors::RecordCycle>(
        this, cbRegno, editors::RecordButtons{nullptr, btEdit, nullptr, btCancel, btClose}, options,
        editors::RecordCycle::Hooks{[this](int32_t) {
                                        // The auto key can't be switched during an edit:
                                        // Primary2Db writes to shownKey, and another choice would
                                        // replace the keystrokes being edited.
                                        cboAutoKeyNum->setEnabled(false);
                                        // Enabling comes before the focus call, as a disabled
                                        // button can't take the focus.
                                        ChangeButtonState(true, registers::duzuzWhite);
                                        editors::focusIfShown(cmdKey[1]);
                                    },
                                    [this](int32_t) { return Primary2Db(); },
                                    [this](int32_t) {
                                        cboAutoKeyNum->setEnabled(true);
                                        ChangeButtonState(false, editors::EntryFocus::buttonFace());
                                    },
                                    [this](int32_t) {
                                        // The stored codes of the auto key on show; the register's list of
                                        // auto keys stays whole.
                                        if (const auto stored = editors::keys::autoKeyCodes(reg(), shownKey))
                                            UpdateCmdButtons(*stored);
                                        cboAutoKeyNum->setEnabled(true);
                                        ChangeButtonState(false, editors::EntryFocus::buttonFace());
                                    }},
        [this] { return shownKey >= 0; });
}

frAutoKeys::~frAutoKeys() = default;

void frAutoKeys::buildControls() {
    fraKeySequence = editors::frame(this, QStringLiteral("fraKeySequence"), "Key Sequence", 120, 1020, 9135,
                                    2535, "The sequence of keystrokes when the Auto key is pressed.");
    // Five columns of five, numbered down each column.
    for (int i = 1; i <= editors::keys::kAutoKeySteps; ++i) {
        // Button 7, for example, gets column 1 and row 1, so left is 1920 and top 735.
        const int col = (i - 1) / 5;
        const int row = (i - 1) % 5;
        const int left = 120 + col * 1800;
        const int top = 300 + row * 435;
        editors::label(fraKeySequence, editors::indexed("lblKey", i),
                       QString::number(i).toLatin1().constData(), left, top + 60, 300);
        cmdKey[i] = editors::button(fraKeySequence, editors::indexed("cmdKey", i).toLatin1().constData(),
                                    "Key", left + 330, top, 1395, 375);
        // Lets eventFilter see typed characters before the button does, which the quick-edit keys
        // depend on.
        cmdKey[i]->installEventFilter(this);
        const int index = i;
        connect(cmdKey[i], &QPushButton::clicked, this, [this, index] { cmdKey_Click(index); });
    }
    auto* fraAutoKey = editors::frame(this, QStringLiteral("fraAutoKey"), "Auto Key", 4695, 60, 2055, 855,
                                      "Select the Auto Key to Edit");
    cboAutoKeyNum = editors::combo(fraAutoKey, QStringLiteral("cboAutoKeyNum"), 240, 300, 1575, false);
    // Clearing the box reports index -1, which is no auto key to load.
    connect(cboAutoKeyNum, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) cboAutoKeyNum_Click();
    });
    btEdit = editors::button(this, "btEdit", "&Edit", 120, 3660, 1455, 375);
    editors::tip(btEdit, "Edit the current data");
    btCancel = editors::button(this, "btCancel", "Ca&ncel", 1695, 3660, 1455, 375);
    editors::tip(btCancel, "Cancel the current operation and restore the previous values");
    btClose = editors::button(this, "btClose", "&Close", 7800, 3660, 1455, 375);
    editors::tip(btClose, "Close the form");
    lblNoData = editors::label(this, QStringLiteral("lblNoData"), "", 120, 4140, 9135, 855);
    lblNoData->setWordWrap(true);
    setFixedSize(twips(9375), twips(5100));
    connect(btEdit, &QPushButton::clicked, this, [this] { btEdit_Click(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });
    connect(btClose, &QPushButton::clicked, this, [this] { btClose_Click(); });
    setDefaultButton(btEdit);
}

void frAutoKeys::Form_Load() {
    FS_SUB("Form_Load");
    bFirstActivate = true;
    editors::centreOnScreen(this);
    cboAutoKeyNum->clear();
    cycle->edits().setState(registers::editBrowsing);
    btCancel->setEnabled(false);
    btEdit->setEnabled(false); // until an auto key is on show
    setCancelButton(btClose);
    ChangeButtonState(false, editors::EntryFocus::buttonFace());
    // Comes after the starting state is set: a register chosen from here on runs cbRegno_Click,
    // which may enable btEdit, and the lines above would undo that.
    listRegisters(212);
}

QString frAutoKeys::reg() const {
    return currentRegister().formatted();
}

void frAutoKeys::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    // Has to come first, as reg() and the table lookup below ask for the current register.
    takeChosenRegister();
    autoKeys = editors::keys::autoKeyNumbers(reg());
    if (!autoKeys.isEmpty()) {
        // The table name is shared with the key-function picker, while `names` serves this form's
        // captions. Both must be set before Primary2Text, which ends in drawing the buttons.
        editors::keys::keyFunctionTable = editors::keys::autoKeyFunctionTable(currentRegister().regtype);
        names = editors::keys::keyNames(editors::keys::keyFunctionTable);
        Primary2Text();
    } else {
        HandleNoData();
    }
    startup::setScreenPointer(ScreenPointer::Default);
}

void frAutoKeys::Primary2Text() {
    FS_SUB("Primary2Text");
    // Filling the box changes its index and would load an auto key from within the loop. Signals
    // stay off until the method returns, so the first key is loaded by the direct call at the end.
    const QSignalBlocker quiet(cboAutoKeyNum);
    cboAutoKeyNum->clear();
    if (autoKeys.isEmpty()) {
        HandleNoData();
        return;
    }
    lblNoData->setText(kHelp);
    btEdit->setEnabled(true);
    cboAutoKeyNum->setEnabled(true);
    for (int number : autoKeys)
        cboAutoKeyNum->addItem(QString::number(number));
    cboAutoKeyNum->setCurrentIndex(0);
    cboAutoKeyNum_Click();
}

void frAutoKeys::cboAutoKeyNum_Click() {
    FS_SUB("cboAutoKeyNum_Click");
    const int number = cboAutoKeyNum->currentText().toInt();
    // Read afresh at each choice, because the list of numbers may be older than the table.
    const std::optional<editors::keys::KeyCodes> stored = editors::keys::autoKeyCodes(reg(), number);
    if (!stored) {
        HandleNoData(); // deleted since the list was read
        return;
    }
    // Set only once the codes were found, so a later save goes to the auto key whose keystrokes
    // are on the buttons.
    shownKey = number;
    UpdateCmdButtons(*stored);
}

void frAutoKeys::UpdateCmdButtons(const editors::keys::KeyCodes& codes) {
    FS_SUB("UpdateCmdButtons");
    for (int i = 1; i <= editors::keys::kAutoKeySteps; ++i) {
        // Buttons count from 1 and codes from 0, so button i always goes with code i - 1.
        keyCodes[i - 1] = codes[i - 1];
        cmdKey[i]->setText(editors::keys::captionOf(names, codes[i - 1]));
        registers::setBackColor(cmdKey[i], editors::EntryFocus::buttonFace());
    }
}

// Switches the keystroke buttons between editing and display. Loading codes doesn't enable them;
// that is left to the start of an edit.
void frAutoKeys::ChangeButtonState(bool state, const QColor& backcolour) {
    for (int i = 1; i <= editors::keys::kAutoKeySteps; ++i) {
        registers::setBackColor(cmdKey[i], backcolour);
        cmdKey[i]->setEnabled(state);
    }
}

void frAutoKeys::HandleNoData() {
    FS_SUB("HandleNoData");
    // Tells the record cycle, through the check given to it in the constructor, that there is no
    // record to edit.
    shownKey = -1;
    // The empty captions also act as a lock: cmdKey_Click and eventFilter ignore a button without
    // text.
    for (int i = 1; i <= editors::keys::kAutoKeySteps; ++i)
        cmdKey[i]->setText(QString());
    lblNoData->setEnabled(true);
    ChangeButtonState(false, editors::EntryFocus::buttonFace());
    // After a cancel, these buttons are left as they are; otherwise Close becomes the one that
    // Escape triggers.
    if (!UserCancelled) {
        btCancel->setEnabled(false);
        btClose->setEnabled(true);
        setCancelButton(btClose);
    }
    btEdit->setEnabled(false);
    cboAutoKeyNum->setEnabled(false);
    lblNoData->setText(QStringLiteral("There is no Auto Key data for this ECR.  ") + QStringLiteral("\r\n") +
                       QStringLiteral("Before editing, you must 'Retrieve' the Auto Keys from the ECR."));
}

// Sets caption and code of one keystroke together, so that what is shown is what Primary2Db
// collects.
void frAutoKeys::setKeystroke(int Index, const editors::keys::Keystroke& k) {
    cmdKey[Index]->setText(k.caption);
    keyCodes[Index - 1] = k.code;
}

void frAutoKeys::cmdKey_Click(int Index) {
    FS_SUB_ARGS("cmdKey_Click", QStringLiteral("(Index=%1)").arg(Index));
    if (cmdKey[Index]->text().isEmpty()) return;
    // These members are how the form and the picker exchange data: register type, position and
    // present code go in, and KeyFunction, currentSKSN and currentSKSNdesc are read after it
    // closes. They must be set before the picker is built.
    currRegType = currentRegister().regtype;
    currentKey = Index;
    currentSKSN = keyCodes[Index - 1];
    // A model without key groups leaves the name empty, which the table check treats as a missing
    // table.
    editors::keys::keyGroupTable =
        editors::keys::keyGroupTableFor(currentRegister().regtype).value_or(QString());
    startup::setScreenPointer(ScreenPointer::Hourglass);
    {
        // exec() blocks until the user is done, and the inner block destroys the picker before
        // this form is activated again.
        frmKeyFunction picker(*this, this);
        picker.exec();
    }
    startup::setScreenPointer(ScreenPointer::Default);
    activateWindow(); // the focus comes back to this form's keystrokes
    // Nothing was chosen: the keystroke stays as it was and the focus returns to it, not to the
    // next one.
    if (!KeyFunction) {
        editors::focusIfShown(cmdKey[Index]);
        return;
    }
    setKeystroke(Index, {currentSKSNdesc, currentSKSN});
    NextKey(Index);
}

void frAutoKeys::NextKey(int Index) {
    // Wraps round: the last position gives remainder 0 and so leads to button 1, while button 3
    // leads to 4.
    editors::focusIfShown(cmdKey[Index % editors::keys::kAutoKeySteps + 1]);
}

// Gives 0 for an object that is not a keystroke button; 0 is free for this because positions start
// at 1.
int frAutoKeys::indexOf(QObject* button) const {
    for (int i = 1; i <= editors::keys::kAutoKeySteps; ++i)
        if (cmdKey[i] == button) return i;
    return 0;
}

bool frAutoKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int Index = indexOf(watched);
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Takes single printable characters only. Tab, Enter and the arrows pass through for
        // navigation, and so does the space bar, which presses the focused button and thereby
        // opens the picker.
        if (Index > 0 && typed.size() == 1 && typed.at(0).isPrint() && typed.at(0) != QLatin1Char(' ')) {
            if (cmdKey[Index]->text().isEmpty()) return true;
            if (const std::optional<editors::keys::Keystroke> k =
                    editors::keys::quickEditKey(typed.at(0), currentRegister().regtype)) {
                setKeystroke(Index, *k);
                NextKey(Index);
            }
            // A printable character without a quick-edit meaning is swallowed too, and the focus
            // stays where it is.
            return true;
        }
    }
    return platform::FormDialog::eventFilter(watched, event);
}

void frAutoKeys::btEdit_Click() {
    FS_SUB("btEdit_Click");
    // The flag stays true after an earlier cancel and HandleNoData acts on it, so it is cleared
    // before the edit starts.
    UserCancelled = false;
    cycle->editClicked();
}

bool frAutoKeys::Primary2Db() {
    FS_FUNC("Primary2Db");
    editors::keys::KeySequence sequence;
    for (int i = 1; i <= editors::keys::kAutoKeySteps; ++i)
        sequence[i - 1] = {cmdKey[i]->text(), keyCodes[i - 1]};
    // Works on captions and codes as pairs, so each caption moves with its code.
    editors::keys::closeGaps(sequence);
    // Puts the closed-up sequence back on the buttons and into keyCodes before the write, which
    // takes its data from keyCodes. Form and table then hold the same order.
    for (int i = 1; i <= editors::keys::kAutoKeySteps; ++i)
        setKeystroke(i, sequence[i - 1]);
    (void)editors::keys::writeAutoKeyCodes(reg(), shownKey,
                                           keyCodes); // an auto key deleted meanwhile: nothing
    return true;
}

void frAutoKeys::btCancel_Click() {
    FS_SUB("btCancel_Click");
    // Set before the cycle restores the record: if the auto key is gone by then, HandleNoData may
    // run and reads the flag.
    UserCancelled = true;
    cycle->cancelClicked();
}

void frAutoKeys::btClose_Click() {
    FS_SUB("btClose_Click");
    closeRemembering(registers::GetRegisterNumber(*this));
}

// Passes Cancel on by way of the record cycle, which knows whether an edit is in progress.
void frAutoKeys::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    FS_SUB("Form_QueryUnload");
    cycle->queryUnload(Cancel, UnloadMode);
}
