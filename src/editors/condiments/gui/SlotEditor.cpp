/*
 * Provides the shared form for editing blocks of slots: a register list, a grid of blocks, a grid
 * of the current block's slots, and the buttons. A register change reaches the derived
 * cbRegno_Click, which reloads the blocks; each move in the block grid then goes through
 * reposition to reloadSlots. bSyncSuppressed holds that chain back while code moves the row
 * itself. bBlockGridActive records which grid the buttons serve, and together with editState it
 * decides their captions and targets. Derived classes supply the record sources and the add, edit
 * and delete work.
 */
#include "editors/condiments/gui/SlotEditor.h"

#include "base/FailSafe.h"
#include "database/Session.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/FormControls.h"
#include "editors/common/gui/RecordList.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "registers/EditState.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegSelect.h"
#include "startup/QtStartupSupport.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

using platform::placeTwips;
using startup::ScreenPointer;

namespace condiments {

namespace {

constexpr int kBlockRows = 16;
constexpr int kSlotRows = 22;

// A grid that shows `rows` rows: the heading row's height times the count, plus 50 twips.
void sizeGrid(platform::FlexGrid* grid, int rows) {
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    grid->setFixedHeight(rowHeight * rows + platform::twips(50));
}

} // namespace

// The controls are built here so that a derived constructor can already use the grids and buttons.
SlotEditor::SlotEditor(const SlotEditorTexts& texts, const SlotTable& table, QWidget* parent)
    : platform::FormDialog(parent), blocks(database::dbWorking, table), texts(texts) {
    buildControls();
}

SlotEditor::~SlotEditor() = default;

void SlotEditor::buildControls() {
    setObjectName(QString::fromLatin1(texts.formName));
    setWindowTitle(QString::fromLatin1(texts.caption));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    auto* ecr = editors::frame(this, QStringLiteral("fraCurrentECR"), "Current ECR", 120, 60, 4455, 855);
    editors::label(ecr, QStringLiteral("lblRegister"), "Register:", 120, 360, 735);
    cbRegno = editors::combo(ecr, QStringLiteral("cbRegno"), 900, 300, 1335, false);
    lblRegisterName = editors::label(ecr, QStringLiteral("lblRegisterName"), "", 2340, 360, 1335);
    lblRegisterType = editors::label(ecr, QStringLiteral("lblRegisterType"), "", 3720, 360, 615);
    editors::tip(lblRegisterType, "The selected Register Type");

    const auto grid = [this](QGroupBox* frame, const char* name, int rows) {
        auto* g = new platform::FlexGrid(frame);
        g->setObjectName(QString::fromLatin1(name));
        g->setSortable(false);
        g->move(platform::twips(120), platform::twips(300));
        sizeGrid(g, rows);
        frame->setFixedHeight(g->height() + platform::twips(420));
        // Both the grid and its viewport are watched because Qt delivers mouse presses to the
        // viewport, while keyboard focus belongs to the grid.
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
        return g;
    };
    blockFrame = new QGroupBox(QString::fromLatin1(texts.blockFrame), this);
    blockFrame->setObjectName(QString::fromLatin1(texts.blockFrameName));
    blockFrame->move(platform::twips(120), platform::twips(1020));
    blockFrame->setFixedWidth(platform::twips(4455));
    blockGrid = grid(blockFrame, texts.blockGrid, kBlockRows);
    blockGrid->setFixedWidth(platform::twips(4215));
    slotFrame = new QGroupBox(QString::fromLatin1(texts.slotFrame), this);
    slotFrame->setObjectName(QString::fromLatin1(texts.slotFrameName));
    slotFrame->move(platform::twips(4695), platform::twips(60));
    slotFrame->setFixedWidth(platform::twips(5655));
    slotGrid = grid(slotFrame, texts.slotGrid, kSlotRows);
    slotGrid->setFixedWidth(platform::twips(5415));

    const int buttonsTop =
        std::max(blockFrame->y() + blockFrame->height(), slotFrame->y() + slotFrame->height()) +
        platform::twips(120);
    const auto button = [this, buttonsTop](const char* name, const char* caption, int left) {
        // The button is created with top 0 and then moved, because buttonsTop is already in pixels
        // while the helper takes twips.
        auto* b = editors::button(this, name, caption, left, 0, 1455, 375);
        b->move(b->x(), buttonsTop); // below the taller of the two grid frames
        return b;
    };
    btAdd = button("btAdd", "&Add", 120);
    btEdit = button("btEdit", "&Edit", 1695);
    btDelete = button("btDelete", "&Delete", 3270);
    btClose = button("btClose", "&Close", 8895);
    lblInfo = new QLabel(QStringLiteral("DoubleClick in a grid to Add/Edit the data"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(platform::twips(4845), buttonsTop + platform::twips(60), platform::twips(3900),
                         platform::twips(255));
    // The width is the right edge of the slot frame, 4695 + 5655 = 10350 twips, plus the 120
    // margin used on the left.
    setFixedSize(platform::twips(10470), buttonsTop + platform::twips(375 + 180));

    // Connected after the controls are complete: the handlers reach virtual methods, which must
    // not run before the derived object exists.
    connect(btClose, &QPushButton::clicked, this, [this] { btClose_Click(); });
    connect(cbRegno, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) cbRegno_Click();
    });
    // Code that moves the row itself raises bSyncSuppressed and calls reposition once afterwards,
    // which avoids reading the slots twice.
    blockGrid->SelChange = [this] {
        if (!bSyncSuppressed) reposition();
    };
    blockGrid->DblClick = [this] { blockGridDblClick(); };
    slotGrid->DblClick = [this] { slotGridDblClick(); };
}

// loading() must come before the register list is filled, because a selection made while filling
// runs cbRegno_Click, which relies on the state set there. While bFormLoading is set,
// btClose_Click is ignored.
void SlotEditor::Form_Load() {
    FS_SUB("Form_Load");
    startup::setScreenPointer(ScreenPointer::Hourglass);
    bFormLoading = true;
    bSyncSuppressed = false;
    editors::centreOnScreen(this);
    setCancelButton(btClose);
    setDefaultButton(btEdit);
    bBlockGridActive = true;
    loading();
    registers::GUIpopulate_cbRegno(*this, registerFile(), false, false);
    editors::focusIfShown(cbRegno);
    startup::setScreenPointer(ScreenPointer::Default);
    bFormLoading = false;
}

// Focus alone is not enough, as a click in a grid that already has it sends no FocusIn. Without a
// current block the active grid stays as it was. The event is passed on, so the grid still handles
// the click.
bool SlotEditor::eventFilter(QObject* watched, QEvent* event) {
    const bool focusIn = event->type() == QEvent::FocusIn;
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((focusIn || press) && blockGrid->Row() > 0) {
        if (watched == blockGrid || watched == blockGrid->viewport()) HandleGridGotDuzuz(true);
        if (watched == slotGrid || watched == slotGrid->viewport()) HandleGridGotDuzuz(false);
    }
    return platform::FormDialog::eventFilter(watched, event);
}

// During an open add or edit only the active-grid flag changes and the buttons are left alone.
// Otherwise Edit is offered for blocks only, and Delete needs something to delete in the chosen
// grid.
void SlotEditor::HandleGridGotDuzuz(bool block_grid_clicked) {
    FS_SUB_ARGS("HandleGridGotDuzuz",
                block_grid_clicked ? QStringLiteral("(True)") : QStringLiteral("(False)"));
    bBlockGridActive = block_grid_clicked;
    if (registers::editState != registers::editBrowsing) return;
    if (block_grid_clicked)
        SetupCmdButtons(true, !bNoBlocks, !bNoBlocks, true);
    else
        SetupCmdButtons(true, false, slotsUsed(), true);
}

// The arguments are wishes: for a register type that buttonsDisabledFor names, Add, Edit and
// Delete are off and Close is on whatever was passed. The captions depend on the active grid and
// editState. With suffixes Menu and Link, an add begun on the menus keeps "Add Menu" even if the
// slot grid becomes active, while Delete already reads "Delete Link".
void SlotEditor::SetupCmdButtons(bool Add_state, bool Edit_state, bool Delete_state, bool Close_state) {
    FS_SUB("SetupCmdButtons");
    const QString suffix = QString::fromLatin1(bBlockGridActive ? texts.blockSuffix : texts.slotSuffix);
    if (bBlockGridActive) {
        btEdit->setToolTip(QString::fromLatin1(texts.blockEditTip));
        btAdd->setToolTip(QString::fromLatin1(texts.blockAddTip));
        btDelete->setToolTip(QString::fromLatin1(texts.blockDeleteTip));
        btEdit->setVisible(true);
    } else {
        btAdd->setToolTip(QString::fromLatin1(texts.slotAddTip));
        btDelete->setToolTip(QString::fromLatin1(texts.slotDeleteTip));
        if (texts.slotEditTip) btEdit->setToolTip(QString::fromLatin1(texts.slotEditTip));
        btEdit->setVisible(false);
    }
    if (buttonsDisabledFor(current.regtype)) {
        btAdd->setEnabled(false);
        btEdit->setEnabled(false);
        btDelete->setEnabled(false);
        btClose->setEnabled(true);
        setCancelButton(btClose);
    } else {
        btAdd->setEnabled(Add_state);
        btEdit->setEnabled(Edit_state);
        btDelete->setEnabled(Delete_state);
        btClose->setEnabled(Close_state);
        // Escape follows the Close button, so it cannot close the form while Close is disabled.
        setCancelButton(Close_state ? btClose : nullptr);
    }
    // An open add or edit keeps its button's caption, and so the grid it works on.
    const ButtonGrid active = bBlockGridActive ? ButtonGrid::Blocks : ButtonGrid::Slots;
    if (registers::editState != registers::editAdding) {
        btAdd->setText(QStringLiteral("&Add") + suffix);
        addGrid = active;
    }
    if (registers::editState != registers::editEditing) {
        btEdit->setText(QStringLiteral("&Edit") + suffix);
        editGrid = active;
    }
    btDelete->setText(QStringLiteral("&Delete") + suffix);
}

void SlotEditor::btClose_Click() {
    FS_SUB("btClose_Click");
    if (bFormLoading) return;
    registers::lastRegisterNumberUsed = current.formatted();
    startup::setScreenPointer(ScreenPointer::Default);
    accept();
}

QString SlotEditor::reg() const {
    return current.formatted();
}

// No model exists before the first reloadBlocks, so the pointer is tested before the row count.
bool SlotEditor::blocksHaveData() const {
    return blockModel && blockModel->rowCount() > 0;
}

// Returns 0 when no data row is current; row 0 is the heading.
int SlotEditor::currentBlock() const {
    const int row = blockGrid->Row();
    return row > 0 ? blockGrid->TextMatrix(row, 0).toInt() : 0;
}

// reg() and the register-type test read this stored copy, so a register change has to pass through
// here before either is used.
void SlotEditor::selectRegister() {
    current = registers::takeChosenRegister(*this);
}

// Puts the grid on its first block, if there is one, with SelChange suppressed, and then loads the
// slots once. The earlier flag value is restored, so a caller that had suppressed it keeps that
// state. Callers wanting another block select it afterwards.
void SlotEditor::reloadBlocks() {
    blockModel = std::make_unique<platform::RecordGridModel>(
        database::dbWorking, blockSource(registers::GetRegisterNumber(*this)));
    blockGrid->setRecordModel(blockModel.get());
    blockGrid->fitColumnsToContents();
    if (blockGrid->Rows() > 1) {
        const bool was = bSyncSuppressed;
        bSyncSuppressed = true;
        blockGrid->setRow(1);
        bSyncSuppressed = was;
    }
    reposition();
}

// With no blocks the grid gets the empty source, which clears slots left from the previous
// register.
void SlotEditor::reloadSlots() {
    const int block = currentBlock();
    slotModel = std::make_unique<platform::RecordGridModel>(
        database::dbWorking,
        blocksHaveData() ? slotSource(registers::GetRegisterNumber(*this), block) : noSlots());
    slotGrid->setRecordModel(slotModel.get());
    slotGrid->fitColumnsToContents();
}

// The block grid's current row moved or was read again: show that block's slots.
void SlotEditor::reposition() {
    FS_SUB("datReposition");
    if (blocksHaveData()) startup::setScreenPointer(ScreenPointer::Hourglass);
    reloadSlots();
    if (blocksHaveData()) {
        startup::setScreenPointer(ScreenPointer::Default);
        afterReposition();
    }
}

// Finds the block by its number in column 0 and does nothing when it is absent. With `suppressed`
// the row moves silently and the slots are loaded once by hand. Otherwise SelChange loads them,
// except when the row is already current: no change is signalled then, so reposition is called
// directly. After a reload on row 1, selecting the block in row 1 is such a case.
void SlotEditor::selectBlock(int number, bool suppressed, bool show) {
    const int row = blockGrid->FindRow(QString::number(number), 1, 0);
    if (row <= 0) return;
    if (suppressed) {
        bSyncSuppressed = true;
        blockGrid->setRow(row);
        bSyncSuppressed = false;
        reposition();
    } else {
        const int before = blockGrid->Row();
        blockGrid->setRow(row);
        if (before == row) reposition();
    }
    if (show) blockGrid->ShowCell(row, 0);
}

// The code is searched in column 1 from the first data row; when it is not there, the current
// selection stays.
void SlotEditor::selectSlot(const QString& code) {
    const int row = slotGrid->FindRow(code, 1, 1);
    if (row > 0) editors::showRow(slotGrid, row);
}

// Both grids are switched together, because a change of block also refills the slots. Each caller
// that turns drawing off has to turn it on again on every path.
void SlotEditor::redraw(bool on) {
    blockGrid->setRedraw(on);
    slotGrid->setRedraw(on);
}

} // namespace condiments
