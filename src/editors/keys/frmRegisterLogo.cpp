/*
 * Shows, adds and edits the receipt logo of the register picked in the combo. A pick runs
 * cbRegno_Click, which loads the register's settings, limits the boxes and fills them through
 * Primary2Text. shownRows keeps the rows read there, and both the buttons and a later save depend
 * on it. Add and Edit hand over to the RecordCycle, which calls the hooks set in the constructor
 * to open the boxes, write them with Primary2Db and lock them again. The boxes count from 1, the
 * rows and the saved array from 0.
 */
#include "editors/keys/frmRegisterLogo.h"

#include "base/FailSafe.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/FormControls.h"
#include "editors/common/gui/RecordCycle.h"
#include "editors/keys/gui/KeyForms.h"
#include "registers/CommsParams.h"
#include "registers/EditState.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegSelect.h"
#include "startup/Help.h"
#include "startup/QtStartupSupport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::twips;
using startup::ScreenPointer;

// The base class gets the callback before the controls and the cycle exist. That works because the
// combo is still empty: it is filled by listRegisters in Form_Load, after this constructor has
// ended.
frmRegisterLogo::frmRegisterLogo(QWidget* parent)
    : editors::keys::RegisterForm(parent, QStringLiteral("frmRegisterLogo"),
                                  QStringLiteral("Edit Register Logo"), [this] { cbRegno_Click(); }) {
    buildControls();
    focus = std::make_unique<editors::EntryFocus>(this, bCancelling);
    // Element 0 of txtLogoLine stays null, so every loop over the boxes starts at 1.
    for (int i = 1; i <= editors::keys::kLogoBoxes; ++i)
        focus->add(txtLogoLine[i],
                   editors::FocusEntry{editors::Paint::Shared, editors::Paint::Shared, {}, {}});
    focus->install();
    editors::RecordCycleOptions options{false, true, false};
    options.savedWhat = QStringLiteral("The receipt logo");
    // The hooks stand in the order begin, save, after saving, after cancelling. The null entry is
    // the Delete button, which this form does not have, and the last lambda tells the cycle
    // whether the register has a logo.
    cycle = std::make_unique<editors::RecordCycle>(
        this, cbRegno, editors::RecordButtons{btAdd, btEdit, nullptr, btCancel, btClose}, options,
        editors::RecordCycle::Hooks{[this](int32_t) {
                                        bCancelling = false;
                                        ChangeTextBoxState(true);
                                        editors::focusIfShown(txtLogoLine[1]);
                                    },
                                    [this](int32_t state) {
                                        // The state decides between inserting a new logo and
                                        // updating the stored one. No check here can refuse the
                                        // entry, hence the plain true.
                                        Primary2Db(state == registers::editAdding);
                                        return true;
                                    },
                                    [this](int32_t) {
                                        ChangeTextBoxState(false);
                                        // Must come before browseButtons, which reads shownRows:
                                        // after an Add the fresh rows turn Add off and Edit on.
                                        // The next edit also needs them as its starting point.
                                        Primary2Text(); // what is stored now
                                        browseButtons();
                                    },
                                    [this](int32_t) {
                                        // The flag stays up while the stored lines come back and
                                        // the boxes are disabled, since disabling the focused box
                                        // moves the focus as part of the cancel. It is lowered
                                        // last.
                                        bCancelling = true;
                                        Primary2Text();
                                        ChangeTextBoxState(false);
                                        browseButtons();
                                        bCancelling = false;
                                    }},
        [this] { return !shownRows.isEmpty(); });
}

frmRegisterLogo::~frmRegisterLogo() = default;

void frmRegisterLogo::buildControls() {
    auto* lines = editors::frame(this, QStringLiteral("fraLogoLines"), "Logo Lines", 120, 1020, 5655, 2655);
    for (int i = 1; i <= editors::keys::kLogoBoxes; ++i) {
        // Rows are 375 twips apart: box 1 sits at 300, box 6 at 300 + 5 * 375 = 2175.
        const int top = 300 + (i - 1) * 375;
        editors::label(lines, editors::indexed("lblLine", i), QString::number(i).toLatin1().constData(), 120,
                       top + 45, 255);
        txtLogoLine[i] = editors::textBox(lines, editors::indexed("txtLogoLine", i), 480, top, 5055, "");
        txtLogoLine[i]->setAlignment(Qt::AlignCenter);
    }
    lblNumberOfLogoCharacters = editors::label(this, QStringLiteral("lblNumberOfLogoCharacters"),
                                               "Logo Length for this ECR:", 120, 3780, 5655);
    editors::tip(lblNumberOfLogoCharacters,
                 "For an MC-B870, the default can be set on the \"Edit Comm Port\" form.");
    auto* hint = editors::label(this, QStringLiteral("Label2"),
                                "To make a character 'Double Size', insert a ^ (SHIFT+6) before it.  This "
                                "displays as a ^ and the character will now take up 2 places.",
                                120, 4080, 5655, 495);
    hint->setWordWrap(true);
    btAdd = editors::button(this, "btAdd", "&Add", 120, 4680, 1335, 375);
    editors::tip(btAdd, "Add Logo Text to the current ECR");
    btEdit = editors::button(this, "btEdit", "&Edit", 1560, 4680, 1335, 375);
    editors::tip(btEdit, "Edit the current ECR Logo Text");
    btCancel = editors::button(this, "btCancel", "Ca&ncel", 3000, 4680, 1335, 375);
    editors::tip(btCancel, "Cancel the current operation and restore the previous values");
    btClose = editors::button(this, "btClose", "&Close", 4440, 4680, 1335, 375);
    editors::tip(btClose, "Close the Logo form");
    setFixedSize(twips(5895), twips(5220));
    connect(btAdd, &QPushButton::clicked, this, [this] { btAdd_Click(); });
    connect(btEdit, &QPushButton::clicked, this, [this] { btEdit_Click(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });
    connect(btClose, &QPushButton::clicked, this, [this] { btClose_Click(); });
    setDefaultButton(nullptr);
}

// Puts the form into its browsing state first and lists the registers last. A register selected
// while the combo fills runs cbRegno_Click, which may turn on Add or Edit; disabling the buttons
// after that would undo it.
void frmRegisterLogo::Form_Load() {
    FS_SUB("Form_Load");
    bFirstActivate = true;
    startup::SetAppHelp(quintptr(winId()));
    editors::centreOnScreen(this);
    cycle->edits().setState(registers::editBrowsing);
    ChangeTextBoxState(false);
    bCancelling = false;
    btCancel->setEnabled(false);
    setCancelButton(btClose);
    // Without a register there is nothing to add to or edit.
    btAdd->setEnabled(false);
    btEdit->setEnabled(false);
    listRegisters(210);
}

// Asks the combo and not currentRegister(), which already holds the editors' last register before
// anything is picked.
bool frmRegisterLogo::registerChosen() const {
    return !registers::GetRegisterNumber(*this).isEmpty();
}

// Each step feeds the next: the chosen register gives the number, the number loads CommsParams,
// and its logoWidth with the register type gives the line length.
void frmRegisterLogo::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    startup::setScreenPointer(ScreenPointer::Default);
    bCancelling = false;
    takeChosenRegister();
    const QString reg = currentRegister().formatted();
    registers::setCommsParamsForRegno(reg);
    const editors::keys::LogoWidth width =
        editors::keys::logoWidthFor(currentRegister().regtype, registers::CommsParams.logoWidth);
    // The limit is set before the text. With the previous register's limit of, say, 10 still in
    // force, a stored line of 24 characters would be cut to 10, and raising the limit later would
    // not bring the rest back.
    SetLogoWidth(width.limit);
    Primary2Text();
    browseButtons();
    lblNumberOfLogoCharacters->setText(QStringLiteral("Logo length for this ECR is ") +
                                       QString::number(width.shown) + QStringLiteral(" characters."));
}

// Add and Edit exclude each other: a register without a logo offers Add, one with a logo offers
// Edit, and without a register both are off. Call it after Primary2Text, as it trusts shownRows.
void frmRegisterLogo::browseButtons() {
    const bool rows = !shownRows.isEmpty();
    const bool chosen = registerChosen();
    btAdd->setEnabled(chosen && !rows);
    btEdit->setEnabled(chosen && rows);
}

// Row i goes into box i + 1, and boxes without a row are emptied: with four stored rows, boxes 5
// and 6 are blank. This also clears what the previous register or a cancelled edit left there.
void frmRegisterLogo::Primary2Text() {
    FS_SUB("Primary2Text");
    shownRows = editors::keys::logoRows(currentRegister().formatted());
    for (int i = 0; i < editors::keys::kLogoBoxes; ++i) {
        QLineEdit* box = txtLogoLine[i + 1];
        box->setText(i < shownRows.size() ? shownRows[i].text : QString());
    }
}

// An edit hands over shownRows beside the new texts, so shownRows must still be the rows the edit
// began with; do not reload it between the start of an edit and the save.
void frmRegisterLogo::Primary2Db(bool add) {
    FS_SUB_ARGS("Primary2Db", add ? QStringLiteral("(add=True)") : QStringLiteral("(add=False)"));
    const QString reg = currentRegister().formatted();
    // Each box as it shows its line: a stored line longer than the limit goes back cut.
    std::array<QString, editors::keys::kLogoBoxes> boxes;
    for (int i = 0; i < editors::keys::kLogoBoxes; ++i)
        boxes[i] = txtLogoLine[i + 1]->text();
    if (add)
        editors::keys::addLogo(reg, currentRegister().regtype, boxes);
    else
        editors::keys::saveLogoEdit(reg, currentRegister().regtype, shownRows, boxes);
}

// Zero or less means no limit of its own, and 32767 is QLineEdit's default maximum. Lowering the
// limit cuts text already in a box. The ^ of a double-size character is an ordinary character
// here, so it uses up one place of the limit.
void frmRegisterLogo::SetLogoWidth(int num_of_char) {
    for (int i = 1; i <= editors::keys::kLogoBoxes; ++i)
        txtLogoLine[i]->setMaxLength(num_of_char > 0 ? num_of_char : 32767);
}

void frmRegisterLogo::ChangeTextBoxState(bool state) {
    for (int i = 1; i <= editors::keys::kLogoBoxes; ++i)
        txtLogoLine[i]->setEnabled(state);
}

void frmRegisterLogo::btAdd_Click() {
    FS_SUB("btAdd_Click");
    // The method is public and can run without the button, so the condition browseButtons puts on
    // the button is checked again.
    if (!registerChosen()) return;
    cycle->addClicked();
}

void frmRegisterLogo::btEdit_Click() {
    FS_SUB("btEdit_Click");
    if (!registerChosen()) return;
    cycle->editClicked();
}

void frmRegisterLogo::btCancel_Click() {
    FS_SUB("btCancel_Click");
    cycle->cancelClicked();
}

void frmRegisterLogo::btClose_Click() {
    FS_SUB("btClose_Click");
    // True until listRegisters has finished, so a Close during loading does nothing.
    if (bFirstActivate) return;
    startup::setScreenPointer(ScreenPointer::Default);
    closeRemembering(registers::GetRegisterNumber(*this));
}

void frmRegisterLogo::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    FS_SUB("Form_QueryUnload");
    cycle->queryUnload(Cancel, UnloadMode);
}

void frmRegisterLogo::closeEvent(QCloseEvent* event) {
    // The base class decides first, since only then does the event tell whether the form really
    // closes. If the close was refused, the help stays available.
    platform::FormDialog::closeEvent(event);
    if (event->isAccepted()) startup::QuitHelp();
}
