/*
 * Runs the department editor: a grid lists the departments, and the entries beside it show the
 * grid's current row. Add, Edit and Cancel go through a RecordCycle, which is given beginEdit,
 * saveEdit, afterSave and afterCancel as its hooks. Delete works outside those hooks: it calls the
 * department store directly and then requeries the list. Members carry results between the steps:
 * CurrentGridRow from the start of an edit, savedNumber and lostRow from saveEdit to afterSave.
 * Form_Load has to build the binding and the list model before the first row can be shown.
 */
#include "editors/departments/frmDepartments.h"

#include "base/FailSafe.h"
#include "database/Session.h"
#include "editors/common/FieldRules.h"
#include "editors/common/RecordStore.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/FormControls.h"
#include "editors/common/gui/RecordBinding.h"
#include "editors/common/gui/RecordCycle.h"
#include "editors/common/gui/RecordList.h"
#include "editors/departments/DepartmentStore.h"
#include "platform/Prompter.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/DropDownCombo.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"
#include "registers/RefusedWrite.h"
#include "startup/QtStartupSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using editors::SaveOutcome;
using startup::ScreenPointer;

namespace {
const QString kWhite = QString::number(0xFFFFFF); // the colour value every call passes, 16777215
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
} // namespace

frmDepartments::frmDepartments(QWidget* parent) : platform::FormDialog(parent) {
    // Has to come first: the control pointers and focus start as nullptr, and the lines below use
    // them.
    buildControls();
    focus->onClick(btAdd, [this] { btAdd_Click(); });
    focus->onClick(btEdit, [this] { btEdit_Click(); });
    focus->onClick(btDelete, [this] { btDelete_Click(); });
    focus->onClick(btCancel, [this] { btCancel_Click(); });
    focus->onClick(btClose, [this] { btClose_Click(); });
    // The Minus box's rule runs on the user's click only, never when the program sets the box.
    focus->onClick(chkMinus, [this] { chkMinus_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    vsFgDept->SelChange = [this] { vsFgDept_SelChange(); };
    vsFgDept->DblClick = [this] { vsFgDept_DblClick(); };
    editors::bindKeyColour(cboKeyAttribute);

    editors::RecordCycleOptions options;
    options.editTakesDefault = true;
    options.savedWhat = QStringLiteral("The department");
    // The hooks and the list test capture this and run later, so they see the form's state at the
    // time of the call. The list model does not exist yet at this point; listHasData answers false
    // until Form_Load creates it.
    cycle = std::make_unique<editors::RecordCycle>(
        this, vsFgDept, editors::RecordButtons{btAdd, btEdit, btDelete, btCancel, btClose}, options,
        editors::RecordCycle::Hooks{
            [this](int32_t s) { beginEdit(s); }, [this](int32_t s) { return saveEdit(s); },
            [this](int32_t s) { afterSave(s); }, [this](int32_t s) { afterCancel(s); }},
        [this] { return listHasData(); });
    setDefaultButton(btAdd);
    focus->install();
}

frmDepartments::~frmDepartments() = default;

bool frmDepartments::listHasData() const {
    return departments && departments->rowCount() > 0;
}

// Fills the form with redraw off and the hourglass shown, both put back at the end. The entries
// start disabled and the state is set to browsing before the first row is loaded, so the form
// opens for viewing rather than editing.
void frmDepartments::Form_Load() {
    FS_SUB("Form_Load");
    f.bFirstActivate = true;
    startup::setScreenPointer(ScreenPointer::Hourglass);
    vsFgDept->setRedraw(false);
    editors::centreOnScreen(this);
    f.bSkipReposition = true;
    CurrentGridRow = 0;
    lblSearchHelp->setText(editors::gridSearchHelp());
    editors::setPriceFormat(mebPrice);
    buildBinding();
    fillFixedLists();
    f.bUserCancel = false;
    ChangeControlState(kFalse, kWhite);
    SSTab1->setCurrentIndex(0);
    cycle->edits().setState(registers::editBrowsing);

    departments = std::make_unique<platform::RecordGridModel>(database::dbWorking,
                                                              editors::departments::departmentList());
    departments->setAlignment(0, Qt::AlignRight);
    departments->setAlignment(1, Qt::AlignLeft);
    departments->setAlignment(2, Qt::AlignHCenter);
    // The grid gets a plain pointer while the form keeps ownership in departments, so replacing or
    // resetting that member while the grid still uses the model would leave the grid with a
    // dangling pointer.
    vsFgDept->setRecordModel(departments.get());
    vsFgDept->setColumnWidths({platform::twips(900), platform::twips(2550), platform::twips(780)});
    if (listHasData()) {
        vsFgDept->setEnabled(true);
        // Row 0 is the heading, so Rows() must be at least 2 for a department to exist at row 1.
        if (vsFgDept->Rows() > 1) {
            vsFgDept->setRow(1);
            Primary2Right();
        }
    } else {
        SetEntryDefaults(false);
        vsFgDept->setEnabled(false);
    }
    cycle->browseButtons();
    vsFgDept->setRedraw(true);
    f.bSkipReposition = false;
    startup::setScreenPointer(ScreenPointer::Default);
}

void frmDepartments::Form_Activate() {
    FS_SUB("Form_Activate");
    // Focus goes to the list on the first activation after a load; later activations, such as
    // returning from another window, leave it where the user had it.
    if (!f.bFirstActivate) return;
    if (listHasData()) editors::focusIfShown(vsFgDept);
    f.bFirstActivate = false;
}

void frmDepartments::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    FS_SUB("Form_QueryUnload");
    cycle->queryUnload(Cancel, UnloadMode);
}

// Switches the entries between editing and viewing. The state is text: "True" in any letter case
// enables the controls, and any other value disables them. The colour applies to the text boxes
// alone, while the enabled state also covers the combos, check boxes and the multiplier label.
void frmDepartments::ChangeControlState(const QString& state, const QString& back_colour) {
    FS_SUB_ARGS("ChangeControlState", QStringLiteral("(state=") + state + QStringLiteral(", back_colour=") +
                                          back_colour + QStringLiteral(")"));
    const QColor colour = editors::colourValue(back_colour);
    for (QLineEdit* box : {static_cast<QLineEdit*>(mebCode), txtDesc, static_cast<QLineEdit*>(mebGroup),
                           txtDispDesc, static_cast<QLineEdit*>(mebPrice), static_cast<QLineEdit*>(mebHalo),
                           static_cast<QLineEdit*>(mebPointsX), static_cast<QLineEdit*>(mebPromoGroup)})
        registers::setBackColor(box, colour);
    const bool on = state.compare(kTrue, Qt::CaseInsensitive) == 0;
    QList<QWidget*> controls{cboKeyAttribute, cboDeptEntryType, cboKP[1],    cboKP[2],
                             mebHalo,         mebPromoGroup,    mebCode,     mebGroup,
                             mebPrice,        txtDesc,          txtDispDesc, chkMinus};
    for (QCheckBox* c : chkTaxable)
        controls << c;
    controls << lblPointsMultiplier << chkPrintOnReceipt << chkAllowAccrue << chkAllowRedeem
             << chkUsePointsMultiplier << chkPrintOnClkReport << mebPointsX << cboTareTableNo << cboItemVP
             << cboReceiptType << cboScale << cboSICS << cboCommissionGroup;
    for (QWidget* w : controls)
        w->setEnabled(on);
}

// ---- the edit cycle ---------------------------------------------------------------------------

void frmDepartments::btAdd_Click() {
    FS_SUB("btAdd_Click");
    cycle->addClicked();
}

void frmDepartments::btEdit_Click() {
    FS_SUB("btEdit_Click");
    // A double-click in the grid calls this method directly, without passing through the button,
    // so a disabled Edit button has to be respected here.
    if (!btEdit->isEnabled()) return;
    // Noted before the cycle starts, because afterSave moves on from this row once the edit is
    // stored.
    CurrentGridRow = vsFgDept->Row();
    cycle->editClicked();
}

void frmDepartments::btCancel_Click() {
    FS_SUB("btCancel_Click");
    f.bUserCancel = true; // the focus handlers and checks rest while the stored row comes back
    cycle->cancelClicked();
    f.bUserCancel = false;
}

// Opens the entries for an add or an edit. Everything is enabled first, so the number box must be
// disabled after that call; in the other order it would be open again during an edit. For an add
// the entries take defaults and the list's highlight goes off, since no listed row is the one
// being entered.
void frmDepartments::beginEdit(int32_t state) {
    ChangeControlState(kTrue, kWhite);
    if (state == registers::editAdding) {
        SetEntryDefaults(true);
        editors::focusIfShown(mebCode);
        vsFgDept->setHighLight(false);
    } else {
        mebCode->setEnabled(false); // a department's number cannot change
        editors::focusIfShown(mebPrice);
    }
}

// Checks and stores the entries; false means nothing was saved. An add takes its number from the
// entry, so "12" typed gives 12. An edit takes it from column 0 of the current row, the number the
// stored row is known by. A row found gone is reported and still returns true, with lostRow
// telling afterSave to read the list again.
bool frmDepartments::saveEdit(int32_t state) {
    const bool adding = state == registers::editAdding;
    ValidateEntries(!adding);
    if (f.bValidationFailed) return false;
    // The checks passed, so an add's number is a whole number from 1 to 99.
    savedNumber = adding ? editors::wholeNumber(mebCode->text()).value_or(0)
                         : editors::wholeNumber(vsFgDept->TextMatrix(vsFgDept->Row(), 0)).value_or(0);
    // Redraw stays off past the end of this method on a successful add; afterSave turns it on
    // again. The refused path below has to do so itself.
    if (adding) vsFgDept->setRedraw(false);
    f.bSkipReposition = true;
    const SaveOutcome outcome = Primary2Db(adding, savedNumber);
    f.bSkipReposition = false;
    if (outcome == SaveOutcome::Refused) {
        vsFgDept->setRedraw(true);
        return false; // the add stays open with its entries
    }
    if (outcome == SaveOutcome::Gone) {
        reportGone(QString::number(savedNumber));
        lostRow = true;
    }
    return true;
}

// Brings list and entries back to viewing after a save. An add requeries the list and then shows
// the new department by its number. An edit leaves the number unchanged, so the list is not
// requeried; the form moves on from the row where the edit began, unless that row turned out to be
// gone.
void frmDepartments::afterSave(int32_t state) {
    if (state == registers::editAdding) {
        const QString number = QString::number(savedNumber);
        int row = vsFgDept->FindRow(number, 1, 0);
        ReQueryData(row, false);
        editors::showKey(vsFgDept, number);
        ChangeControlState(kFalse, kWhite);
        editors::focusIfShown(btAdd);
        vsFgDept->setRedraw(true);
        vsFgDept->setHighLight(true);
        return;
    }
    vsFgDept->setRedraw(false);
    ChangeControlState(kFalse, kWhite);
    if (lostRow) {
        // Cleared at once, so that the next ordinary edit does not requery the list.
        lostRow = false;
        readListAgain();
    } else {
        FlexGridMoveNext(CurrentGridRow);
    }
    vsFgDept->setRedraw(true);
    editors::focusIfShown(btEdit);
}

// Reloads the current row over whatever was typed. The highlight is turned on again because
// beginEdit switches it off for an add; after an edit this changes nothing.
void frmDepartments::afterCancel(int32_t) {
    ChangeControlState(kFalse, kWhite);
    Primary2Right();
    vsFgDept->setHighLight(true);
}

void frmDepartments::btDelete_Click() {
    FS_SUB("btDelete_Click");
    startup::setScreenPointer(ScreenPointer::Hourglass);
    vsFgDept->setRedraw(false);
    // The second button, No, is the default, so pressing Enter straight away does not delete.
    const int answer = platform::prompter().msgBox(
        QStringLiteral("Please confirm deletion of Department: ") + mebCode->text() + QStringLiteral(", ") +
            txtDesc->text() + QStringLiteral("."),
        platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2); // the program's name as title
    if (answer == platform::vbYes) {
        QApplication::processEvents();
        // A local copy is needed because ReQueryData takes the row by reference and may change it.
        int row = vsFgDept->Row();
        const QString number = vsFgDept->TextMatrix(row, 0);
        std::optional<editors::departments::DeleteOutcome> outcome; // none: the disk refused it
        (void)registers::savedOrTold(QStringLiteral("The deletion of department ") + number, [&] {
            outcome = editors::departments::deleteDepartment(editors::wholeNumber(number).value_or(0));
        });
        if (outcome) {
            switch (*outcome) {
            case editors::departments::DeleteOutcome::InUse:
                platform::prompter().msgBox(
                    QStringLiteral("Department ") + mebCode->text() + QStringLiteral(" is currently ") +
                        QStringLiteral("linked to a Product and cannot be deleted."),
                    platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Delete Error"));
                break;
            // Whether the row was deleted here or had already gone, the list still shows it, so
            // both cases requery. InUse leaves the list alone, as the row is still stored.
            case editors::departments::DeleteOutcome::Gone:
                reportGone(number);
                [[fallthrough]];
            case editors::departments::DeleteOutcome::Deleted:
                ReQueryData(row, true);
                if (!listHasData()) SetEntryDefaults(true);
                cycle->browseButtons();
                break;
            }
        }
    }
    startup::setScreenPointer(ScreenPointer::Default);
    vsFgDept->setRedraw(true);
}

void frmDepartments::btClose_Click() {
    FS_SUB("btClose_Click");
    Unload();
}

void frmDepartments::mnuExit_Click() {
    FS_SUB("mnuExit_Click");
    Unload(); // through the pending-edits question, as the close box
}

// ---- the list ---------------------------------------------------------------------------------

void frmDepartments::ReQueryData(int& row_to_Set, bool is_Delete) {
    FS_SUB("ReQueryData");
    f.bSkipReposition = true;
    editors::requeryList(vsFgDept, departments.get(), row_to_Set, is_Delete, [this] { Primary2Right(); });
    f.bSkipReposition = false;
}

// After a row was found gone: the list as it stands, the current row kept where it can be.
void frmDepartments::readListAgain() {
    int row = vsFgDept->Row();
    ReQueryData(row, false);
    if (listHasData()) return;
    SetEntryDefaults(true);
    // The buttons are set for an empty list only while browsing; during an open add or edit they
    // are left as the cycle set them.
    if (cycle->state() == registers::editBrowsing) cycle->browseButtons();
}

void frmDepartments::FlexGridMoveNext(int startingRow) {
    FS_SUB("FlexGridMoveNext");
    editors::moveToNextRow(vsFgDept, startingRow);
}

void frmDepartments::vsFgDept_SelChange() {
    // Below 1 there is no department row, just the heading or no selection, so the entries keep
    // their contents.
    if (vsFgDept->Row() < 1) return;
    // Pending events run before the load and may move the selection again, so the row must not be
    // read ahead of this call and kept.
    QApplication::processEvents();
    Primary2Right();
}

void frmDepartments::vsFgDept_DblClick() {
    // A double-click on the heading row must not start an edit of whichever department happens to
    // be current.
    if (vsFgDept->MouseRow() == 0) return;
    CurrentGridRow = vsFgDept->Row();
    btEdit_Click();
}
