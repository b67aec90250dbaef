/*
 * Lists a register's free keys in a grid and writes a newly picked function for one key straight
 * to the database. Choosing a register runs cbRegno_Click, which loads freeKeyList, the shared
 * keyFunctionList and the grid's model together and notes their register in shownReg. Double
 * click, the menu and the grid's key handling lead to editFreeKeyFunction, which finds the entry
 * behind the row, runs the picker and stores the result through WriteChangeToDb. The list entry
 * and the grid cell change only after the write has succeeded, so they stay in step with the
 * database.
 */
#include "editors/keys/frmFreeKeys.h"

#include "base/FailSafe.h"
#include "database/Session.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/FormControls.h"
#include "editors/keys/frFkeyEdit.h"
#include "editors/keys/gui/KeyForms.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "registers/QtRegisterContext.h"
#include "registers/RefusedWrite.h"
#include "registers/RegSelect.h"
#include "registers/RegisterContext.h"
#include "startup/QtStartupSupport.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using startup::ScreenPointer;

frmFreeKeys::frmFreeKeys(QWidget* parent)
    : editors::keys::RegisterForm(parent, QStringLiteral("frmFreeKeys"), QStringLiteral("Edit Free Keys"),
                                  [this] { cbRegno_Click(); }) {
    // The no-data text lies under the grid: it shows exactly while the grid is hidden.
    lblNoDatamessage = editors::label(this, QStringLiteral("lblNoDatamessage"), "", 240, 1200, 4215, 495);
    lblNoDatamessage->setWordWrap(true);
    vsFgFreeKeys = editors::keys::keyGrid(this, QStringLiteral("vsFgFreeKeys"), 4455);
    // Row 0 is the heading; a double click there opens no picker.
    vsFgFreeKeys->DblClick = [this] {
        if (vsFgFreeKeys->MouseRow() != 0) editFreeKeyFunction();
    };

    lblSearchHelp = editors::label(this, QStringLiteral("lblSearchHelp"), "", 120, 0, 4455, 900);
    lblSearchHelp->setWordWrap(true);
    btClose = editors::button(this, "btClose", "&Close", 3120, 0, 1455, 375);
    setCancelButton(btClose);
    connect(btClose, &QPushButton::clicked, this, [this] { btClose_Click(); });

    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditFunction = mnuEdit->addAction(QStringLiteral("Edit Key Function"));
    mnuEditFunction->setObjectName(QStringLiteral("mnuEditFunction"));
    connect(mnuEditFunction, &QAction::triggered, this, [this] { editFreeKeyFunction(); });
}

frmFreeKeys::~frmFreeKeys() = default;

void frmFreeKeys::Form_Load() {
    FS_SUB("Form_Load");
    bFirstActivate = true;
    lblNoDatamessage->setText(QStringLiteral("There is no Free Key Data available to Edit for this ECR."));
    lblSearchHelp->setText(editors::gridSearchHelp() + QStringLiteral("\r\n\r\n") +
                           QStringLiteral("Edit selected row by Double-Clicking or pressing Enter."));
    editors::keys::layOutUnderGrid(this, vsFgFreeKeys, lblSearchHelp, btClose, 4695);
    listRegisters(195);
}

void frmFreeKeys::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    startup::setScreenPointer(ScreenPointer::Default);
    takeChosenRegister();
    // A register of type 0 has no model: its keys are not loaded, and the keys on show stay those of
    // the register they belong to (shownReg), where an edit still goes.
    if (currentRegister().regtype == 0) return;
    // Redraw goes off only after the early return above, so both branches below reach the line
    // that turns it on again.
    vsFgFreeKeys->setRedraw(false);
    const QString reg = currentRegister().formatted();
    const QString table = editors::keys::freeKeyFunctionTable(currentRegister().regtype);
    QList<editors::keys::FreeKeyEntry> loaded = editors::keys::loadFreeKeys(reg, table);
    if (!loaded.isEmpty()) {
        freeKeyList = std::move(loaded);
        shownReg = reg;
        // The empty entry goes in at index 0 and the model's functions follow from 1. The picker
        // relies on this order, because it hands back an index into this same list.
        editors::keys::keyFunctionList = {editors::keys::KeyFunctionEntry{}};
        editors::keys::keyFunctionList.append(editors::keys::keyFunctions(table));
        model = std::make_unique<platform::RecordGridModel>(database::dbWorking,
                                                            editors::keys::freeKeyList(reg, table));
        vsFgFreeKeys->setRecordModel(model.get());
        vsFgFreeKeys->horizontalHeader()->setSortIndicatorShown(false);
        vsFgFreeKeys->fitColumnsToContents();
        vsFgFreeKeys->show();
        vsFgFreeKeys->setRow(1);
        registers::UpdateCurrentPosn(vsFgFreeKeys, false);
        lblSearchHelp->show();
    } else {
        // Nothing of this register can be edited; the keys loaded before stay in memory, unseen.
        shownReg.clear();
        // With shownReg empty and the grid hidden, entryOfRow returns null, so the menu and the
        // key handling cannot edit the unseen keys.
        vsFgFreeKeys->hide();
        lblSearchHelp->hide();
    }
    vsFgFreeKeys->setRedraw(true);
}

// Finds the loaded key behind a grid row, or null. The pointer leads into freeKeyList and holds
// until a register load next replaces that list. With Rows() at 11, rows 1 to 10 are looked up,
// while 0 and 11 are refused.
editors::keys::FreeKeyEntry* frmFreeKeys::entryOfRow(int row) {
    if (!vsFgFreeKeys->isVisible() || shownReg.isEmpty() || row < 1 || row >= vsFgFreeKeys->Rows())
        return nullptr;
    // A row is bound to its key by the key number it shows, whatever order the grid is sorted in.
    const int keyNumber = vsFgFreeKeys->TextMatrix(row, 0).toInt();
    for (editors::keys::FreeKeyEntry& e : freeKeyList)
        if (e.keyNumber == keyNumber) return &e;
    return nullptr;
}

void frmFreeKeys::editFreeKeyFunction() {
    FS_SUB("editFreeKeyFunction");
    // The row is taken once and used again after the picker closes, so the cell updated is the one
    // that was edited even if gridCurrentRow has moved meanwhile.
    const int row = registers::gridCurrentRow;
    editors::keys::FreeKeyEntry* e = entryOfRow(row);
    if (!e) return;
    // The picker reads these shared variables when it loads, so they must be set before exec().
    editors::keys::currentKeyFunction = e->keyFunction;
    editors::keys::currentKeyNumber = e->keyNumber;
    startup::setScreenPointer(ScreenPointer::Hourglass);
    // Lowered before the picker opens, because a way out that does not set the flag must count as
    // no choice.
    FKeyEdit = false;
    {
        frFkeyEdit picker(FKeyEdit, this);
        picker.exec();
    }
    startup::setScreenPointer(ScreenPointer::Default);
    // Index 0 passes: it is the empty entry and clears the key. With 40 entries, 39 is the last
    // index accepted; -1 and 40 are dropped before they could index the list.
    if (!FKeyEdit || editors::keys::chosenFunctionIndex < 0 ||
        editors::keys::chosenFunctionIndex >= editors::keys::keyFunctionList.size())
        return;
    const editors::keys::KeyFunctionEntry& f =
        editors::keys::keyFunctionList[editors::keys::chosenFunctionIndex];
    // The change is made on a copy, so a refused write leaves the entry in freeKeyList as it was.
    editors::keys::FreeKeyEntry changed = *e;
    changed.keyValue = f.keyValue;
    changed.keyFunction = f.keyFunction;
    if (!WriteChangeToDb(changed)) return; // the key and its row keep the stored function
    *e = changed;
    vsFgFreeKeys->setRow(row);
    vsFgFreeKeys->setTextMatrix(row, 1, editors::keys::chosenKeyFunction);
}

bool frmFreeKeys::WriteChangeToDb(const editors::keys::FreeKeyEntry& e) {
    FS_FUNC("WriteChangeToDb");
    // The write goes to shownReg rather than to the register chosen in the box, as the two differ
    // after a register of type 0 has been chosen.
    return registers::savedOrTold(QStringLiteral("Free key ") + QString::number(e.keyNumber), [&] {
        (void)editors::keys::writeFreeKeyValue(shownReg, e.keyNumber,
                                               e.keyValue); // a key deleted meanwhile: nothing
    });
}

bool frmFreeKeys::eventFilter(QObject* watched, QEvent* event) {
    // An event the shared grid handler reports as handled stops here; the others go on to the base
    // class.
    if (editors::keys::keyGridEvent(vsFgFreeKeys, watched, event, mnuEdit, [this] { editFreeKeyFunction(); }))
        return true;
    return platform::FormDialog::eventFilter(watched, event);
}

void frmFreeKeys::btClose_Click() {
    FS_SUB("btClose_Click");
    // The chosen register is passed on, not shownReg, which is empty when the chosen register has
    // no free keys.
    closeRemembering(currentRegister().formatted());
}
