/*
 * Runs the dialog that keeps named modem setups and sends the shown one to a modem. The
 * constructor builds the widgets, hooks their focus events and then loads the stored names; each
 * change of the setup combo's selection reads that setup into the fields. Add and Change are
 * two-step buttons: the first click unlocks the fields, the second saves through SaveData, and
 * EditCycle holds which step is open. Cancel abandons an open edit, or closes the form when there
 * is none. Three flags keep nested events from closing the form mid-run, checking a name twice or
 * asking again on close.
 */
#include "registers/frModemConfig.h"

#include "base/FailSafe.h"
#include "platform/Prompter.h"
#include "platform/gui/FormDialog.h"
#include "platform/gui/FormFit.h"
#include "platform/gui/WindowPlace.h"
#include "registers/EditState.h"
#include "registers/ModemProgramming.h"
#include "registers/QtFormHelpers.h"
#include "registers/QtRefusedMove.h"
#include "registers/RefusedWrite.h"
#include "startup/QtStartupSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace registers {
namespace {

// Each of the two-step buttons has a resting caption and a saving caption. The four texts go to
// EditCycle as one set in buildControls.
const QString kAddNew = QStringLiteral("Add New Setup");
const QString kSaveNew = QStringLiteral("Save New Setup");
const QString kChange = QStringLiteral("Change Details");
const QString kSaveChange = QStringLiteral("Save Details");
const QString kProgram = QStringLiteral("Program Modem");
const QString kWorking = QStringLiteral("Working . . .");
const QString kNameTitle = QStringLiteral("Add New Setup");
const QString kDeleteTitle = QStringLiteral("Delete Modem Config");

// A ModemSetup carries positions in these lists, not their texts, so the order of items matters to
// both Primary2Text and setupShown.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items, const char* tip) {
    auto* c = withObjectName(new QComboBox(parent), QString::fromLatin1(name));
    c->addItems(items);
    c->setToolTip(QString::fromLatin1(tip));
    return c;
}

// With bold set, the font of the whole box is changed, and child widgets inherit it; buildControls
// has to undo that for the children.
QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, bool bold = false) {
    auto* f = withObjectName(new QGroupBox(caption, parent), QString::fromLatin1(name));
    if (bold) {
        QFont font = f->font();
        font.setBold(true);
        f->setFont(font);
    }
    return f;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const char* tip) {
    auto* b = withObjectName(new QPushButton(caption, parent), QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tip));
    // Qt makes a dialog's push buttons auto-default, so the one with the focus would take over the
    // default role from Program Modem.
    b->setAutoDefault(false);
    return b;
}

QWidget* single(QWidget* parent, const char* name, const QString& caption, QComboBox* combo) {
    auto* f = frame(parent, name, caption);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(6, 2, 6, 4);
    // Adding the combo to this layout also moves it from the dialog into the frame, which owns it
    // from then on.
    l->addWidget(combo);
    return f;
}

// Check boxes and radio buttons go back to this colour when they lose the focus, while text boxes
// and combos go back to white.
QColor buttonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// The controls SetNonButtonState leaves alone: by the first letters of their names.
bool keptByName(const QString& name) {
    // The match is on object names, so renaming a control can change whether it gets locked.
    // Frames must stay enabled because a disabled parent disables its children: a disabled
    // fraConfigNumber would take the setup combo with it. Names starting with qt_ belong to
    // widgets Qt creates itself.
    return name.startsWith(QLatin1String("bt")) || name == QLatin1String("cboModemConfigName") ||
           name.startsWith(QLatin1String("fra")) || name.startsWith(QLatin1String("Label")) ||
           name == QLatin1String("lblModemStatus") || name.startsWith(QLatin1String("qt_"));
}

} // namespace

frModemConfig::frModemConfig(QWidget* parent) : QDialog(parent) {
    platform::fitOnFirstShow(this);
    setObjectName(QStringLiteral("frModemConfig"));
    setWindowTitle(QStringLiteral("Modem Setup Utility"));
    // CustomizeWindowHint drops the default window decorations, so just the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The order matters: watchFocus installs filters on widgets that buildControls creates, and
    // Form_Load fills those widgets and relies on the combo's signal being connected already.
    buildControls();
    watchFocus();
    startup::runHandler([this] { Form_Load(); });
}

frModemConfig::~frModemConfig() = default;

void frModemConfig::buildControls() {
    auto* stored = frame(this, "fraConfigNumber", QStringLiteral("Stored Modem Setups"));
    auto* storedGrid = new QGridLayout(stored);
    cboModemConfigName = withObjectName(new QComboBox(stored), QStringLiteral("cboModemConfigName"));
    cboModemConfigName->setToolTip(QStringLiteral("Select the setup stored in the database"));
    txtModemConfigName = withObjectName(new QLineEdit(stored), QStringLiteral("txtModemConfigName"));
    // One of the two stacked widgets is shown at a time: the name box during an add, the combo
    // otherwise.
    txtModemConfigName->hide();
    storedGrid->addWidget(cboModemConfigName, 0, 0); // the name box lies exactly over the combo
    storedGrid->addWidget(txtModemConfigName, 0, 0);

    auto* strings = frame(this, "fraSetupSettings", QStringLiteral("Setup Strings to Send"));
    auto* stringsGrid = new QGridLayout(strings);

    auto* pre = frame(strings, "fraPreamble", QStringLiteral("Preamble"), true);
    auto* preGrid = new QGridLayout(pre);
    // Qt reads a single ampersand in a button caption as a shortcut mark, so the doubled one is
    // what shows as one "&" on the screen.
    const QStringList preCaptions = {QStringLiteral("Nothing"), QStringLiteral("Reset (Z)"),
                                     QStringLiteral("Factory Reset (&&F)"),
                                     QStringLiteral("Netcomm Factory Reset (&&F.)")};
    // The group makes the options exclusive. Each button's place in the array equals the number
    // kept in ModemSetup::preamble.
    auto* preGroup = new QButtonGroup(pre);
    for (int i = 0; i < preambleCount; ++i) {
        optPreamble[i] =
            withObjectName(new QRadioButton(preCaptions[i], pre), QStringLiteral("optPreamble(%1)").arg(i));
        preGroup->addButton(optPreamble[i], i);
        // Two options to a row: option 3 lands in row 3 / 2 = 1, column 3 % 2 = 1. The wait box
        // then takes the free column 2 of row 0.
        preGrid->addWidget(optPreamble[i], i / 2, i % 2);
    }
    optPreamble[0]->setChecked(true);
    chkWaitPreamble =
        withObjectName(new QCheckBox(QStringLiteral("Wait for OK?"), pre), QStringLiteral("chkWaitPreamble"));
    chkWaitPreamble->setToolTip(QStringLiteral("Wait for an OK response from sending the preamble"));
    preGrid->addWidget(chkWaitPreamble, 0, 2);
    stringsGrid->addWidget(pre, 0, 0, 1, 3);

    const QStringList waitTips = {QStringLiteral("Wait for an OK response from sending String 1 "),
                                  QStringLiteral("Wait for an OK response from sending String 2"),
                                  QStringLiteral("Wait for an OK response from sending String 3")};
    // Object names of the boxes count from 1 but those of the labels from 0: txtString[0] is named
    // "txtString(1)" and stands beside "Label1(0)". The focus handlers find the boxes by the
    // "txtString" prefix.
    for (int i = 0; i < 3; ++i) {
        auto* label = withObjectName(new QLabel(QStringLiteral("String %1").arg(i + 1), strings),
                                     QStringLiteral("Label1(%1)").arg(i));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        txtString[i] = withObjectName(new QLineEdit(strings), QStringLiteral("txtString(%1)").arg(i + 1));
        txtString[i]->setToolTip(QStringLiteral("Enter modem programming commands here WITHOUT the AT"));
        chkWaitString[i] = withObjectName(new QCheckBox(QStringLiteral("Wait for OK?"), strings),
                                          QStringLiteral("chkWaitString(%1)").arg(i + 1));
        chkWaitString[i]->setToolTip(waitTips[i]);
        stringsGrid->addWidget(label, i + 1, 0);
        stringsGrid->addWidget(txtString[i], i + 1, 1);
        stringsGrid->addWidget(chkWaitString[i], i + 1, 2);
    }

    auto* post = frame(strings, "fraPostamble", QStringLiteral("Postamble"), true);
    auto* postGrid = new QGridLayout(post);
    const QStringList postCaptions = {QStringLiteral("Nothing"),
                                      QStringLiteral("Store Current Configuration (&&W)"),
                                      QStringLiteral("Store Current Configuration as Profile")};
    auto* postGroup = new QButtonGroup(post);
    for (int i = 0; i < postambleCount; ++i) {
        optPostamble[i] = withObjectName(new QRadioButton(postCaptions[i], post),
                                         QStringLiteral("optPostamble(%1)").arg(i));
        postGroup->addButton(optPostamble[i], i);
        postGrid->addWidget(optPostamble[i], i, 0);
    }
    optPostamble[0]->setChecked(true);
    cboProfileNumber =
        list(post, "cboProfileNumber", modemProfiles, "The profile number to store this setup in the modem");
    // Row 2 puts the profile list beside the third option, the one that stores the configuration
    // as a profile.
    postGrid->addWidget(cboProfileNumber, 2, 1);
    chkWaitPostamble = withObjectName(new QCheckBox(QStringLiteral("Wait for OK?"), post),
                                      QStringLiteral("chkWaitPostamble"));
    chkWaitPostamble->setToolTip(QStringLiteral("Wait for an OK response from sending the postamble"));
    postGrid->addWidget(chkWaitPostamble, 0, 1);
    stringsGrid->addWidget(post, 4, 0, 1, 3);
    // Runs after both frames have all their children, since a widget added later would still
    // inherit the bold font.
    for (QGroupBox* boldFrame : {pre, post}) // only the frames' captions are bold
        for (QWidget* w : boldFrame->findChildren<QWidget*>()) {
            QFont normal = w->font();
            normal.setBold(false);
            w->setFont(normal);
        }

    cboPortNumber = list(this, "cboPortNumber", modemPorts, "Com port the modem is connected to");
    cboModemBaudRate = list(this, "cboModemBaudRate", modemBaudRates, "Baud rate to program the modem at");
    cboModemParity = list(this, "cboModemParity", modemParities, "Parity to program the modem at");
    cboModemDataBits = list(this, "cboModemDataBits", modemDataBits, "Data bits to program the modem at");
    cboModemStopBits = list(this, "cboModemStopBits", modemStopBits, "Stop bits to program the modem at");

    btDeleteSetup = button(this, "btDeleteSetup", QStringLiteral("Delete Setup"), "Delete the current setup");
    btAddSetup = button(this, "btAddSetup", kAddNew, "Add a new modem setup");
    btChangeDetails = button(this, "btChangeDetails", kChange, "Edit the displayed details");
    btCancel = button(this, "btCancel", QStringLiteral("Cancel"), "Cancel the operation and close the form");
    btCommand = button(this, "btCommand", kProgram, "Send the setup strings in the order shown");
    QFont bold = btCommand->font();
    bold.setBold(true);
    btCommand->setFont(bold);
    btCommand->setDefault(true);
    // These three stay off until Form_Load has found a stored setup to work on.
    btDeleteSetup->setEnabled(false);
    btChangeDetails->setEnabled(false);
    btCommand->setEnabled(false);

    lblModemStatus = withObjectName(new QLabel(this), QStringLiteral("lblModemStatus"));
    lblModemStatus->setAlignment(Qt::AlignCenter);
    lblModemStatus->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblModemStatus->setMinimumHeight(20);
    // The cycle works on these very buttons, so they must exist before it is made. Its step
    // decides what a click on Add, Change or Cancel means.
    cycle = std::make_unique<EditCycle>(btAddSetup, btChangeDetails, btCancel,
                                        EditCycle::Captions{kAddNew, kSaveNew, kChange, kSaveChange});

    auto* left = new QVBoxLayout;
    left->addWidget(stored);
    left->addWidget(strings);
    auto* right = new QVBoxLayout;
    right->addWidget(single(this, "fraPort", QStringLiteral("Port Number"), cboPortNumber));
    right->addWidget(single(this, "fraBaud", QStringLiteral("Baud Rate"), cboModemBaudRate));
    right->addWidget(single(this, "fraParity", QStringLiteral("Parity"), cboModemParity));
    right->addWidget(single(this, "fraData", QStringLiteral("Data Bits"), cboModemDataBits));
    right->addWidget(single(this, "fraStop", QStringLiteral("Stop Bits"), cboModemStopBits));
    // The buttons are stacked from top to bottom in the order of this list.
    for (QPushButton* b : {btDeleteSetup, btAddSetup, btChangeDetails, btCancel, btCommand})
        right->addWidget(b);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addWidget(lblModemStatus);
    // The dialog keeps the size its layout asks for, so the user cannot resize it.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // Turns a member function into a slot that runs inside startup::runHandler. The slot takes no
    // arguments, so the index that currentIndexChanged carries is dropped and
    // cboModemConfigName_Click reads the selection from the combo itself.
    const auto handler = [this](void (frModemConfig::*body)()) {
        return [this, body] { startup::runHandler([this, body] { (this->*body)(); }); };
    };
    connect(btAddSetup, &QPushButton::clicked, this, handler(&frModemConfig::btAddSetup_Click));
    connect(btChangeDetails, &QPushButton::clicked, this, handler(&frModemConfig::btChangeDetails_Click));
    connect(btCancel, &QPushButton::clicked, this, handler(&frModemConfig::btCancel_Click));
    connect(btDeleteSetup, &QPushButton::clicked, this, handler(&frModemConfig::btDeleteSetup_Click));
    connect(btCommand, &QPushButton::clicked, this, handler(&frModemConfig::btCommand_Click));
    // This signal also fires when code changes the index, not just on a user's choice.
    // populate_cboModemConfigName and btCancel_Click count on that to reload the fields.
    connect(cboModemConfigName, &QComboBox::currentIndexChanged, this,
            handler(&frModemConfig::cboModemConfigName_Click));
}

// Sends the focus and key events of the editing controls through eventFilter. It must run once,
// after buildControls, because the widget pointers have no value before that.
void frModemConfig::watchFocus() {
    QList<QWidget*> watched = {txtModemConfigName, chkWaitPreamble, chkWaitPostamble, cboPortNumber,
                               cboModemBaudRate,   cboModemParity,  cboModemDataBits, cboModemStopBits};
    for (int i = 0; i < 3; ++i)
        watched << txtString[i] << chkWaitString[i];
    for (QRadioButton* o : optPreamble)
        watched << o;
    for (QRadioButton* o : optPostamble)
        watched << o;
    for (QWidget* w : watched)
        w->installEventFilter(this);
    refusedMove = new RefusedMove(this);
}

// Focus events drive the colouring and the name check, and key presses in the name box are
// screened for quotes. Returning true stops the event there, so the widget does not see it;
// anything else goes on to QDialog.
bool frModemConfig::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (control && event->type() == QEvent::FocusIn) {
        startup::runHandler([&] { gotDuzuz(control); });
    } else if (control && event->type() == QEvent::FocusOut) {
        // Set inside the handler and read after it, so if lostDuzuz does not get to return a
        // value, the focus loss goes through as normal.
        bool kept = false;
        startup::runHandler([&] { kept = lostDuzuz(control); });
        if (kept) return true; // the name box keeps the focus: it does not see itself lose it
    } else if (watched == txtModemConfigName && event->type() == QEvent::KeyPress) {
        bool discard = false;
        startup::runHandler(
            [&] { discard = txtModemConfigName_KeyPress(static_cast<QKeyEvent*>(event)->text()); });
        if (discard) return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The focus colouring of the form's controls.
void frModemConfig::gotDuzuz(QWidget* control) {
    if (control == txtModemConfigName) {
        // The name box is hidden outside an add, and is then left uncoloured.
        if (txtModemConfigName->isVisible()) setBackColor(control, duzuzYellow);
    } else if (control->objectName().startsWith(QLatin1String("txtString"))) {
        HandleGotDuzuz(control, usrCancel);
    } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        setBackColor(control, duzuzYellow);
    }
}

// Restores the resting colour and, for the name box, decides whether the focus may leave. True
// means the name was refused and the event must be swallowed.
bool frModemConfig::lostDuzuz(QWidget* control) {
    if (control == txtModemConfigName) {
        if (!txtModemConfigName->isVisible()) return false;
        setBackColor(control, duzuzWhite);
        // Leaving the name box for any control but Cancel checks the name; Save checks it itself.
        QWidget* next = QApplication::focusWidget();
        // No check is made while refuseName's own message box is up, or when the focus goes to
        // another window: that would raise a second message on top of the first. Cancel is let
        // through because an abandoned add needs no valid name.
        if (validating || !next || next->window() != this || next == btCancel || next == btAddSetup)
            return false;
        bool cancel = false;
        txtModemConfigName_Validate(cancel);
        if (!cancel) {
            refusedMove->end();
            return false;
        }
        // Both ends of the move are handed over: the box that must keep the focus and the control
        // the user was going to.
        refusedMove->refuse(txtModemConfigName, next);
        return true;
    } else if (control->objectName().startsWith(QLatin1String("txtString"))) {
        HandleLostDuzuz(control, usrCancel);
    } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        setBackColor(control, buttonFace());
    } else if (qobject_cast<QComboBox*>(control)) {
        setBackColor(control, duzuzWhite);
    }
    return false;
}

// Single and double quotes are dropped with a beep; true tells eventFilter to discard the key.
// Typed text of any other kind, including the empty text of a cursor key, passes.
bool frModemConfig::txtModemConfigName_KeyPress(const QString& typed) {
    if (typed != QLatin1String("'") && typed != QLatin1String("\"")) return false;
    platform::prompter().beep();
    return true;
}

// Cancel comes back true when the name is refused, after the user has seen the reason.
void frModemConfig::txtModemConfigName_Validate(bool& Cancel) {
    FS_SUB("txtModemConfigName_Validate");
    Cancel = refuseName();
}

// Shows why the typed name cannot be added, and keeps the focus in the name box; false when it can.
bool frModemConfig::refuseName() {
    // An empty problem text means the name is acceptable.
    const QString problem = modemSetupNameProblem(txtModemConfigName->text());
    if (problem.isEmpty()) return false;
    // The message box takes the focus from the name box, which would start the same check again
    // through lostDuzuz. The flag must be up before the box opens and down after it closes.
    validating = true;
    platform::prompter().msgBox(problem, platform::vbExclamation, kNameTitle);
    validating = false;
    // A hidden or disabled box cannot take the focus, so it is asked for only when the box can
    // have it.
    if (txtModemConfigName->isVisible() && txtModemConfigName->isEnabled()) txtModemConfigName->setFocus();
    return true;
}

// Brings the form to its browsing state: limits set, fields locked, and the first stored setup
// shown if there is one.
void frModemConfig::Form_Load() {
    FS_SUB("Form_Load");
    platform::placeWindow(this, platform::Placement::CentreOnScreen);
    editState = editBrowsing;
    lblModemStatus->clear();
    btCommand->setText(kProgram);
    // The three string boxes share the width of ModemConfigString1; the name box has its own. The
    // limit keeps the user from typing more than that width.
    for (QLineEdit* box : {txtModemConfigName, txtString[0], txtString[1], txtString[2]})
        box->setMaxLength(modemConfigWidth(box == txtModemConfigName ? QStringLiteral("ModemConfigName")
                                                                     : QStringLiteral("ModemConfigString1")));
    // These selections are what the user sees when no setup is stored; a loaded setup replaces
    // them.
    cboPortNumber->setCurrentIndex(0);
    cboModemBaudRate->setCurrentIndex(3);
    cboModemParity->setCurrentIndex(0);
    cboModemDataBits->setCurrentIndex(0);
    cboModemStopBits->setCurrentIndex(0);
    cboProfileNumber->setCurrentIndex(0);

    const QStringList names = modemSetupNames();
    btCommand->setEnabled(!names.isEmpty());
    // Locks the fields but leaves the buttons alone, because their names start with "bt". The
    // button states are set separately around it.
    SetNonButtonState(false);
    // With no names the empty optional takes the early return in Primary2Text, which turns Change
    // and Delete off.
    Primary2Text(names.isEmpty() ? std::nullopt : loadModemSetup(names.first()));
    populate_cboModemConfigName();
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

// Rebuilds the list from the stored names and ends on the first setup, or on an empty, locked form
// when none is left. It is called after loading, saving and deleting, so callers that want another
// setup selected must choose it afterwards.
void frModemConfig::populate_cboModemConfigName() {
    FS_SUB("populate_cboModemConfigName");
    {
        // Without the blocker, clearing and filling the combo would run the click handler for
        // selections that are about to go.
        const QSignalBlocker quiet(cboModemConfigName);
        cboModemConfigName->clear();
        cboModemConfigName->addItems(modemSetupNames());
        // Adding items to an empty combo selects the first one by itself. Going back to -1 makes
        // the later move to 0 a real change, and only a change emits the signal that loads the
        // setup.
        cboModemConfigName->setCurrentIndex(-1);
    }
    if (cboModemConfigName->count() > 0) {
        cboModemConfigName->setCurrentIndex(0); // its click loads the first setup
        return;
    }
    // With no setup stored there is nothing to change, program, delete or choose, and no click
    // will run to fill the fields, so the defaults are set by hand.
    btChangeDetails->setEnabled(false);
    btCommand->setEnabled(false);
    btDeleteSetup->setEnabled(false);
    cboModemConfigName->setEnabled(false);
    cboPortNumber->setCurrentIndex(0);
    cboModemBaudRate->setCurrentIndex(3);
    cboModemParity->setCurrentIndex(0);
    cboModemDataBits->setCurrentIndex(0);
    cboModemStopBits->setCurrentIndex(0);
    clearFields();
}

// Gives an empty name when nothing is selected, as during the passing -1 index in btCancel_Click.
QString frModemConfig::currentSetupName() const {
    return cboModemConfigName->currentIndex() >= 0 ? cboModemConfigName->currentText() : QString();
}

// Runs on each change of the selection, by the user or by code, and overwrites whatever the fields
// held.
void frModemConfig::cboModemConfigName_Click() {
    FS_SUB("cboModemConfigName_Click");
    Primary2Text(loadModemSetup(currentSetupName()));
    usrCancel = false;
}

// Copies a setup into the fields; setupShown is its counterpart in the other direction. Without a
// setup the fields keep their contents and only the buttons change. The name box is not filled,
// since the combo shows the name.
void frModemConfig::Primary2Text(const std::optional<ModemSetup>& rs) {
    FS_SUB("Primary2Text");
    if (!rs) {
        btCancel->setEnabled(true);
        btChangeDetails->setEnabled(false);
        btDeleteSetup->setEnabled(false);
        return;
    }
    for (int i = 0; i < 3; ++i)
        txtString[i]->setText(rs->strings[i]);
    // The stored numbers index the arrays directly, so they must lie from 0 to preambleCount - 1
    // and from 0 to postambleCount - 1.
    optPreamble[rs->preamble]->setChecked(true);
    optPostamble[rs->postamble]->setChecked(true);
    cboProfileNumber->setCurrentIndex(rs->profile);
    cboPortNumber->setCurrentIndex(rs->port);
    cboModemBaudRate->setCurrentIndex(rs->baudRate);
    cboModemDataBits->setCurrentIndex(rs->dataBits);
    cboModemStopBits->setCurrentIndex(rs->stopBits);
    if (rs->parity) cboModemParity->setCurrentIndex(*rs->parity); // any other word leaves the list alone
    chkWaitPreamble->setChecked(rs->preambleWait);
    chkWaitPostamble->setChecked(rs->postambleWait);
    for (int i = 0; i < 3; ++i)
        chkWaitString[i]->setChecked(rs->stringWaits[i]);
    btChangeDetails->setEnabled(true);
    btDeleteSetup->setEnabled(true);
}

// Gives an add its starting values: empty texts, the "Nothing" options, and all waits for OK
// switched on. The port and line settings are not touched, so a new setup starts from those last
// shown.
void frModemConfig::clearFields() {
    for (QLineEdit* box : {txtString[0], txtString[1], txtString[2], txtModemConfigName})
        box->clear();
    lblModemStatus->clear();
    optPreamble[0]->setChecked(true);
    optPostamble[0]->setChecked(true);
    cboProfileNumber->setCurrentIndex(0);
    for (QCheckBox* c :
         {chkWaitPreamble, chkWaitPostamble, chkWaitString[0], chkWaitString[1], chkWaitString[2]})
        c->setChecked(true);
}

// Locks or unlocks the entry controls in one sweep. Widgets without an object name are skipped, so
// a new control needs a name to be included, and one that keptByName does not match.
void frModemConfig::SetNonButtonState(bool state) {
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !keptByName(name)) w->setEnabled(state);
    }
}

// Reads the fields as they stand, saved or not. SaveData and btCommand_Click both use it.
ModemSetup frModemConfig::setupShown() const {
    ModemSetup s;
    s.name = txtModemConfigName->text();
    for (int i = 0; i < preambleCount; ++i)
        if (optPreamble[i]->isChecked()) s.preamble = i;
    for (int i = 0; i < postambleCount; ++i)
        if (optPostamble[i]->isChecked()) s.postamble = i;
    s.preambleWait = chkWaitPreamble->isChecked();
    s.postambleWait = chkWaitPostamble->isChecked();
    for (int i = 0; i < 3; ++i) {
        s.strings[i] = txtString[i]->text();
        s.stringWaits[i] = chkWaitString[i]->isChecked();
    }
    // A combo with nothing selected reports -1, which becomes 0, the first entry; an index of 2
    // stays 2.
    s.profile = std::max(0, cboProfileNumber->currentIndex());
    s.port = std::max(0, cboPortNumber->currentIndex());
    s.baudRate = std::max(0, cboModemBaudRate->currentIndex());
    s.parity = std::max(0, cboModemParity->currentIndex());
    s.dataBits = std::max(0, cboModemDataBits->currentIndex());
    s.stopBits = std::max(0, cboModemStopBits->currentIndex());
    return s;
}

// Takes the setup from the fields once, then writes it. For a change, the name of the stored setup
// comes from the combo, not from the hidden name box. On false the callers return at once and
// leave the edit open.
bool frModemConfig::SaveData(bool add) {
    FS_FUNC("SaveData");
    const ModemSetup setup = setupShown();
    return savedOrTold(QStringLiteral("Modem setup ") + (add ? setup.name : currentSetupName()),
                       [&] { saveModemSetup(setup, add, currentSetupName()); });
}

void frModemConfig::btAddSetup_Click() {
    FS_SUB("btAddSetup_Click");
    // First click: opens the add. The button itself stays enabled because its second click is the
    // save.
    if (!cycle->addSaves()) {
        cycle->beginAdd();
        usrCancel = false;
        btChangeDetails->setEnabled(false);
        btCommand->setEnabled(false);
        btDeleteSetup->setEnabled(false);
        // The name box is among the controls unlocked here, and it must be enabled before it can
        // take the focus below.
        SetNonButtonState(true);
        cboModemConfigName->hide();
        txtModemConfigName->show();
        if (txtModemConfigName->isEnabled()) txtModemConfigName->setFocus();
        clearFields();
        return;
    }
    if (refuseName()) return;    // a click can beat the name box's own check
    if (!SaveData(true)) return; // the add stays open with its entries
    // The name is kept so that the new setup can be found again in the rebuilt list, which starts
    // on its first entry.
    const QString saved = txtModemConfigName->text();
    cycle->endEdit();
    btChangeDetails->setEnabled(true);
    btCommand->setEnabled(true);
    btDeleteSetup->setEnabled(true);
    SetNonButtonState(false);
    txtModemConfigName->hide();
    cboModemConfigName->show();
    cboModemConfigName->setEnabled(true);
    populate_cboModemConfigName();
    // MatchFixedString compares the whole text without regard to case, so the entry is found even
    // if its letters are cased differently in the list. If it is not found, the first setup stays
    // selected.
    const int at = cboModemConfigName->findText(saved, Qt::MatchFixedString);
    if (at >= 0) cboModemConfigName->setCurrentIndex(at);
}

void frModemConfig::btChangeDetails_Click() {
    FS_SUB("btChangeDetails_Click");
    if (!cycle->changeSaves()) {
        cycle->beginChange();
        usrCancel = false;
        btCommand->setEnabled(false);
        btDeleteSetup->setEnabled(false);
        // The combo is locked during a change because its selection names the setup that SaveData
        // will overwrite.
        cboModemConfigName->setEnabled(false);
        btAddSetup->setEnabled(false);
        SetNonButtonState(true);
        return;
    }
    if (!SaveData(false)) return; // the change stays open with its entries
    cycle->endEdit();
    cboModemConfigName->setEnabled(true);
    btCommand->setEnabled(true);
    btAddSetup->setEnabled(true);
    SetNonButtonState(false);
    btDeleteSetup->setEnabled(true);
    // Reloads the list, which selects the first setup and shows its stored values.
    populate_cboModemConfigName();
}

// Does one of two things, depending on the open step: with no edit open it closes the form,
// otherwise it drops the edit and returns to browsing. Escape arrives here too, through reject.
void frModemConfig::btCancel_Click() {
    FS_SUB("btCancel_Click");
    // Read before endEdit closes the step, since the branches below still need to know which edit
    // was open.
    const EditCycle::Step pending = cycle->openStep();
    editState = editBrowsing;
    usrCancel = true;
    if (pending == EditCycle::Step::Browsing) {
        // Set before done, so that a close event that follows is accepted without asking about
        // pending edits.
        closingByCode = true;
        done(QDialog::Rejected);
        return;
    }
    cycle->endEdit();
    if (pending == EditCycle::Step::Adding) {
        btCommand->setEnabled(true);
        txtModemConfigName->hide();
        cboModemConfigName->show();
        if (cboModemConfigName->count() > 0) {
            // Setting the index a combo already has emits nothing, so a selection of 0 would leave
            // the abandoned entries in the fields. Passing through -1 forces a change, and the
            // click handler loads the stored values.
            cboModemConfigName->setCurrentIndex(-1);
            cboModemConfigName->setCurrentIndex(0);
        }
    } else {
        btCommand->setEnabled(true);
        cboModemConfigName->setEnabled(true);
        btAddSetup->setEnabled(true);
        if (cboModemConfigName->count() > 0) {
            // The changed setup is selected again. With entry 2 selected, the index goes 2, -1, 2,
            // and the last move reloads its stored values over the edits.
            const int at = cboModemConfigName->currentIndex();
            cboModemConfigName->setCurrentIndex(-1);
            cboModemConfigName->setCurrentIndex(at);
        }
    }
    // Comes after the reload and locks the fields again; Primary2Text has set the Change and
    // Delete buttons by then.
    SetNonButtonState(false);
    usrCancel = false;
}

void frModemConfig::btDeleteSetup_Click() {
    FS_SUB("btDeleteSetup_Click");
    const QString name = currentSetupName();
    auto& ask = platform::prompter();
    const int style = platform::vbOKCancel + platform::vbQuestion;
    if (ask.msgBox(QStringLiteral("Confirm Delete of Configuration ") + name + QStringLiteral("."), style,
                   kDeleteTitle) != platform::vbOK)
        return;
    // A second question is put only when the setup is found in storage. Any answer but OK to
    // either question leaves everything as it was.
    if (modemSetupExists(name) &&
        ask.msgBox(QStringLiteral("Modem Configuration ") + name +
                       QStringLiteral(" has data. Are you sure you want to delete it?"),
                   style, kDeleteTitle) != platform::vbOK)
        return;
    // When the deletion fails, the list is not rebuilt and the setup stays selected.
    if (!savedOrTold(QStringLiteral("The deletion of modem setup ") + name, [&] { deleteModemSetup(name); }))
        return;
    populate_cboModemConfigName();
}

// Sends the fields as shown to the modem, with the form locked for the length of the run. Program
// Modem itself is not disabled; the programming flag turns further clicks away.
void frModemConfig::btCommand_Click() {
    FS_SUB("btCommand_Click");
    if (programming) return; // a run is going on
    btCommand->setText(kWorking);
    // The buttons go back as they were: Change and Delete stay off when no setup is shown.
    const std::array<QWidget*, 5> locked{btCancel, btAddSetup, btChangeDetails, btDeleteSetup,
                                         cboModemConfigName};
    std::array<bool, 5> wasEnabled{};
    for (size_t i = 0; i < locked.size(); ++i) {
        // Each state is recorded before the control is switched off. With Cancel off, reject
        // ignores Escape as well.
        wasEnabled[i] = locked[i]->isEnabled();
        locked[i]->setEnabled(false);
    }
    programming = true;
    // The status callback holds a guarded pointer, so a text that arrives after the label is
    // destroyed is dropped.
    QPointer<QLabel> status = lblModemStatus;
    programModem(setupShown(), [status](const QString& text) {
        if (status) status->setText(text);
    });
    programming = false;
    lblModemStatus->clear();
    btCommand->setText(kProgram);
    for (size_t i = 0; i < locked.size(); ++i)
        locked[i]->setEnabled(wasEnabled[i] || locked[i] == btCancel || locked[i] == btAddSetup);
}

void frModemConfig::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    FS_SUB("Form_QueryUnload");
    if (programming) { // the run owns the port and the form: it ends first
        Cancel = true;
        return;
    }
    // Pending edits are left to HandleUnloadMode, which may set Cancel to keep the form open.
    HandleUnloadMode(*this, Cancel, UnloadMode);
}

// Handles the window's close button. A close the form started itself passes straight through; any
// other must first get past Form_QueryUnload.
void frModemConfig::closeEvent(QCloseEvent* event) {
    if (closingByCode) {
        event->accept();
        return;
    }
    bool cancel = false;
    startup::runHandler([&] { Form_QueryUnload(cancel, 0); });
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    // The flag goes up before done, so a further close event does not ask the user again.
    closingByCode = true;
    done(QDialog::Rejected);
}

// Every button is kept from taking the default role when it gets the focus, so Qt's own rule would
// press Program Modem on Enter whichever button has the focus.
void frModemConfig::keyPressEvent(QKeyEvent* event) {
    // Keys that pressFormKey does not take get QDialog's normal handling.
    if (!platform::pressFormKey(event, this, btCommand, btCancel)) QDialog::keyPressEvent(event);
}

void frModemConfig::reject() {
    // QDialog would close at once here. Going through Cancel means that Escape during an edit
    // drops the edit and leaves the form open, and that it does nothing while a programming run
    // has Cancel switched off.
    if (btCancel->isEnabled()) startup::runHandler([this] { btCancel_Click(); });
}

} // namespace registers
