/*
 * Edits the condiment tables of the chosen register and the PLU slots inside each. Choosing a
 * register reloads the tables, and the buttons then act on tables or slots depending on which grid
 * is active. Table headers travel through the inherited CondoTableHeader: the dialog fills it and
 * Primary2Db stores it. Slots are filled by the picker, which gets the table and slot through the
 * shared lookup variables, so these and editState must be set before it opens. After a slot change
 * the slots are renumbered first and the grid read again second.
 */
#include "editors/condiments/frmCondiments.h"

#include "base/FailSafe.h"
#include "editors/common/FieldRules.h"
#include "editors/common/gui/RecordList.h"
#include "editors/condiments/frmPluLookup.h"
#include "platform/Prompter.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"
#include "registers/QtRegisterContext.h"
#include "registers/RefusedWrite.h"
#include "startup/QtStartupSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using editors::condiments::kEmptySlot;
using startup::ScreenPointer;

namespace {

// Filled by position, so the texts must stay in the order of the fields of SlotEditorTexts.
const editors::condiments::SlotEditorTexts kTexts{
    "frmCondiments",
    "Condiment Tables",
    "fraCondoTables",
    "Condiment Tables",
    "vsFgCondTables",
    "fraCondoPlus",
    "PLU's Linked to Condiment Table",
    "vsFgCondPlus",
    " Table",
    " PLU",
    "Add a new Table, Next Link Table and Description.",
    "Edit the Next Link Table and Description for the Current Condiment Table.",
    "Delete the current Condiment Table.",
    "Add PLU's to the current Condiment Table.",
    "Delete the selected PLU from the current Condiment Table.",
    nullptr};

// The dialog's texts as numbers: it has tested them, so a table number is whole and 1..99; a link that
// holds no number is stored as 0.
int typedWhole(const QString& text) {
    return editors::wholeNumber(text).value_or(0);
}

} // namespace

frmCondiments::frmCondiments(QWidget* parent)
    : editors::condiments::SlotEditor(kTexts, editors::condiments::condimentSlots(), parent) {
    // Second names for the grids of the base class, not grids of their own.
    vsFgCondTables = blockGrid;
    vsFgCondPlus = slotGrid;
    connect(btAdd, &QPushButton::clicked, this, [this] { btAdd_Click(); });
    connect(btEdit, &QPushButton::clicked, this, [this] { btEdit_Click(); });
    connect(btDelete, &QPushButton::clicked, this, [this] { btDelete_Click(); });
}

void frmCondiments::loading() {
    // The picker also serves PLU menus and chooses its lists, titles and target slots by this
    // flag, so it must be false before a picker opens from here.
    editors::condiments::lookupForMenus = false;
    NumPluCharacters = 14;
}

platform::dao::PagedSource frmCondiments::blockSource(const QString& reg) const {
    return editors::condiments::condimentTableList(reg);
}

platform::dao::PagedSource frmCondiments::slotSource(const QString& reg, int block) const {
    return editors::condiments::condimentSlotList(reg, block);
}

void frmCondiments::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    startup::setScreenPointer(ScreenPointer::Hourglass);
    redraw(false);
    // Comes first because the family test, the table list and the slot count below are all taken
    // from the current register.
    selectRegister();
    // Stored in the inherited header record, where frmAddEditCondos finds it and locks the
    // description.
    bIs870Condo = editors::condiments::isMcB870(currentRegister().regtype);
    reloadBlocks();
    bBlockGridActive = true;
    bNoBlocks = !blocksHaveData();
    SetupCmdButtons(true, !bNoBlocks, !bNoBlocks, true);
    // N afresh for this register: never the previous register's count.
    setSlotCount(editors::condiments::condimentSlotCount(currentRegister().regtype,
                                                         registers::GetRegisterNumber(*this)));
    startup::setScreenPointer(ScreenPointer::Default);
    redraw(true);
}

void frmCondiments::afterReposition() {
    // On this family a move to another table can itself write to the database, since the
    // description is brought into line with slot one.
    if (editors::condiments::isMcB870(currentRegister().regtype)) Update870CondoDesc();
}

bool frmCondiments::CondoPlusExist() {
    FS_FUNC("CondoPlusExist");
    // The grid is asked first, so that currentBlock() is read only when there is a table to name.
    return blocksHaveData() && blocks.anyUsed(reg(), currentBlock());
}

bool frmCondiments::CondoTablesExist() {
    FS_FUNC("CondoTablesExist");
    return blocks.anyRows(reg());
}

void frmCondiments::btAdd_Click() {
    FS_SUB("btAdd_Click");
    redraw(false);
    if (addWorksOn() == ButtonGrid::Blocks)
        addTable();
    else if (addWorksOn() == ButtonGrid::Slots)
        addPlus();
    redraw(true);
    // Reset here for both kinds of add, so the early returns in addTable and addPlus need not do
    // it.
    registers::editState = registers::editBrowsing;
}

void frmCondiments::addTable() {
    // A table is created with slotCount() slots, so with a count of 0 it would have no place for a
    // PLU.
    if (slotCount() == 0) {
        platform::prompter().msgBox(
            QStringLiteral("Sorry, there has been no File Data Structure (FDS) retrieved from this ECR.") +
                QStringLiteral("\r\n\r\n") +
                QStringLiteral("To add Condiment tables you need at least the FDS as well as ") +
                QStringLiteral("Product Data.  Without the Product Data you can't add any PLU's to ") +
                QStringLiteral("the Condiment Table, and for it to be meaningful this should be the same as "
                               "the ECR."),
            platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Adding Condiment Table"));
        return;
    }
    // Must precede the dialog, whose Form_Load unlocks the number box only in this state.
    registers::editState = registers::editAdding;
    {
        // The form is passed twice: as the record that receives the entries and as the parent
        // window.
        frmAddEditCondos dialog(*this, this);
        dialog.exec();
    }
    if (bAddEditCondoCancelled) return;
    const int number = typedWhole(CondoTableNum);
    // The dialog tests only the range 1..99, so a number already in use is caught here. The stored
    // table is selected and left unchanged; the typed link and description are dropped.
    if (blocks.blockExists(reg(), number)) {
        setCancelButton(btClose);
        platform::prompter().msgBox(
            QStringLiteral("Condiment Table ") + CondoTableNum + QStringLiteral(" already exists."),
            platform::vbOKOnly + platform::vbInformation, QStringLiteral("Add Table Result"));
        reloadBlocks();
        selectBlock(number, true, false);
        SetupCmdButtons(true, true, true, true);
        return;
    }
    // Tested after the duplicate check, so in a full register a used number is still answered with
    // its table, and only a free number gets this message.
    if (blocks.blockCount(reg()) >= editors::condiments::kMaxCondimentTables) {
        platform::prompter().msgBox(
            QStringLiteral("Sorry, you already have the maximum of 99 Condiment Tables."),
            platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Error Adding Condiment Table"));
        return;
    }
    // On false the user has already been told, and the grid still shows what is stored.
    if (!Primary2Db(true)) return;
    reloadBlocks();
    if (vsFgCondTables->Rows() > 1) selectBlock(number, false, true);
    SetupCmdButtons(true, true, true, true);
}

void frmCondiments::addPlus() {
    registers::editState = registers::editAdding;
    SetupCmdButtons(true, false, false, false);
    if (!blocksHaveData()) return;
    // Read by the picker as its target and afterwards by ReSequenceCondoPlus, so it must name the
    // current table before either runs.
    editors::condiments::lookupCondoTable = int16_t(currentBlock());
    openPicker();
    afterSlotChange(true);
}

void frmCondiments::slotGridDblClick() {
    FS_SUB("vsFgCondPlus_DblClick");
    // MouseRow() rules out a double click on the heading or outside the rows; Row() makes sure
    // there is a current slot to read.
    if (vsFgCondPlus->MouseRow() <= 0 || vsFgCondPlus->Row() <= 0) return;
    editors::condiments::lookupCondoPlu = vsFgCondPlus->TextMatrix(vsFgCondPlus->Row(), 1);
    editors::condiments::lookupCondoSeq = int16_t(vsFgCondPlus->TextMatrix(vsFgCondPlus->Row(), 0).toInt());
    if (!blocksHaveData()) return;
    editors::condiments::lookupCondoTable = int16_t(currentBlock());
    registers::editState = registers::editEditing;
    openPicker();
    // The picker resets the state after a pick, but closing it without one leaves it at editing.
    registers::editState = registers::editBrowsing;
    afterSlotChange(true);
}

// After the picker: slots closed up, the grid read again, the slot placed last selected.
void frmCondiments::afterSlotChange(bool selectLast) {
    // The order matters: the grid must be read after the renumbering to show the new numbers, and
    // the MC-B870 description must wait for it too, because another PLU may now stand in slot one.
    ReSequenceCondoPlus();
    reloadSlots();
    if (editors::condiments::isMcB870(currentRegister().regtype)) Update870CondoDesc();
    if (selectLast && CondoPlusExist() && !LastCondoPluAdded.isEmpty()) selectSlot(LastCondoPluAdded);
    SetupCmdButtons(true, true, true, true);
}

void frmCondiments::openPicker() {
    startup::setScreenPointer(ScreenPointer::Hourglass);
    // Passed as the PickerOpener, so the picker can call refreshSlots and each added PLU appears
    // in the grid while it is still open. The picker's Form_Load turns the hourglass off again.
    frmPluLookup picker(*this, currentRegister(), this);
    picker.exec();
}

void frmCondiments::btEdit_Click() {
    FS_SUB("btEdit_Click");
    redraw(false);
    // Only tables are edited through this button; a slot is changed by double-clicking it.
    if (editWorksOn() == ButtonGrid::Blocks && blocksHaveData()) editTable();
    registers::editState = registers::editBrowsing;
    redraw(true);
}

void frmCondiments::editTable() {
    const int row = vsFgCondTables->Row();
    // Kept from before the reload, so that the same table can be selected again afterwards.
    const int number = currentBlock();
    registers::editState = registers::editEditing;
    setDefaultButton(btEdit);
    {
        frmAddEditCondos dialog(*this, this);
        // The boxes are filled before exec() because Form_Load marks the link text already there
        // as the stored one. Grid columns 0, 1 and 2 hold number, next link and description.
        dialog.MaskEdBoxTable->setText(vsFgCondTables->TextMatrix(row, 0));
        dialog.MaskEdBoxNextTable->setText(vsFgCondTables->TextMatrix(row, 1));
        registers::fillBox(dialog.txtDescription, vsFgCondTables->TextMatrix(row, 2));
        dialog.exec();
    }
    if (bAddEditCondoCancelled) return;
    setDefaultButton(nullptr); // Enter presses no button once an edit is confirmed, until the next Edit
    if (!Primary2Db(false)) return;
    reloadBlocks();
    selectBlock(number, true, false);
    if (btEdit->isEnabled() && btEdit->isVisible()) btEdit->setFocus();
}

bool frmCondiments::Primary2Db(bool add) {
    FS_FUNC_ARGS("Primary2Db", add ? QStringLiteral("(add=True)") : QStringLiteral("(add=False)"));
    // The order is fixed: value 0 is the next link and value 1 the description, which
    // Update870CondoDesc writes by that index. An empty link is stored as 0.
    const QVariantList header{typedWhole(CondoNextTable), CondoTableDesc};
    // An edit takes its key from the grid and not from the dialog, so it cannot move a header to
    // another table.
    const int table = add ? typedWhole(CondoTableNum) : currentBlock();
    return registers::savedOrTold(QStringLiteral("Condiment table ") + QString::number(table), [&] {
        if (add) {
            blocks.createBlock(reg(), currentRegister().regtype, table, slotCount(), header);
            bNoBlocks = false;
        } else {
            (void)blocks.writeHeader(reg(), table, header); // a table deleted meanwhile: nothing
        }
    });
}

void frmCondiments::btDelete_Click() {
    FS_SUB("btDelete_Click");
    if (!blocksHaveData()) return;
    // Fixed before any question is asked; deleteTable, deletePlu and the renumbering all work on
    // this number.
    editors::condiments::lookupCondoTable = int16_t(currentBlock());
    if (blockGridActive())
        deleteTable();
    else
        deletePlu();
}

void frmCondiments::deleteTable() {
    const QString number = QString::number(editors::condiments::lookupCondoTable);
    if (platform::prompter().msgBox(
            QStringLiteral("Please confirm that you wish to delete the current Condiment Table ") +
                QStringLiteral("[") + number + QStringLiteral("]."),
            platform::vbYesNo + platform::vbQuestion,
            QStringLiteral("Deleting Condiment Table")) != platform::vbYes)
        return;
    startup::setScreenPointer(ScreenPointer::Hourglass);
    // The result is dropped because both outcomes go on alike: the list is read again and shows
    // what is really stored.
    if (blocks.blockExists(reg(), editors::condiments::lookupCondoTable))
        (void)registers::savedOrTold(QStringLiteral("The deletion of condiment table ") + number, [&] {
            blocks.deleteBlock(reg(), editors::condiments::lookupCondoTable);
        });
    reloadBlocks();
    const bool any = CondoTablesExist();
    SetupCmdButtons(true, any, any, true);
    startup::setScreenPointer(ScreenPointer::Default);
}

void frmCondiments::deletePlu() {
    const int row = vsFgCondPlus->Row();
    if (row <= 0) return;
    const QString seq = vsFgCondPlus->TextMatrix(row, 0);
    const QString code = vsFgCondPlus->TextMatrix(row, 1);
    // An emptied slot keeps its row and holds kEmptySlot instead of a code, so there is nothing
    // left to delete.
    if (code == kEmptySlot) {
        platform::prompter().msgBox(
            QStringLiteral("Condiment PLU ") + seq + QStringLiteral(" has already been deleted."),
            platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Deleting Condiment PLU"));
        return;
    }
    // Only the last six characters of the code are shown: 00000000012345 appears as [012345].
    if (platform::prompter().msgBox(
            QStringLiteral("Please confirm that you wish to delete the current PLU ") + QStringLiteral("[") +
                code.right(6) + QStringLiteral("]."),
            platform::vbYesNo + platform::vbQuestion,
            QStringLiteral("Deleting Condiment PLU")) != platform::vbYes)
        return;
    // Lets the closed question disappear from the screen before the write begins.
    QApplication::processEvents();
    startup::setScreenPointer(ScreenPointer::Hourglass);
    // A refused write returns before the renumbering, so the slots keep their order.
    if (!registers::savedOrTold(QStringLiteral("The deletion of condiment PLU ") + seq, [&] {
            (void)blocks.emptySlot(reg(), editors::condiments::lookupCondoTable, seq.toInt());
        })) {
        startup::setScreenPointer(ScreenPointer::Default);
        return;
    }
    ReSequenceCondoPlus();
    reloadSlots();
    SetupCmdButtons(true, false, CondoPlusExist(), true);
    if (editors::condiments::isMcB870(currentRegister().regtype)) Update870CondoDesc();
    // The slots have closed up, so the old number now names what followed: after deleting slot 3,
    // the PLU that was in slot 4 is shown.
    if (vsFgCondPlus->Rows() > 1) (void)editors::showKey(vsFgCondPlus, seq);
    startup::setScreenPointer(ScreenPointer::Default);
}

void frmCondiments::blockGridDblClick() {
    FS_SUB("vsFgCondTables_DblClick");
    // A row above 0 is a table and is edited, 0 is the heading and does nothing, and a negative
    // row lies outside the rows and runs Add.
    const int row = vsFgCondTables->MouseRow();
    if (row > 0)
        btEdit_Click();
    else if (row < 0)
        btAdd_Click();
}

void frmCondiments::ReSequenceCondoPlus() {
    // Works on lookupCondoTable and not on the current grid row, so each caller must have set it
    // first.
    FS_SUB("ReSequenceCondoPlus");
    (void)registers::savedOrTold(QStringLiteral("The order of the condiment PLUs"),
                                 [&] { blocks.renumber(reg(), editors::condiments::lookupCondoTable); });
}

// On the MC-B870 family a table's description is the first PLU's.
void frmCondiments::Update870CondoDesc() {
    FS_SUB("Update870CondoDesc");
    const int table = currentBlock();
    if (const std::optional<QString> description =
            editors::condiments::slotOneProductDescription(reg(), table))
        CondoTableDesc = *description;
    // Stays false when the write is refused, so the grid does not show a description that was
    // never stored.
    bool written = false;
    (void)registers::savedOrTold(QStringLiteral("The description of condiment table ") +
                                     QString::number(table),
                                 [&] { written = blocks.writeHeaderValue(reg(), table, 1, CondoTableDesc); });
    // The cell is changed in place, without reading the list again. Header value 1 belongs in grid
    // column 2 because column 0 holds the table number.
    if (written && vsFgCondTables->Row() > 0)
        vsFgCondTables->setTextMatrix(vsFgCondTables->Row(), 2, CondoTableDesc);
}
