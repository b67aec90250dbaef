/*
 * Lists PLUs or menus and writes the one double-clicked into a slot of a condiment table or PLU
 * menu. What to fill comes from the shared lookup variables, and lookupForMenus together with
 * editState gives four modes: add or edit, for tables or menus. When adding, each pick goes to the
 * first empty slot and the picker stays open; when editing, one pick replaces the given slot and
 * closes it. The opener is told of condiment changes at once through refreshSlots.
 */
#include "editors/condiments/frmPluLookup.h"

#include "base/FailSafe.h"
#include "database/Session.h"
#include "editors/common/RecordStore.h"
#include "editors/common/gui/FormControls.h"
#include "editors/condiments/SlotBlocks.h"
#include "linkutil/TlMiscNumbers.h"
#include "platform/Prompter.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "registers/EditState.h"
#include "registers/QtRegisterContext.h"
#include "registers/RefusedWrite.h"
#include "registers/RegisterContext.h"
#include "runstate/comms_t.h"
#include "startup/QtStartupSupport.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

using namespace editors::condiments;
using platform::placeTwips;
using startup::ScreenPointer;

namespace {

bool editing() {
    // Read afresh at each call, so the answer changes as soon as the shared state is set back to
    // browsing.
    return registers::editState == registers::editEditing;
}

QString number(int n) {
    return QString::number(n);
}

} // namespace

// The register is taken by value, so the picker keeps its own copy for as long as it is open.
frmPluLookup::frmPluLookup(PickerOpener& opener, registers::EditedRegister reg, QWidget* parent)
    : platform::FormDialog(parent), opener(opener), edited(std::move(reg)) {
    setObjectName(QStringLiteral("frmPluLookup"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    vsFgPluLookup = new platform::FlexGrid(this);
    vsFgPluLookup->setObjectName(QStringLiteral("vsFgPluLookup"));
    placeTwips(vsFgPluLookup, 120, 120, 6615, 5655);
    // Installed on the viewport because that is the widget in a Qt item view that receives the
    // mouse presses.
    vsFgPluLookup->viewport()->installEventFilter(this);
    vsFgPluLookup->DblClick = [this] { vsFgPluLookup_DblClick(); };
    const char* options[2] = {"Add PLU's", "Add Menus"};
    for (int i = 0; i < 2; ++i) {
        optAddPlus[i] = new QRadioButton(QString::fromLatin1(options[i]), this);
        optAddPlus[i]->setObjectName(QStringLiteral("optAddPlus(%1)").arg(i));
        // The two options stand 1800 twips apart, at 120 and 1920.
        placeTwips(optAddPlus[i], 120 + i * 1800, 5880, 1695, 255);
        // clicked fires for the user but not for setChecked, which is why Form_Load calls
        // optAddPlus_Click itself.
        connect(optAddPlus[i], &QRadioButton::clicked, this, [this, i] { optAddPlus_Click(i); });
    }
    lblLastAdded = editors::label(this, QStringLiteral("lblLastAdded"), "", 120, 6240, 6615);
    lblAction = editors::label(this, QStringLiteral("lblAction"), "", 120, 6540, 5055);
    cmdClose = editors::button(this, "cmdClose", "&Close", 5520, 6480, 1215, 375);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    setCancelButton(cmdClose);
    setFixedSize(platform::twips(6855), platform::twips(7020));
}

// Defined here, where RecordGridModel is a complete type, as the unique_ptr in rows needs to
// delete it.
frmPluLookup::~frmPluLookup() = default;

QString frmPluLookup::title(const char* start) const {
    // The same block choice as in the double click, so the title names the table or menu that is
    // written to. Menu 3 on register 01 gives "Add PLU's to Menu 3 [ECR 01]".
    const int block = lookupForMenus ? lookupMenuNumber : lookupCondoTable;
    return QString::fromLatin1(start) + number(block) + QStringLiteral(" [ECR ") + edited.regno +
           QStringLiteral("]");
}

void frmPluLookup::Form_Load() {
    FS_SUB("Form_Load");
    startup::setScreenPointer(ScreenPointer::Hourglass);
    editors::centreOnScreen(this);
    LastPluAdded.clear();
    // Set before any list is built, since SetPluRecordsource passes it on to the product query.
    NumPluCharacters = runstate::TlCt.pluCodeDigits;
    if (!lookupForMenus && !editing()) {
        setWindowTitle(title("Add PLU's to Condiment Table "));
        lblLastAdded->clear();
        lblAction->setText(QStringLiteral("Double Click on the grid to add the PLU"));
        // Used only in the messages of an add, so the branch that edits a condiment slot does not
        // set it.
        AddedItemType = QStringLiteral("PLU");
    } else if (!lookupForMenus) {
        setWindowTitle(title("Edit Condiment Table "));
        lblLastAdded->setText(QStringLiteral("Editing Condiment PLU ") + number(lookupCondoSeq) +
                              QStringLiteral(", currently linked to PLU ") +
                              linkutil::removeLeadingZeros(lookupCondoPlu));
        lblAction->setText(QStringLiteral("Double Click on the grid to link a new PLU"));
    } else if (!editing()) {
        setWindowTitle(title("Add PLU's to Menu "));
        lblLastAdded->clear();
        lblAction->setText(QStringLiteral("Double Click on the grid to add a new PLU or Menu"));
    } else {
        setWindowTitle(title("Edit PLU Menu "));
        lblLastAdded->setText(QStringLiteral("Editing Sequence ") + number(lookupMenuSeq) +
                              (lookupSlotIsMenu ? QStringLiteral(", currently linked to Menu ")
                                                : QStringLiteral(", currently linked to PLU ")) +
                              linkutil::removeLeadingZeros(lookupMenuPlu));
        lblAction->setText(QStringLiteral("Double Click on the grid to link a new PLU or Menu"));
    }
    for (QRadioButton* option : optAddPlus) {
        option->setVisible(true);
        // Condiment slots take PLUs only, so there the two options are visible but locked.
        option->setEnabled(lookupForMenus);
    }
    if (lookupForMenus) {
        optAddPlus[0]->setChecked(true);
        // optAddPlus_Click writes an add title, so the edit title set above is saved around the
        // call.
        const QString keep = windowTitle();
        optAddPlus_Click(0);
        if (editing()) setWindowTitle(keep); // the edit title stays until the user switches the list
    } else {
        for (QRadioButton* option : optAddPlus) {
            // A checked button in an auto-exclusive group cannot be unchecked, so the rule is
            // lifted for a moment to leave both options clear.
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
        SetPluRecordsource(QStringLiteral("Code14"));
    }
    if (rows->rowCount() > 0) {
        vsFgPluLookup->setEnabled(true);
        // Row 0 is the heading, so the first item is row 1.
        vsFgPluLookup->setRow(1);
        registers::SelectGridRow(vsFgPluLookup, false);
        startup::setScreenPointer(ScreenPointer::Default);
        return;
    }
    platform::prompter().msgBox(
        QStringLiteral("You cannot edit the Condiment Table without the current PLU's from the ") +
            QStringLiteral("ECR.  Exit the Edit Condiment Table form and get the PLU's and ") +
            QStringLiteral("Departments before trying to edit again."),
        platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Not Enough Data To Proceed"));
    vsFgPluLookup->setEnabled(false);
    startup::setScreenPointer(ScreenPointer::Default);
    // Queued, so the dialog is closed from the event loop once the load has returned.
    QMetaObject::invokeMethod(
        this, [this] { done(Rejected); }, Qt::QueuedConnection);
}

void frmPluLookup::requery(platform::dao::PagedSource source) {
    // Redraw stays off during the swap, because assigning rows destroys the old model before the
    // grid is given the new one.
    vsFgPluLookup->setRedraw(false);
    rows = std::make_unique<platform::RecordGridModel>(database::dbWorking, std::move(source));
    vsFgPluLookup->setRecordModel(rows.get());
    vsFgPluLookup->fitColumnsToContents();
    vsFgPluLookup->setRedraw(true);
}

void frmPluLookup::SetPluRecordsource(const QString& sorted_By) {
    // sorted_By goes no further than this line; the list depends only on the number of PLU digits.
    FS_SUB_ARGS("SetPluRecordsource", QStringLiteral("(sorted_By=") + sorted_By + QStringLiteral(")"));
    requery(pickerProducts(NumPluCharacters));
}

void frmPluLookup::SetMenuRecordsource(const QString& sorted_By) {
    FS_SUB_ARGS("SetMenuRecordsource", QStringLiteral("(sorted_By=") + sorted_By + QStringLiteral(")"));
    // Menus are listed for the edited register, whereas the product list takes no register.
    requery(pickerMenus(edited.formatted()));
}

void frmPluLookup::optAddPlus_Click(int Index) {
    FS_SUB_ARGS("optAddPlus_Click", QStringLiteral("(Index=%1)").arg(Index));
    if (Index == 0) {
        // AddPlus must change together with the list: the double click uses it to read column 0 as
        // a PLU code or as a menu number.
        AddPlus = true;
        SetPluRecordsource(QStringLiteral("Code14"));
        AddedItemType = QStringLiteral("PLU");
        setWindowTitle(title("Add PLU's to Menu "));
    } else {
        AddPlus = false;
        SetMenuRecordsource(QStringLiteral("MenuNumber"));
        AddedItemType = QStringLiteral("Menu");
        setWindowTitle(title("Add Menus to Menu "));
    }
    registers::SelectGridRow(vsFgPluLookup, false);
}

void frmPluLookup::vsFgPluLookup_DblClick() {
    FS_SUB("vsFgPluLookup_DblClick");
    const int row = vsFgPluLookup->Row();
    if (row <= 0) return; // only a data row's item is ever written
    const QString v = vsFgPluLookup->TextMatrix(row, 0);
    // lookupForMenus is tested first because AddPlus is set only by the options, which condiment
    // tables do not use.
    const bool link = lookupForMenus && !AddPlus;
    const QString code = link ? menuLinkCode(v) : pluSlotCode(v);
    // A menu link is stored in a coded form, so the readable form is kept apart for the messages
    // and LastPluAdded.
    const QString item = link ? shownSlotCode(code) : code;
    const QString reg = edited.formatted();
    SlotBlocks slotRows(database::dbWorking, lookupForMenus ? menuSlots() : condimentSlots());
    const int block = lookupForMenus ? lookupMenuNumber : lookupCondoTable;
    if (editing()) {
        const int seq = lookupForMenus ? lookupMenuSeq : lookupCondoSeq;
        const QString slot = QStringLiteral("The slot ") + number(seq);
        // Two answers are needed: written says that the disk took the change, replaced that the
        // slot was still there. Written without replaced means the slot has gone, which is
        // reported; after a refused write the user has already been told.
        bool replaced = false;
        const bool written =
            registers::savedOrTold(slot, [&] { replaced = slotRows.replaceSlot(reg, block, seq, code); });
        if (replaced) {
            LastPluAdded = item;
            if (!lookupForMenus) opener.refreshSlots();
        } else if (written) {
            editors::reportGone(slot, windowTitle());
        }
        // An edit ends after one pick whatever its outcome, so the state is reset and the dialog
        // closed on every path.
        registers::editState = registers::editBrowsing;
        done(Accepted);
        return;
    }
    // Stays empty when no free slot was found. A refused write is caught separately, so that it is
    // not mistaken for a full table.
    std::optional<int> placed;
    if (!registers::savedOrTold(AddedItemType + QStringLiteral(" ") + linkutil::removeLeadingZeros(item),
                                [&] { placed = slotRows.fillFirstEmpty(reg, block, code); }))
        return; // the picker stays open for another pick
    if (!placed) {
        full();
        return;
    }
    LastPluAdded = item;
    platform::prompter().beep();
    lblLastAdded->setText(QStringLiteral("Last ") + AddedItemType + QStringLiteral(" Added was ") +
                          linkutil::removeLeadingZeros(LastPluAdded));
    // Lets the condiment editor behind the picker show the new PLU before the next pick.
    if (!lookupForMenus) opener.refreshSlots();
    registers::SelectGridRow(vsFgPluLookup, false);
    // Outlives the picker: the condiment editor knows it as LastCondoPluAdded and selects that
    // slot after the picker closes.
    editors::condiments::lastPluPlaced = LastPluAdded;
}

void frmPluLookup::full() {
    platform::prompter().msgBox(
        lookupForMenus
            ? QStringLiteral("Sorry, the maximium number of Menus & PLU's for this Menu has been reached.")
            : QStringLiteral(
                  "Sorry, the maximium number of PLU's for this Condiment Table has been reached."),
        platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Entry Error"));
}

void frmPluLookup::cmdClose_Click() {
    FS_SUB("cmdClose_Click");
    // Rejected does not mean that nothing was added, since each add was written at its double
    // click; frmCondiments ignores the result.
    done(Rejected);
}

// A right click makes the data row under the pointer current and highlights it; elsewhere it changes
// nothing.
bool frmPluLookup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vsFgPluLookup->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex at = vsFgPluLookup->indexAt(mouse->position().toPoint());
            // Model rows count from 0 and grid rows from 1 below the heading, so model row 4
            // becomes grid row 5. Outside the data both shared values become 0.
            registers::gridCurrentRow = int16_t(at.isValid() ? at.row() + 1 : 0);
            registers::gridCurrentCol = int16_t(at.isValid() ? at.column() : 0);
            if (at.isValid()) {
                vsFgPluLookup->setRow(registers::gridCurrentRow);
                registers::SelectGridRow(vsFgPluLookup, false);
            }
            // The right press ends here and does not reach the grid; other buttons go on to normal
            // handling.
            return true;
        }
    }
    return platform::FormDialog::eventFilter(watched, event);
}
