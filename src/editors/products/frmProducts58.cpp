/*
 * Wires the product form to its grid, its entries and a RecordCycle, and supplies the steps the
 * cycle calls back for an add or an edit. Add, Edit and Cancel clicks are handed to the cycle,
 * whose hooks are beginEdit, saveEdit, afterSave and afterCancel; deleting and bulk marking bypass
 * the hooks and write through registers::savedOrTold. A grid selection leads to Primary2Right,
 * which fills the entries. The fields savedCode, lngEditRow and lostRow carry facts from one step
 * of an edit to the next. Form_Load creates the list model, so until then the list counts as
 * empty.
 */
#include "editors/products/frmProducts58.h"

#include "base/FailSafe.h"
#include "database/Counts.h"
#include "database/Session.h"
#include "editors/common/RecordStore.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/FormControls.h"
#include "editors/common/gui/RecordBinding.h"
#include "editors/common/gui/RecordCycle.h"
#include "editors/common/gui/RecordList.h"
#include "editors/products/ProductCodes.h"
#include "editors/products/ProductStore.h"
#include "editors/products/frmLinkedEAN.h"
#include "platform/Prompter.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/DropDownCombo.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/EditState.h"
#include "registers/RefusedWrite.h"
#include "startup/QtStartupSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using editors::SaveOutcome;
using startup::ScreenPointer;

frmProducts58::frmProducts58(QWidget* parent) : platform::FormDialog(parent) {
    // Has to come first: the lines below use focus and the widgets, which are null pointers until
    // they are built.
    buildControls();
    focus->onClick(btAdd, [this] { btAdd_Click(); });
    focus->onClick(btEdit, [this] { btEdit_Click(); });
    focus->onClick(btDelete, [this] { btDelete_Click(); });
    focus->onClick(btCancel, [this] { btCancel_Click(); });
    focus->onClick(btClose, [this] { btClose_Click(); });
    focus->onClick(btEditEAN, [this] { btEditEAN_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    connect(mnuModifyAll, &QAction::triggered, this, [this] { mnuModifyAll_Click(); });
    connect(mnuUnModifyAll, &QAction::triggered, this, [this] { mnuUnModifyAll_Click(); });
    vsFgProd->SelChange = [this] { vsFgProd_SelChange(); };
    vsFgProd->BeforeSort = [this](int col) { vsFgProd_BeforeSort(col); };
    vsFgProd->AfterSort = [this](int col) { vsFgProd_AfterSort(col); };
    vsFgProd->DblClick = [this] { vsFgProd_DblClick(); };
    editors::bindKeyColour(cboKeyAttribute);

    editors::RecordCycleOptions options;
    options.editTakesDefault = true;
    options.savedWhat = QStringLiteral("The product");
    // The cycle gets listHasData as a callable, not a value, because the model does not exist yet
    // here and the row count changes with adds and deletes.
    cycle = std::make_unique<editors::RecordCycle>(
        this, vsFgProd, editors::RecordButtons{btAdd, btEdit, btDelete, btCancel, btClose}, options,
        editors::RecordCycle::Hooks{
            [this](int32_t s) { beginEdit(s); }, [this](int32_t s) { return saveEdit(s); },
            [this](int32_t s) { afterSave(s); }, [this](int32_t s) { afterCancel(s); }},
        [this] { return listHasData(); });
    setDefaultButton(btAdd);
    focus->install();
}

// Defined here because the header only forward-declares the types held by its unique_ptr members,
// and destroying them needs the complete types.
frmProducts58::~frmProducts58() = default;

// The null test covers calls made before Form_Load has created the model.
bool frmProducts58::listHasData() const {
    return products && products->rowCount() > 0;
}

void frmProducts58::Form_Load() {
    FS_SUB("Form_Load");
    f.bFirstActivate = true;
    editors::centreOnScreen(this);
    cycle->edits().setState(registers::editBrowsing);
    lngEditRow = 0;
    lblSearchHelp->setText(editors::gridSearchHelp());
    // The price arrays have eight slots but are used from 1 to 7; slot 0 stays null, so the loop
    // must not start there.
    for (int n = 1; n <= 7; ++n) {
        editors::setPriceFormat(mebPrice[n]);
        editors::setPriceFormat(mebPintPrice[n]);
    }
    btEditEAN->hide(); // nothing shows it again
    buildBinding();
    populate_cboDeptNo();
    fillFixedLists();
    f.bUserCancel = false;
    ChangeControlState(QStringLiteral("False"));

    products =
        std::make_unique<platform::RecordGridModel>(database::dbWorking, editors::products::productList());
    products->setAlignment(1, Qt::AlignLeft);
    products->setAlignment(2, Qt::AlignHCenter);
    vsFgProd->setRecordModel(products.get());
    // Widths are given in twips, 1440 to the inch, so 1395 is just under one inch.
    vsFgProd->setColumnWidths({platform::twips(1395), platform::twips(1995), platform::twips(555)});
    if (listHasData()) {
        vsFgProd->setEnabled(true);
        // Row 0 is the heading, so a grid with products has at least two rows and the first
        // product is row 1.
        if (vsFgProd->Rows() > 1) {
            vsFgProd->setRow(1);
            Primary2Right();
        }
        mnuPluTools->setEnabled(true);
    } else {
        // With no product to load, the entries get their defaults and the grid and Tools menu are
        // disabled, as after the last product is deleted.
        SetEntryDefaults();
        vsFgProd->setEnabled(false);
        mnuPluTools->setEnabled(false);
    }
    cycle->browseButtons();
    f.bSkipReposition = false;
    vsFgProd->setRedraw(true);
    database::UpdatePLUCountDisplay();
}

void frmProducts58::Form_Activate() {
    FS_SUB("Form_Activate");
    // Focus goes to the list only on the first activation; later ones just restore the pointer and
    // leave the focus where the user had it.
    if (f.bFirstActivate) {
        if (listHasData()) editors::focusIfShown(vsFgProd);
        f.bFirstActivate = false;
    }
    startup::setScreenPointer(ScreenPointer::Default);
}

void frmProducts58::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    FS_SUB("Form_QueryUnload");
    cycle->queryUnload(Cancel, UnloadMode);
}

void frmProducts58::ChangeControlState(const QString& state) {
    FS_SUB_ARGS("ChangeControlState", QStringLiteral("(state=") + state + QStringLiteral(")"));
    // The state is text: "True" in any letter case enables the entries, and any other value
    // disables them.
    const bool on = state.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    // These two stay disabled while bEanCode is set, even during an edit, so they are kept out of
    // the common list below.
    cboPluEntryType->setEnabled(on && !bEanCode);
    btEditEAN->setEnabled(on && !bEanCode);
    QList<QWidget*> controls{cboDeptNo,
                             cboKeyAttribute,
                             mebMinimumStock,
                             mebPluStock,
                             mebPromotionTable,
                             mebUserCode,
                             mebCode,
                             mebCondimentTableNumber,
                             chkCondimentEntry,
                             chkCondimentType,
                             mebPromoGroup,
                             cboScale,
                             cboCommissionGroup,
                             cboLinkComboType,
                             cboPriceShift,
                             cboNonAccessedRecord,
                             mebBaseQty,
                             mebLinkCombo,
                             mebPintQty,
                             mebPluGroup,
                             lblPointsMultiplier,
                             mebPointsX,
                             cboTareTableNo,
                             mebPricingQty,
                             chkPrintOnClkReport,
                             chkPrintOnReceipt,
                             chkAllowAccrue,
                             chkAllowRedeem,
                             chkUsePointsMultiplier};
    for (int n = 1; n <= 7; ++n)
        controls << mebPoints[n] << mebPrice[n] << txtDesc[n] << txtDisplayDesc[n] << mebPintPrice[n]
                 << mebRecipeTable[n];
    // Slot 0 of this array is unused and null, as it is for cboHourlyGroup, so the null test is
    // needed. The check box arrays below are used from index 0.
    for (QWidget* w : cboKP)
        if (w) controls << w;
    for (QWidget* w : cboHourlyGroup)
        if (w) controls << w;
    for (QWidget* w : chkTaxable)
        controls << w;
    for (QWidget* w : chkHappyHour)
        controls << w;
    for (QWidget* w : controls)
        w->setEnabled(on);
}

// ---- the edit cycle ---------------------------------------------------------------------------

void frmProducts58::btAdd_Click() {
    FS_SUB("btAdd_Click");
    cycle->addClicked();
}

void frmProducts58::btEdit_Click() {
    FS_SUB("btEdit_Click");
    // A double click on the grid calls this method directly, so a disabled button alone would not
    // stop an edit from starting.
    if (!btEdit->isEnabled()) return;
    // Remembered before the edit begins, because afterSave moves on from this row once the product
    // is saved.
    lngEditRow = vsFgProd->Row();
    cycle->editClicked();
}

void frmProducts58::btCancel_Click() {
    FS_SUB("btCancel_Click");
    cycle->cancelClicked();
}

void frmProducts58::beginEdit(int32_t state) {
    // Must precede the branches: it enables all the entries, mebCode included, and would undo the
    // disabling of mebCode done for an edit.
    ChangeControlState(QStringLiteral("True"));
    if (state == registers::editAdding) {
        SetEntryDefaults();
        editors::focusIfShown(mebCode);
        vsFgProd->setHighLight(false);
    } else {
        mebCode->setEnabled(false); // the code of a stored product cannot change
        editors::focusIfShown(mebPrice[1]);
    }
}

bool frmProducts58::saveEdit(int32_t state) {
    const bool adding = state == registers::editAdding;
    // The result comes back in f.bValidationFailed, not as a return value. The argument says
    // whether this is an edit, hence the negation.
    ValidateEntries(!adding);
    if (f.bValidationFailed) return false;
    // Only a newly typed code is trimmed; an edit uses the text of the entry as it stands.
    // afterSave later finds an added product by this value.
    savedCode = adding ? mebCode->text().trimmed() : mebCode->text();
    f.bSkipReposition = true;
    // For an add, drawing stays off past the end of this method and afterSave turns it on again.
    // The refused path never gets that far, so it restores drawing itself.
    if (adding) vsFgProd->setRedraw(false);
    const SaveOutcome outcome = Primary2Db(adding, savedCode);
    f.bSkipReposition = false;
    if (outcome == SaveOutcome::Refused) {
        vsFgProd->setRedraw(true);
        return false; // the add stays open with its entries
    }
    // The product no longer exists, so there is nothing to keep editing: the user is told and the
    // method still returns true to end the edit. lostRow then makes afterSave reload the list.
    if (outcome == SaveOutcome::Gone) {
        reportGone(savedCode);
        lostRow = true;
    }
    return true;
}

void frmProducts58::afterSave(int32_t state) {
    if (state == registers::editAdding) {
        // This row number is taken before the reload and may not fit the reloaded list, so showKey
        // afterwards looks the product up by its code.
        int row = vsFgProd->FindRow(savedCode, 1, 0);
        ReQueryData(row, false);
        editors::showKey(vsFgProd, savedCode);
        ChangeControlState(QStringLiteral("False"));
        vsFgProd->setRedraw(true);
        vsFgProd->setEnabled(true);
        mnuPluTools->setEnabled(listHasData());
        editors::focusIfShown(btAdd);
        vsFgProd->setHighLight(true);
        return;
    }
    vsFgProd->setRedraw(false);
    ChangeControlState(QStringLiteral("False"));
    // A vanished product requires a reload to drop its row. Otherwise the list stays as it is and
    // the selection moves on from the edited row: after an edit begun on row 5, moveToNextRow
    // receives 5.
    if (lostRow) {
        int row = vsFgProd->Row();
        ReQueryData(row, false);
    } else {
        FlexGridMoveNext(lngEditRow);
    }
    lostRow = false;
    vsFgProd->setRedraw(true);
    editors::focusIfShown(btEdit);
}

void frmProducts58::afterCancel(int32_t) {
    // The flag is raised only while the entries are disabled and refilled from the current row,
    // which discards what the user had typed. It must be cleared again before the next edit.
    f.bUserCancel = true;
    ChangeControlState(QStringLiteral("False"));
    Primary2Right();
    f.bUserCancel = false;
    vsFgProd->setHighLight(true);
    editors::focusIfShown(vsFgProd);
}

void frmProducts58::btDelete_Click() {
    FS_SUB("btDelete_Click");
    startup::setScreenPointer(ScreenPointer::Hourglass);
    vsFgProd->setRedraw(false);
    if (listHasData()) {
        // The second button, No, is the default, so pressing Enter by reflex does not delete the
        // product.
        const int answer = platform::prompter().msgBox(
            QStringLiteral("Please confirm deletion of Code: ") + mebCode->text() + QStringLiteral(", ") +
                txtDesc[1]->text() + QStringLiteral("."),
            platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
            QStringLiteral("Delete Product"));
        if (answer != platform::vbYes) {
            startup::setScreenPointer(ScreenPointer::Default);
            vsFgProd->setRedraw(true);
            return;
        }
        QApplication::processEvents();
        int row = vsFgProd->Row();
        // The key comes from column 0 of the current row and is read before the reload, which can
        // put another product in that row.
        const QString code = vsFgProd->TextMatrix(row, 0);
        int deleted = 0;
        // The order of the tests matters: deleted is also 0 when the write itself fails. Only a
        // write that went through and removed 0 rows means the product was already gone.
        if (registers::savedOrTold(QStringLiteral("The deletion of product ") + code,
                                   [&] { deleted = editors::products::deleteProduct(code); }) &&
            deleted == 0)
            reportGone(code);
        // Reloads whatever the outcome, so a product that was already gone also leaves the list.
        // The true argument tells the reload that it follows a deletion.
        ReQueryData(row, true);
        if (listHasData()) {
            mnuPluTools->setEnabled(true);
        } else {
            SetEntryDefaults();
            mnuPluTools->setEnabled(false);
            vsFgProd->setEnabled(false);
        }
    }
    cycle->browseButtons();
    database::UpdatePLUCountDisplay();
    vsFgProd->setRedraw(true);
    startup::setScreenPointer(ScreenPointer::Default);
}

void frmProducts58::btClose_Click() {
    FS_SUB("btClose_Click");
    startup::setScreenPointer(ScreenPointer::Default);
    QApplication::processEvents();
    database::UpdatePLUCountDisplay();
    Unload();
}

void frmProducts58::btEditEAN_Click() {
    FS_SUB("btEditEAN_Click");
    frmLinkedEAN links(this);
    // Both fields must be set before exec, which shows the dialog and returns only when it closes.
    links.strLinkedPluNum = editors::products::pluNumOf(mebCode->text());
    links.strLinkedPluDesc = txtDesc[1]->text();
    links.exec();
}

// ---- the list ---------------------------------------------------------------------------------

void frmProducts58::ReQueryData(int& row_to_Set, bool is_Delete) {
    FS_SUB("ReQueryData");
    // The flag covers the whole reload, including the Primary2Right callback, and is cleared
    // afterwards.
    f.bSkipReposition = true;
    editors::requeryList(vsFgProd, products.get(), row_to_Set, is_Delete, [this] { Primary2Right(); });
    f.bSkipReposition = false;
}

void frmProducts58::FlexGridMoveNext(int startingRow) {
    FS_SUB("FlexGridMoveNext");
    editors::moveToNextRow(vsFgProd, startingRow);
}

void frmProducts58::vsFgProd_SelChange() {
    QApplication::processEvents();
    Primary2Right();
}

void frmProducts58::vsFgProd_BeforeSort(int) {
    // Sorting moves products to other rows, so the selection is remembered by code. If the
    // selected product goes from row 2 to row 9, AfterSort finds it again by that code.
    strSortCode = vsFgProd->TextMatrix(vsFgProd->Row(), 0);
}

void frmProducts58::vsFgProd_AfterSort(int) {
    editors::showKey(vsFgProd, strSortCode);
}

void frmProducts58::vsFgProd_DblClick() {
    // Row 0 is the heading, where a double click must not open the selected product for editing.
    if (vsFgProd->MouseRow() != 0) btEdit_Click();
}

void frmProducts58::mnuExit_Click() {
    FS_SUB("mnuExit_Click");
    startup::setScreenPointer(ScreenPointer::Default);
    Unload();
}

void frmProducts58::mnuModifyAll_Click() {
    FS_SUB("mnuModifyAll_Click");
    markAll(true);
}

void frmProducts58::mnuUnModifyAll_Click() {
    FS_SUB("mnuUnModifyAll_Click");
    markAll(false);
}

void frmProducts58::markAll(bool modified) {
    const QString question =
        modified ? QStringLiteral("Please confirm that you wish to flag ALL products as modified.")
                 : QStringLiteral("Please confirm that you wish to remove the modified flag from ALL "
                                  "products.");
    if (platform::prompter().msgBox(question, platform::vbYesNo + platform::vbQuestion,
                                    QStringLiteral("Products")) != platform::vbYes)
        return;
    startup::setScreenPointer(ScreenPointer::Hourglass);
    vsFgProd->setRedraw(false);
    int n = 0;
    // The lambda fills n by reference, while the returned bool says whether the write went
    // through.
    const bool marked = registers::savedOrTold(QStringLiteral("The modified flag of the products"),
                                               [&] { n = editors::products::markAllProducts(modified); });
    // The list is reloaded even after a failed write, so it shows what the table holds; the
    // current row number is passed on as the row to return to.
    int row = vsFgProd->Row();
    ReQueryData(row, false);
    startup::setScreenPointer(ScreenPointer::Default);
    vsFgProd->setRedraw(true);
    // After a failed write n holds no meaningful count, so the closing message is left out.
    if (!marked) return;
    platform::prompter().msgBox(
        QStringLiteral("Marked ") + QString::number(n) +
            (modified ? QStringLiteral(" records as Modified.") : QStringLiteral(" records as Un-Modified.")),
        platform::vbOKOnly + platform::vbInformation, QStringLiteral("Products"));
}
