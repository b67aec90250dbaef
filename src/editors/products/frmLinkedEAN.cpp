/*
 * Edits the EANs linked to one PLU, whose number and description the opener sets in
 * strLinkedPluNum and strLinkedPluDesc before the form loads. The grid shows the links through a
 * RecordGridModel, and txtEAN follows its current row through Primary2Right. Add and Edit run
 * through the RecordCycle: beginEdit opens the box, saveEdit checks and stores the entry, and
 * afterSave or afterCancel returns to browsing. Delete works outside the cycle. Every change to
 * the links is followed by ReQueryData, so the grid shows what the database holds.
 */
#include "editors/products/frmLinkedEAN.h"

#include "base/FailSafe.h"
#include "database/Session.h"
#include "editors/common/RecordStore.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/FormControls.h"
#include "editors/common/gui/RecordCycle.h"
#include "editors/common/gui/RecordList.h"
#include "editors/products/ProductCodes.h"
#include "editors/products/ProductStore.h"
#include "platform/Prompter.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/WindowPlace.h"
#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"
#include "registers/RefusedWrite.h"
#include "startup/QtStartupSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using platform::placeTwips;
using startup::ScreenPointer;

namespace {
// White as decimal text, "16777215", the form ChangeControlState takes.
const QString kWhite = QString::number(0xFFFFFF); // the decimal value every call passes
// The longest description shown whole; a longer one is cut to 21 characters plus three dots, again
// 24.
constexpr int kShownDescription = 24;
} // namespace

frmLinkedEAN::frmLinkedEAN(QWidget* parent) : platform::FormDialog(parent) {
    // Has to come first: it creates the focus object and the buttons that the following lines use.
    buildControls();
    focus->onClick(btAdd, [this] { btAdd_Click(); });
    focus->onClick(btEdit, [this] { btEdit_Click(); });
    focus->onClick(btDelete, [this] { btDelete_Click(); });
    focus->onClick(btCancel, [this] { btCancel_Click(); });
    vsFgLinkedEan->SelChange = [this] { vsFgLinkedEan_SelChange(); };
    editors::RecordCycleOptions options;
    options.asksBeforeClosing = false;
    options.cancelFocusesGrid = false;
    options.savedWhat = QStringLiteral("The linked EAN");
    cycle = std::make_unique<editors::RecordCycle>(
        this, vsFgLinkedEan, editors::RecordButtons{btAdd, btEdit, btDelete, btCancel, nullptr}, options,
        editors::RecordCycle::Hooks{
            [this](int32_t s) { beginEdit(s); }, [this](int32_t s) { return saveEdit(s); },
            [this](int32_t s) { afterSave(s); }, [this](int32_t s) { afterCancel(s); }},
        [this] { return hasLinks(); });
    setDefaultButton(btAdd);
    setCancelButton(btCancel);
    focus->install();
}

frmLinkedEAN::~frmLinkedEAN() = default;

void frmLinkedEAN::buildControls() {
    setObjectName(QStringLiteral("frmLinkedEAN"));
    setWindowTitle(QStringLiteral("Edit Links"));
    setFixedSize(platform::twips(3150), platform::twips(6540));
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(11);
    setFont(bold);
    lblPluNum = new QLabel(this);
    lblPluNum->setObjectName(QStringLiteral("lblPluNum"));
    placeTwips(lblPluNum, 360, 240, 2535, 255);
    lblPludesc = new QLabel(this);
    lblPludesc->setObjectName(QStringLiteral("lblPludesc"));
    placeTwips(lblPludesc, 360, 600, 2535, 255);
    vsFgLinkedEan = new platform::FlexGrid(this);
    vsFgLinkedEan->setObjectName(QStringLiteral("vsFgLinkedEan"));
    vsFgLinkedEan->setSortable(false);
    placeTwips(vsFgLinkedEan, 360, 960, 2445, 3705);
    txtEAN = new QLineEdit(this);
    txtEAN->setObjectName(QStringLiteral("txtEAN"));
    txtEAN->setAlignment(Qt::AlignRight);
    placeTwips(txtEAN, 360, 4800, 2415, 375);
    // Lets eventFilter see each key before the box does.
    txtEAN->installEventFilter(this);
    const auto button = [this](const char* name, const char* caption, const char* tip, int l, int t, int h) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        placeTwips(b, l, t, 975, h);
        return b;
    };
    btAdd = button("btAdd", "&Add", "Add a new EAN", 360, 5400, 405);
    btEdit = button("btEdit", "&Edit", "Edit the current EAN", 1800, 5400, 405);
    btDelete = button("btDelete", "&Delete", "Delete the current EAN", 360, 6000, 405);
    btCancel = button("btCancel", "Ca&ncel", "Cancel the changes", 1800, 6000, 375);
    QWidget::setTabOrder(vsFgLinkedEan, txtEAN);
    QWidget::setTabOrder(txtEAN, btAdd);
    QWidget::setTabOrder(btAdd, btEdit);
    QWidget::setTabOrder(btEdit, btDelete);
    QWidget::setTabOrder(btDelete, btCancel);

    // Created after the controls, since it is given txtEAN and btCancel. The form is its parent
    // and deletes it.
    focus = new editors::EntryFocus(this, f.bUserCancel);
    focus->add(txtEAN, {editors::Paint::Select, editors::Paint::None, {}, [this](bool& Cancel) {
                            txtEAN_Validate(Cancel);
                        }});
    // Cancel must work with an unfinished EAN in the box. If it caused validation, the refused
    // entry would hold the focus and the edit could not be abandoned.
    focus->setCausesValidation(btCancel, false);
}

// links is null until Form_Load creates the model, and then this answers false instead of reading
// it.
bool frmLinkedEAN::hasLinks() const {
    return links && links->rowCount() > 0;
}

// The query is bound to strLinkedPluNum here, so setting another PLU afterwards does not change
// the list. The form keeps ownership of the model; the grid gets only a pointer.
void frmLinkedEAN::Form_Load() {
    FS_SUB("Form_Load");
    f.bFirstActivate = true;
    platform::placeWindow(this, platform::Placement::CentreOnOwner);
    links = std::make_unique<platform::RecordGridModel>(database::dbWorking,
                                                        editors::products::linkedEanList(strLinkedPluNum));
    vsFgLinkedEan->setRecordModel(links.get());
    cycle->edits().setState(registers::editBrowsing);
    ChangeControlState(QStringLiteral("False"), kWhite);
}

void frmLinkedEAN::Form_Activate() {
    FS_SUB("Form_Activate");
    // The work is done once. Later activations, such as the return from a message box, must not
    // move the grid back to its first row.
    if (!f.bFirstActivate) return;
    // 000042 shows as "PLU: 42".
    lblPluNum->setText(QStringLiteral("PLU: ") + editors::products::significant(strLinkedPluNum));
    // A description of 24 characters stays whole; one of 25 shows its first 21 and the dots.
    lblPludesc->setText(strLinkedPluDesc.size() <= kShownDescription
                            ? strLinkedPluDesc
                            : strLinkedPluDesc.left(21) + QStringLiteral("..."));
    if (hasLinks()) {
        // Rows() includes the heading, so more than 1 means that row 1 holds a link.
        if (vsFgLinkedEan->Rows() > 1) {
            vsFgLinkedEan->setRow(1);
            Primary2Right();
        }
    } else {
        txtEAN->clear();
    }
    cycle->browseButtons();
    f.bFirstActivate = false;
}

void frmLinkedEAN::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    cycle->queryUnload(Cancel, UnloadMode);
}

// Digits and Backspace pass; any other key that would type a character is dropped with a beep.
bool frmLinkedEAN::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtEAN && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Backspace, Tab and Enter carry control characters, which are not printable, so they
        // pass. Control combinations pass as well, so pasted text is not filtered here;
        // txtEAN_Validate judges it.
        const bool typing =
            !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier);
        if (typing && !text.at(0).isDigit()) {
            platform::prompter().beep();
            return true;
        }
    }
    return platform::FormDialog::eventFilter(watched, event);
}

void frmLinkedEAN::ChangeControlState(const QString& state, const QString& back_colour) {
    // Any text other than "True", in whatever case, disables the box.
    txtEAN->setEnabled(state.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    registers::setBackColor(txtEAN, editors::colourValue(back_colour));
}

// Runs when the box is left and again from saveEdit. A valid entry is replaced by its stored form,
// 5012345 becoming 00000005012345, and checking that a second time gives the same text. Cancel
// answers the focus handling, while f.bValidationFailed carries the result to saveEdit.
void frmLinkedEAN::txtEAN_Validate(bool& Cancel) {
    FS_SUB("txtEAN_Validate");
    f.bValidationFailed = false;
    const editors::products::LinkedEanEntry entry = editors::products::checkLinkedEan(txtEAN->text());
    if (entry.valid) {
        txtEAN->setText(entry.stored);
        return;
    }
    platform::prompter().beep();
    editors::refuseEntry(QStringLiteral("Please enter a valid EAN.  You entered ") + entry.shortened +
                         QStringLiteral(" - but these must be numeric and ") +
                         QStringLiteral("between 7 and 14 characters."));
    txtEAN->setSelection(0, int(entry.shortened.size()));
    Cancel = true;
    f.bValidationFailed = true;
}

// A second row of the same pair could not be told apart: a delete would remove both, an edit one.
bool frmLinkedEAN::refusesDuplicate(int32_t state) {
    const QString ean = txtEAN->text().trimmed();
    // An edit saved without a change finds its own row in the table, so it must be let through
    // before linkExists is asked. The comparison relies on txtEAN_Validate having already padded
    // the box to 14 digits.
    const bool unchanged =
        state == registers::editEditing && ean == vsFgLinkedEan->TextMatrix(vsFgLinkedEan->Row(), 0);
    if (unchanged || !editors::products::linkExists(strLinkedPluNum, ean)) return false;
    editors::refuseEntry(QStringLiteral("EAN ") + ean + QStringLiteral(" is already linked to this PLU."));
    editors::focusIfShown(txtEAN);
    f.bValidationFailed = true;
    return true;
}

void frmLinkedEAN::btAdd_Click() {
    FS_SUB("btAdd_Click");
    cycle->addClicked();
}

void frmLinkedEAN::btEdit_Click() {
    FS_SUB("btEdit_Click");
    cycle->editClicked();
}

void frmLinkedEAN::btCancel_Click() {
    FS_SUB("btCancel_Click");
    cycle->cancelClicked();
}

void frmLinkedEAN::beginEdit(int32_t state) {
    vsFgLinkedEan->setHighLight(false);
    // The box is enabled before it is given the focus, as a disabled widget cannot take it.
    ChangeControlState(QStringLiteral("True"), kWhite);
    // An edit keeps the text, which is the EAN of the current row put there by Primary2Right.
    if (state == registers::editAdding) txtEAN->clear();
    editors::focusIfShown(txtEAN);
}

bool frmLinkedEAN::saveEdit(int32_t state) {
    bool ignored = false;
    // Checked again here because a save need not be preceded by leaving the box. The argument is a
    // dummy; the flag on the next line holds the answer.
    txtEAN_Validate(ignored);
    // The format check goes first: the duplicate check compares the padded EAN with the stored
    // ones.
    if (f.bValidationFailed || refusesDuplicate(state)) return false;
    // Kept for afterSave, which uses it to find the row again.
    savedEan = txtEAN->text().trimmed();
    vsFgLinkedEan->setRedraw(false);
    f.bSkipReposition = true;
    // A link the disk refuses leaves the grid drawn and following its rows, as the edit found it.
    auto refused = qScopeGuard([this] {
        f.bSkipReposition = false;
        vsFgLinkedEan->setRedraw(true);
    });
    const bool adding = state == registers::editAdding;
    // The arguments change roles: adding passes the new EAN first and nothing second, while an
    // edit passes the EAN still shown in the row and then its replacement.
    const bool stored = adding
                            ? Primary2Db(true, savedEan, QString())
                            : Primary2Db(false, vsFgLinkedEan->TextMatrix(vsFgLinkedEan->Row(), 0), savedEan);
    // After a write that went through, redrawing stays off on purpose until afterSave has reloaded
    // the list; the guard would turn it on too early.
    refused.dismiss();
    f.bSkipReposition = false;
    // A link that vanished meanwhile is reported, but the result is still true, so that afterSave
    // reloads the grid without it.
    if (!stored) editors::reportGone(QStringLiteral("This link"), windowTitle());
    return true;
}

void frmLinkedEAN::afterSave(int32_t state) {
    // Searches column 0 from row 1, below the heading. Primary2Db has already put the new EAN into
    // the grid.
    int row = vsFgLinkedEan->FindRow(savedEan, 1, 0);
    ReQueryData(row, false);
    // The list is ordered by EAN, so the reload can move the saved link to another row; it is
    // looked up by its value and not by its old row number.
    editors::showKey(vsFgLinkedEan, savedEan);
    ChangeControlState(QStringLiteral("False"), kWhite);
    editors::focusIfShown(state == registers::editAdding ? btAdd : btEdit);
    // Possible when the only link disappeared while it was being edited: nothing is left to edit
    // or delete.
    if (!hasLinks()) {
        btEdit->setEnabled(false);
        btDelete->setEnabled(false);
    }
    // Ends the pause in drawing that saveEdit began.
    vsFgLinkedEan->setRedraw(true);
    vsFgLinkedEan->setHighLight(true);
}

void frmLinkedEAN::afterCancel(int32_t) {
    ChangeControlState(QStringLiteral("False"), kWhite);
    // Puts back the EAN of the current row, or empties the box when an Add was cancelled on an
    // empty list.
    Primary2Right();
    vsFgLinkedEan->setHighLight(true);
}

void frmLinkedEAN::btDelete_Click() {
    FS_SUB("btDelete_Click");
    startup::setScreenPointer(ScreenPointer::Hourglass);
    vsFgLinkedEan->setRedraw(false);
    // The second button is the default, so pressing Enter at once answers No and deletes nothing.
    const int answer = platform::prompter().msgBox(
        QStringLiteral("Please confirm deletion of EAN: ") + txtEAN->text(),
        platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2, QStringLiteral("Delete Link"));
    if (answer == platform::vbYes) {
        int row = vsFgLinkedEan->Row();
        const QString ean = vsFgLinkedEan->TextMatrix(row, 0);
        // The list is reloaded only if the deletion went through. The number of deleted rows is
        // ignored: if the link was already gone, the reload shows that just the same.
        if (registers::savedOrTold(QStringLiteral("The deletion of EAN ") + ean,
                                   [&] { (void)editors::products::deleteLink(strLinkedPluNum, ean); }))
            ReQueryData(row, true);
        // With no row left there is no EAN to show, and browseButtons then sets the buttons for
        // the empty list.
        if (!hasLinks()) txtEAN->clear();
        cycle->browseButtons();
    }
    vsFgLinkedEan->setRedraw(true);
    startup::setScreenPointer(ScreenPointer::Default);
}

void frmLinkedEAN::Primary2Right() {
    FS_SUB("Primary2Right");
    const int row = vsFgLinkedEan->Row();
    // Row 0 is the heading and holds no link.
    if (!hasLinks() || row < 1) {
        txtEAN->clear();
        return;
    }
    const QString shown = vsFgLinkedEan->TextMatrix(row, 0);
    // The database is asked as well as the grid, so a link deleted elsewhere since the list was
    // read shows as an empty box.
    txtEAN->setText(editors::products::linkExists(strLinkedPluNum, shown) ? shown : QString());
}

// Writes the database first and then the same change to the grid, so a failed write leaves the
// grid as it was. For an edit, ean_Num is the old EAN; false means that it no longer exists, and
// the cell keeps its text.
bool frmLinkedEAN::Primary2Db(bool add, const QString& ean_Num, const QString& new_ean_Num) {
    FS_FUNC("Primary2Db");
    if (add) {
        editors::products::addLink(strLinkedPluNum, ean_Num);
        vsFgLinkedEan->AddItem({ean_Num});
        return true;
    }
    if (!editors::products::changeLink(strLinkedPluNum, ean_Num, new_ean_Num.trimmed())) return false;
    vsFgLinkedEan->setTextMatrix(vsFgLinkedEan->Row(), 0, new_ean_Num.trimmed());
    return true;
}

// The row is taken by reference and handed on to requeryList, so callers need a variable of their
// own, and is_Delete tells it that the row's link was removed.
void frmLinkedEAN::ReQueryData(int& row_to_Set, bool is_Delete) {
    FS_SUB("ReQueryData");
    f.bSkipReposition = true;
    editors::requeryList(vsFgLinkedEan, links.get(), row_to_Set, is_Delete, {});
    f.bSkipReposition = false;
}

void frmLinkedEAN::vsFgLinkedEan_SelChange() {
    // Pending events run first and may move the selection again; Primary2Right reads the row only
    // afterwards, so the box matches the row that is current by then.
    QApplication::processEvents();
    Primary2Right();
}
