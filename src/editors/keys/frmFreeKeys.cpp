#include "editors/keys/frmFreeKeys.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "database/Session.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/FormControls.h"
#include "editors/keys/frFkeyEdit.h"
#include "editors/keys/gui/KeyForms.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegSelect.h"
#include "registers/RegisterContext.h"
#include "runstate/comms_t.h"
#include "startup/QtStartupSupport.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

using platform::twips;
using startup::ScreenPointer;

frmFreeKeys::frmFreeKeys(QWidget* parent) : platform::FormDialog(parent) {
    setObjectName(QStringLiteral("frmFreeKeys"));
    setWindowTitle(QStringLiteral("Edit Free Keys"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    const keys::RegisterFrame ecr = keys::registerFrame(this, 120, 60, [this] { cbRegno_Click(); });
    cbRegno = ecr.cbRegno;
    lblRegisterName = ecr.lblRegisterName;
    lblRegisterType = ecr.lblRegisterType;

    // The no-data text lies under the grid: it shows exactly while the grid is hidden.
    lblNoDatamessage = editors::label(this, QStringLiteral("lblNoDatamessage"), "", 240, 1200, 4215, 495);
    lblNoDatamessage->setWordWrap(true);
    vsFgFreeKeys = new platform::FlexGrid(this);
    vsFgFreeKeys->setObjectName(QStringLiteral("vsFgFreeKeys"));
    vsFgFreeKeys->move(twips(120), twips(1020));
    vsFgFreeKeys->setFixedWidth(twips(4455));
    vsFgFreeKeys->installEventFilter(this);
    vsFgFreeKeys->viewport()->installEventFilter(this);
    vsFgFreeKeys->SelChange = [this] { registers::UpdateCurrentPosn(vsFgFreeKeys, false); };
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
    keys::sizeGridRows(vsFgFreeKeys, 20);
    const int below = vsFgFreeKeys->y() + vsFgFreeKeys->height() + twips(120);
    lblSearchHelp->move(lblSearchHelp->x(), below);
    btClose->move(btClose->x(), below + lblSearchHelp->height() + twips(60));
    setFixedSize(twips(4695), btClose->y() + btClose->height() + twips(120));
    editors::centreOnScreen(this);
    registers::GUIpopulate_cbRegno(*this, 195, true, false);
    editors::focusIfShown(cbRegno);
    bFirstActivate = false;
    startup::setScreenPointer(ScreenPointer::Default);
}

void frmFreeKeys::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    startup::setScreenPointer(ScreenPointer::Default);
    keys::takeChosenRegister(*this);
    // A register of type 0 has no model: its keys are not loaded, and the keys on show stay those of
    // the register they belong to (shownReg), where an edit still goes.
    if (comms::TlCt.regtype == 0) return;
    vsFgFreeKeys->setRedraw(false);
    const QString reg = comms::RNFormat(comms::TlCt.regno);
    const QString table = keys::freeKeyFunctionTable(comms::TlCt.regtype);
    QList<keys::FreeKeyEntry> loaded = keys::loadFreeKeys(reg, table);
    if (!loaded.isEmpty()) {
        freeKeyList = std::move(loaded);
        shownReg = reg;
        keys::keyFunctionList = {keys::KeyFunctionEntry{}};
        keys::keyFunctionList.append(keys::keyFunctions(table));
        model =
            std::make_unique<platform::RecordGridModel>(database::dbWorking, keys::freeKeyList(reg, table));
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
        vsFgFreeKeys->hide();
        lblSearchHelp->hide();
    }
    vsFgFreeKeys->setRedraw(true);
}

keys::FreeKeyEntry* frmFreeKeys::entryOfRow(int row) {
    if (!vsFgFreeKeys->isVisible() || shownReg.isEmpty() || row < 1 || row >= vsFgFreeKeys->Rows())
        return nullptr;
    // A row is bound to its key by the key number it shows, whatever order the grid is sorted in.
    const int keyNumber = vsFgFreeKeys->TextMatrix(row, 0).toInt();
    for (keys::FreeKeyEntry& e : freeKeyList)
        if (e.keyNumber == keyNumber) return &e;
    return nullptr;
}

void frmFreeKeys::editFreeKeyFunction() {
    FS_SUB("editFreeKeyFunction");
    const int row = registers::gridCurrentRow;
    keys::FreeKeyEntry* e = entryOfRow(row);
    if (!e) return;
    keys::currentKeyFunction = e->keyFunction;
    keys::currentKeyNumber = e->keyNumber;
    startup::setScreenPointer(ScreenPointer::Hourglass);
    FKeyEdit = false;
    {
        frFkeyEdit picker(FKeyEdit, this);
        picker.exec();
    }
    startup::setScreenPointer(ScreenPointer::Default);
    if (!FKeyEdit || keys::chosenFunctionIndex < 1 ||
        keys::chosenFunctionIndex >= keys::keyFunctionList.size())
        return;
    const keys::KeyFunctionEntry& f = keys::keyFunctionList[keys::chosenFunctionIndex];
    e->keyValue = f.keyValue;
    e->keyFunction = f.keyFunction;
    WriteChangeToDb(*e);
    vsFgFreeKeys->setRow(row);
    vsFgFreeKeys->setTextMatrix(row, 1, keys::chosenKeyFunction);
}

void frmFreeKeys::WriteChangeToDb(const keys::FreeKeyEntry& e) {
    FS_SUB("WriteChangeToDb");
    (void)keys::writeFreeKeyValue(shownReg, e.keyNumber, e.keyValue); // a key deleted meanwhile: nothing
}

bool frmFreeKeys::eventFilter(QObject* watched, QEvent* event) {
    // Back from the pop-up menu the grid keeps the position of the right-click.
    if (watched == vsFgFreeKeys && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        registers::UpdateCurrentPosn(vsFgFreeKeys, false);
    if (watched == vsFgFreeKeys && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            registers::UpdateCurrentPosn(vsFgFreeKeys, false);
            editFreeKeyFunction();
            return true;
        }
    }
    if (watched == vsFgFreeKeys->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            keys::rightClickMenu(vsFgFreeKeys, mouse->position().toPoint(), mnuEdit);
            return true;
        }
    }
    return platform::FormDialog::eventFilter(watched, event);
}

void frmFreeKeys::btClose_Click() {
    FS_SUB("btClose_Click");
    if (bFirstActivate) return;
    registers::lastRegisterNumberUsed = comms::RNFormat(comms::TlCt.regno);
    Unload();
}
