/*
 * Runs the add, edit and delete work on a register's PLU menus. Choosing a register fills the menu
 * grid, and the current menu row decides which slots the second grid shows. Button and
 * double-click handlers set the shared editState and the lookup parameters first, then run a modal
 * dialog or the picker, write through `blocks`, and reload the grids from the database.
 * lookupMenuNumber has to name the menu being worked on before the links are renumbered, because
 * the renumbering reads it and not the grid. editState goes back to browsing afterwards, since the
 * button captions and the choice of grid depend on it.
 */
#include "editors/condiments/frmPluMenus.h"

#include "base/FailSafe.h"
#include "editors/condiments/frmPluLookup.h"
#include "platform/Prompter.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"
#include "registers/QtRegisterContext.h"
#include "registers/RefusedWrite.h"
#include "startup/QtStartupSupport.h"

#include <QLineEdit>
#include <QPushButton>

using editors::condiments::kEmptySlot;
using startup::ScreenPointer;

namespace {

// The entries are matched by position, so their order must stay as it is. The two suffixes begin
// with a space because they are appended to captions: "&Add" becomes "&Add Menu" or "&Add Link".
// The doubled ampersand shows as a single one in the frame title. The closing nullptr means there
// is no Edit tip for slots, where the Edit button is hidden.
const editors::condiments::SlotEditorTexts kTexts{
    "frmPluMenus",
    "PLU Menu Preset",
    "fraMenuPresets",
    "PLU Menu Presets",
    "vsFgMenus",
    "fraMenuLinks",
    "PLU's && Menus Linked to Menu",
    "vsFgMenuLinks",
    " Menu",
    " Link",
    "Add a new PLU Menu Preset and Description.",
    "Edit the Description for the current PLU Menu Preset.",
    "Delete the current PLU Menu Preset.",
    "Add PLU/Menu Links to the current PLU Menu Preset.",
    "Delete the selected PLU/Menu Link from the current PLU Menu Preset.",
    nullptr};

} // namespace

frmPluMenus::frmPluMenus(QWidget* parent)
    : editors::condiments::SlotEditor(kTexts, editors::condiments::menuSlots(), parent) {
    // The base constructor has already built the grids, so these are second names for the same
    // widgets and not further controls.
    vsFgMenus = blockGrid;
    vsFgMenuLinks = slotGrid;
    // The base class connects only Close; Add, Edit and Delete do nothing until they are connected
    // here.
    connect(btAdd, &QPushButton::clicked, this, [this] { btAdd_Click(); });
    connect(btEdit, &QPushButton::clicked, this, [this] { btEdit_Click(); });
    connect(btDelete, &QPushButton::clicked, this, [this] { btDelete_Click(); });
}

// Runs from Form_Load before the register list is filled. editState is shared with other forms,
// and a leftover adding or editing value would stop SetupCmdButtons from updating the captions and
// the grids they stand for.
void frmPluMenus::loading() {
    registers::editState = registers::editBrowsing;
    NumPluCharacters = 14;
}

platform::dao::PagedSource frmPluMenus::blockSource(const QString& reg) const {
    return editors::condiments::menuList(reg);
}

platform::dao::PagedSource frmPluMenus::slotSource(const QString& reg, int block) const {
    return editors::condiments::menuLinkList(reg, block);
}

// selectRegister comes first because reg() and the register-type test in SetupCmdButtons read the
// register it stores. The menu grid is made the active one before the buttons are set, since that
// flag picks their captions and tips.
void frmPluMenus::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    startup::setScreenPointer(ScreenPointer::Hourglass);
    redraw(false);
    selectRegister();
    reloadBlocks();
    bBlockGridActive = true;
    bNoBlocks = !blocksHaveData();
    SetupCmdButtons(true, !bNoBlocks, !bNoBlocks, true);
    // N afresh: without the entries of files 17 and 171 it is 0, never the previous register's.
    setSlotCount(editors::condiments::menuSlotCount(registers::GetRegisterNumber(*this)));
    startup::setScreenPointer(ScreenPointer::Default);
    redraw(true);
}

// Without menus the answer is false at once, so the database is not asked about block 0, which
// currentBlock gives when no row is current.
bool frmPluMenus::MenuLinksExist() {
    FS_FUNC("MenuLinksExist");
    return blocksHaveData() && blocks.anyUsed(reg(), currentBlock());
}

// Besides answering, this refreshes bNoBlocks, which later decides whether Edit and Delete are
// enabled when the menu grid gets the focus.
bool frmPluMenus::MenusExist() {
    FS_FUNC("MenusExist");
    const bool any = blocks.anyRows(reg());
    bNoBlocks = !any;
    return any;
}

// The helpers leave early in several places without tidying up; turning redraw on and resetting
// editState here covers each of those exits. The grid is taken from addWorksOn(), which matches
// the caption on the Add button.
void frmPluMenus::btAdd_Click() {
    FS_SUB("btAdd_Click");
    redraw(false);
    if (addWorksOn() == ButtonGrid::Blocks)
        addMenu();
    else if (addWorksOn() == ButtonGrid::Slots)
        addLink();
    redraw(true);
    registers::editState = registers::editBrowsing;
}

// A new menu is created with slotCount() slots, so a count of 0 is turned away before the dialog
// opens. The dialog hands its answer back in MenuNumToAdd, MenuDescToAdd and
// bAddEditPluMenuCancelled.
void frmPluMenus::addMenu() {
    if (slotCount() == 0) {
        platform::prompter().msgBox(
            QStringLiteral("Sorry, there has been no File Data Structure (FDS) retrieved from this ECR.") +
                QStringLiteral("\r\n\r\n") +
                QStringLiteral("To add PLU Menus you need at least the FDS as well as ") +
                QStringLiteral("Product Data.  Without the Product Data you can't add any PLU Links to ") +
                QStringLiteral(
                    "the PLU Menu, and for it to be meaningful this should be the same as the ECR."),
            platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Adding PLU Menu"));
        return;
    }
    registers::editState = registers::editAdding;
    {
        frmAddEditMenus dialog(*this, this);
        dialog.exec();
    }
    if (bAddEditPluMenuCancelled) return;
    // This test comes before the limit, so typing an existing number on a full register leads to
    // that menu and not to the message about the maximum.
    if (blocks.blockExists(reg(), MenuNumToAdd)) {
        setCancelButton(btClose);
        platform::prompter().msgBox(QStringLiteral("PLU Menu Preset ") + QString::number(MenuNumToAdd) +
                                        QStringLiteral(" already exists."),
                                    platform::vbOKOnly + platform::vbInformation,
                                    QStringLiteral("Add Table Result"));
        reloadBlocks();
        selectBlock(MenuNumToAdd, true, false);
        SetupCmdButtons(true, true, true, true);
        return;
    }
    // The count is taken before the insert, so reaching the limit already refuses: the last
    // permitted menu is the one added when the count is one below it.
    if (blocks.blockCount(reg()) >= editors::condiments::kMaxPluMenus) {
        platform::prompter().msgBox(QStringLiteral("Sorry, you already have the maximum of 50 PLU Menus."),
                                    platform::vbOKOnly + platform::vbExclamation,
                                    QStringLiteral("Error Adding PLU Menu"));
        return;
    }
    // When the write does not succeed the method ends here, leaving the grid and its selection as
    // they were.
    if (!registers::savedOrTold(QStringLiteral("PLU menu ") + QString::number(MenuNumToAdd), [&] {
            blocks.createBlock(reg(), currentRegister().regtype, MenuNumToAdd, slotCount(), {MenuDescToAdd});
        }))
        return;
    bNoBlocks = false;
    reloadBlocks();
    if (vsFgMenus->Rows() > 1) selectBlock(MenuNumToAdd, false, true);
    SetupCmdButtons(true, true, true, true);
}

// editState is set before SetupCmdButtons so that the Add button keeps its caption and its grid
// while the picker is open. btAdd_Click resets it, also after the early return for a register
// without menus.
void frmPluMenus::addLink() {
    registers::editState = registers::editAdding;
    SetupCmdButtons(true, false, false, false);
    if (!blocksHaveData()) return;
    editors::condiments::lookupMenuNumber = int16_t(currentBlock());
    openPicker();
    afterPicker();
}

void frmPluMenus::slotGridDblClick() {
    FS_SUB("vsFgMenuLinks_DblClick");
    const int row = vsFgMenuLinks->Row();
    // A double-click on the heading or outside the rows must not edit the slot that happens to be
    // current.
    if (vsFgMenuLinks->MouseRow() <= 0 || row <= 0) return;
    // The picker learns the slot from these values: column 1 is the code, column 0 the sequence
    // number, and "-1" in column 2 marks a link to another menu. A row of 3, some code and -1
    // therefore opens slot 3 as a menu link.
    editors::condiments::lookupMenuPlu = vsFgMenuLinks->TextMatrix(row, 1);
    editors::condiments::lookupMenuSeq = int16_t(vsFgMenuLinks->TextMatrix(row, 0).toInt());
    editors::condiments::lookupSlotIsMenu = vsFgMenuLinks->TextMatrix(row, 2) == QStringLiteral("-1");
    if (vsFgMenuLinks->Rows() <= 1) return;
    editors::condiments::lookupMenuNumber = int16_t(currentBlock());
    registers::editState = registers::editEditing;
    openPicker();
    // Browsing is restored before afterPicker, so its SetupCmdButtons call can update the Edit
    // caption and grid again.
    registers::editState = registers::editBrowsing;
    afterPicker();
}

void frmPluMenus::openPicker() {
    startup::setScreenPointer(ScreenPointer::Hourglass);
    editors::condiments::lookupForMenus = true;
    frmPluLookup picker(*this, currentRegister(), this);
    picker.exec();
}

// Renumbering comes before the reload so the grid shows the new sequence numbers. The item placed
// last is then found by its code, because its row may have changed.
void frmPluMenus::afterPicker() {
    ReSequenceMenuPlus();
    reloadSlots();
    if (MenuLinksExist() && !LastMenuPluAdded.isEmpty()) selectSlot(LastMenuPluAdded);
    SetupCmdButtons(true, true, true, true);
}

void frmPluMenus::btEdit_Click() {
    FS_SUB("btEdit_Click");
    redraw(false);
    if (editWorksOn() == ButtonGrid::Blocks && blocksHaveData()) editMenu();
    registers::editState = registers::editBrowsing;
    redraw(true);
}

// The row and number are read before the dialog and the reload, as reloading puts the grid back on
// row 1; the saved number then finds the edited menu again. Cancelling leaves both the data and
// the grids alone.
void frmPluMenus::editMenu() {
    const int row = vsFgMenus->Row();
    const int number = currentBlock();
    registers::editState = registers::editEditing;
    setDefaultButton(btEdit);
    {
        frmAddEditMenus dialog(*this, this);
        dialog.MaskEdBoxMenu->setText(vsFgMenus->TextMatrix(row, 0));
        registers::fillBox(dialog.txtDescription, vsFgMenus->TextMatrix(row, 1));
        dialog.exec();
    }
    if (bAddEditPluMenuCancelled) return;
    setDefaultButton(nullptr); // Enter presses no button once an edit is confirmed, until the next Edit
    if (!registers::savedOrTold(QStringLiteral("PLU menu ") + QString::number(MenuNumToAdd), [&] {
            (void)blocks.writeHeader(reg(), MenuNumToAdd,
                                     {MenuDescToAdd}); // a menu deleted meanwhile: nothing
        }))
        return;
    reloadBlocks();
    selectBlock(number, true, false);
    if (btEdit->isEnabled() && btEdit->isVisible()) btEdit->setFocus();
}

// The menu number is stored once here, so the question, the delete and the later renumbering all
// refer to the same menu.
void frmPluMenus::btDelete_Click() {
    FS_SUB("btDelete_Click");
    if (!blocksHaveData()) return;
    editors::condiments::lookupMenuNumber = int16_t(currentBlock());
    if (blockGridActive())
        deleteMenu();
    else
        deleteLink();
}

void frmPluMenus::deleteMenu() {
    const QString number = QString::number(editors::condiments::lookupMenuNumber);
    if (platform::prompter().msgBox(
            QStringLiteral("Please confirm that you wish to delete the current PLU Menu Preset ") +
                QStringLiteral("[") + number + QStringLiteral("]."),
            platform::vbYesNo + platform::vbQuestion,
            QStringLiteral("Deleting PLU Menu Preset")) == platform::vbNo)
        return;
    startup::setScreenPointer(ScreenPointer::Hourglass);
    // The menu is looked up again after the question. If it is gone, nothing is deleted or
    // reloaded. If the delete itself fails, the reload still runs and the grid shows what the
    // database holds.
    if (blocks.blockExists(reg(), editors::condiments::lookupMenuNumber)) {
        (void)registers::savedOrTold(QStringLiteral("The deletion of PLU menu ") + number, [&] {
            blocks.deleteBlock(reg(), editors::condiments::lookupMenuNumber);
        });
        reloadBlocks();
        const bool any = MenusExist();
        SetupCmdButtons(true, any, any, true);
    }
    startup::setScreenPointer(ScreenPointer::Default);
}

// Deleting a link empties its slot rather than removing it, which is why a slot already showing
// kEmptySlot is refused. The question names only the last six characters of the code:
// 00000000123456 appears as 123456.
void frmPluMenus::deleteLink() {
    const int row = vsFgMenuLinks->Row();
    if (row <= 0) return;
    const QString seq = vsFgMenuLinks->TextMatrix(row, 0);
    const QString shown = vsFgMenuLinks->TextMatrix(row, 1);
    if (shown == kEmptySlot) {
        platform::prompter().msgBox(
            QStringLiteral("PLU Menu link ") + seq + QStringLiteral(" has already been deleted."),
            platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Deleting PLU/Menu Link"));
        return;
    }
    const QString kind = vsFgMenuLinks->TextMatrix(row, 2) == QStringLiteral("-1")
                             ? QStringLiteral("Next Menu")
                             : QStringLiteral("PLU");
    if (platform::prompter().msgBox(QStringLiteral("Please confirm that you wish to delete the current ") +
                                        kind + QStringLiteral(" [") + shown.right(6) + QStringLiteral("]."),
                                    platform::vbYesNo + platform::vbQuestion,
                                    QStringLiteral("Deleting Menu PLU")) == platform::vbNo)
        return;
    startup::setScreenPointer(ScreenPointer::Hourglass);
    if (!registers::savedOrTold(QStringLiteral("The deletion of menu link ") + seq, [&] {
            (void)blocks.emptySlot(reg(), editors::condiments::lookupMenuNumber, seq.toInt());
        })) {
        startup::setScreenPointer(ScreenPointer::Default);
        return;
    }
    ReSequenceMenuPlus();
    reloadSlots();
    // Delete stays enabled only while the menu still has a used slot; emptying the last one turns
    // it off.
    SetupCmdButtons(true, false, MenuLinksExist(), true);
    startup::setScreenPointer(ScreenPointer::Default);
}

// A row edits its menu, the empty area below gives a negative row and adds, and the heading, row
// 0, does nothing.
void frmPluMenus::blockGridDblClick() {
    FS_SUB("vsFgMenus_DblClick");
    const int row = vsFgMenus->MouseRow();
    if (row > 0)
        btEdit_Click();
    else if (row < 0)
        btAdd_Click();
}

// Works on lookupMenuNumber, so the callers set that first. The result is dropped: after a failed
// renumbering the caller still reloads and shows the stored order.
void frmPluMenus::ReSequenceMenuPlus() {
    FS_SUB("ReSequenceMenuPlus");
    (void)registers::savedOrTold(QStringLiteral("The order of the menu links"),
                                 [&] { blocks.renumber(reg(), editors::condiments::lookupMenuNumber); });
}
