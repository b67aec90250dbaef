#include "editors/condiments/frmAddEditCondos.h"

#include "base/FailSafe.h"
#include "editors/common/FieldRules.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/FormControls.h"
#include "platform/gui/MaskedEdit.h"
#include "platform/gui/WindowPlace.h"
#include "registers/EditState.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Table numbers and links are whole numbers: a fraction would reach the integer CondoTable.
bool wholeIn(const QString& text, int low, int high) {
    const std::optional<int> number = editors::wholeNumber(text);
    return number && *number >= low && *number <= high;
}

} // namespace

frmAddEditCondos::frmAddEditCondos(CondoTableHeader& owner, QWidget* parent)
    : editors::condiments::HeaderDialog(parent), owner(owner) {
    setObjectName(QStringLiteral("frmAddEditCondos"));
    MaskEdBoxTable = numberBox("MaskEdBoxTable", "Table #", "The Condiment Table Number", 240);
    MaskEdBoxNextTable =
        numberBox("MaskEdBoxNextTable", "Next Link", "The next Condiment Table to link to.", 900);
    addTest(MaskEdBoxTable, [this](bool& Cancel) { MaskEdBoxTable_Validate(Cancel); });
    addTest(MaskEdBoxNextTable, [this](bool& Cancel) { MaskEdBoxNextTable_Validate(Cancel); });
    finishLayout("The Name of the Condiment Table.", 1560);
    editors::chainTabOrder({MaskEdBoxTable, MaskEdBoxNextTable, txtDescription, btOk, btCancel});
}

void frmAddEditCondos::Form_Load() {
    FS_SUB("Form_Load");
    platform::placeWindow(this, platform::Placement::CentreOnOwner);
    if (registers::editState == registers::editAdding) {
        MaskEdBoxTable->setEnabled(true);
        editors::focusIfShown(MaskEdBoxTable);
        setWindowTitle(QStringLiteral("Add Condiment Table"));
    } else {
        MaskEdBoxTable->setEnabled(false);
        editors::focusIfShown(MaskEdBoxNextTable);
        setWindowTitle(QStringLiteral("Edit Condiment Table"));
    }
    if (owner.bIs870Condo) txtDescription->setEnabled(false);
    editors::markStoredText(MaskEdBoxNextTable); // the editor filled it before the dialog shows
    // Shown later than the load; the focus is set again once the window is up.
    QLineEdit* first = MaskEdBoxTable->isEnabled() ? MaskEdBoxTable : MaskEdBoxNextTable;
    QMetaObject::invokeMethod(
        this, [first] { editors::focusIfShown(first); }, Qt::QueuedConnection);
}

// Runs also while the box is locked (editing), so a stored number outside 1..99 is reported at each Ok.
void frmAddEditCondos::MaskEdBoxTable_Validate(bool& Cancel) {
    FS_SUB("MaskEdBoxTable_Validate");
    failedTest = false;
    if (!editors::readsAsNumber(MaskEdBoxTable->text())) {
        refuse(MaskEdBoxTable, QString(), Cancel, true, true);
    } else if (!wholeIn(MaskEdBoxTable->text(), 1, 99)) {
        refuse(MaskEdBoxTable,
               QStringLiteral(
                   "Valid Condiment Table Numbers are between 1 and 99.  Please enter a valid number."),
               Cancel, true, true);
    }
}

// A link that reads as no number (an empty box too) becomes 0, which the box then shows; the focus
// moves on.
void frmAddEditCondos::MaskEdBoxNextTable_Validate(bool& Cancel) {
    FS_SUB("MaskEdBoxNextTable_Validate");
    failedTest = false;
    if (!editors::readsAsNumber(MaskEdBoxNextTable->text())) {
        MaskEdBoxNextTable->setText(QStringLiteral("0"));
        return;
    }
    if (!wholeIn(MaskEdBoxNextTable->text(), 0, 99)) {
        refuse(MaskEdBoxNextTable,
               QStringLiteral("Next Table Links are between 0 and 99.  Please enter a valid number."), Cancel,
               false, false);
    }
}

// Ok tests the number, then a link that was typed. A link of letters confirmed without leaving its box
// would be stored as 0 unseen: it is refused with a word and the box gets back the link it opened with.
// A link box left empty goes back empty and is stored as 0.
bool frmAddEditCondos::okTests() {
    bool Cancel = false;
    MaskEdBoxTable_Validate(Cancel);
    if (failedTest) return false;
    if (MaskEdBoxNextTable->text().trimmed().isEmpty()) return true;
    editors::EditorFlags flags;
    if (editors::refuseUnlessNumber(MaskEdBoxNextTable, Cancel, flags)) MaskEdBoxNextTable_Validate(Cancel);
    if (!Cancel) return true;
    editors::focusIfShown(MaskEdBoxNextTable);
    MaskEdBoxNextTable->selectAll();
    return false;
}

void frmAddEditCondos::writeResults() {
    owner.CondoTableNum = MaskEdBoxTable->text();
    owner.CondoNextTable = MaskEdBoxNextTable->text();
    owner.CondoTableDesc = txtDescription->text();
    owner.bAddEditCondoCancelled = false;
}

void frmAddEditCondos::writeCancelled() {
    owner.bAddEditCondoCancelled = true;
}
