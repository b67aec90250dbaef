/*
 * Drives the form that copies one register's programming to others. Picking a source resets the
 * ticks and loads its targets; each tick or untick changes the allowed types in regTypes and
 * queries the grid again; marks live in the grid model until Copy gathers ticks and marks into a
 * request for runCopy. bResettingThings lets code clear the boxes without a query for each, and
 * running keeps the form open and locked while the run pumps events. Form_Load must have filled
 * regTypes before the first source is picked.
 */
#include "copydata/frmDuplicateData.h"

#include "base/FailSafe.h"
#include "copydata/CopyRun.h"
#include "copydata/QtTargetGrid.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/FormControls.h"
#include "link/LinkWait.h"
#include "registers/QtFormHelpers.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegSelect.h"
#include "registers/RowMarking.h"
#include "startup/QtStartupSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

using namespace copydata;
using registers::withObjectName;

namespace {

constexpr int gridRows = 10; // rows in view
constexpr int gridRowPixels = 18;

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
              int height = 255) {
    auto* l = withObjectName(new QLabel(text, parent), name);
    platform::placeTwips(l, left, top, width, height);
    return l;
}

QLabel* detailLabel(QWidget* parent, const QString& name, int left, int top, int width) {
    QLabel* l = label(parent, name, {}, left, top, width, 315);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                    int left, int top, int width) {
    auto* b = withObjectName(new QPushButton(caption, parent), name);
    platform::placeTwips(b, left, top, width, 375);
    b->setToolTip(tip);
    QFont bold = b->font();
    bold.setBold(true);
    b->setFont(bold);
    return b;
}

} // namespace

// The form's progress bar and status line as the copy operations drive them.
class frmDuplicateData::FormProgress : public CopyProgress {
public:
    FormProgress(QProgressBar* bar, QLabel* status) : bar(bar), status(status) {}
    void start(int rows, const QString& text) override {
        bar->setRange(0, rows);
        bar->setValue(0);
        bar->setVisible(true);
        status->setText(text);
    }
    void step(int rowsCopied) override {
        bar->setValue(rowsCopied);
        // Once a fatal error has asked the program's end, the pump unwinds the copy: its transaction
        // rolls back and the run takes no further step.
        comms::pumpEventsOnce();
    }
    void clearStatus() override { status->clear(); }
    void reset() override { bar->setValue(0); }

private:
    QProgressBar* bar;
    QLabel* status;
};

frmDuplicateData::frmDuplicateData(QWidget* parent) : platform::FormDialog(parent) {
    setObjectName(QStringLiteral("frmDuplicateData"));
    setWindowTitle(QStringLiteral("Copy Register Data"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(platform::twips(7500), platform::twips(7575));

    Frame1 = withObjectName(new QGroupBox(QStringLiteral("Source ECR"), this), QStringLiteral("Frame1"));
    platform::placeTwips(Frame1, 120, 60, 7260, 1155);
    label(Frame1, QStringLiteral("lblRegisterNumber(0)"), QStringLiteral("Register:"), 120, 360, 855);
    cbRegno = withObjectName(new QComboBox(Frame1), QStringLiteral("cbRegno"));
    platform::placeTwips(cbRegno, 1020, 300, 3615, 315);
    lblRegisterType = detailLabel(Frame1, QStringLiteral("lblRegisterType"), 4800, 300, 1215);
    lblRegisterType->setToolTip(QStringLiteral("The selected Register Type"));
    lblRegisterName = detailLabel(Frame1, QStringLiteral("lblRegisterName"), 1020, 720, 4950);

    fraThingsToCopy = withObjectName(new QGroupBox(QStringLiteral("Things to Copy"), this),
                                     QStringLiteral("fraThingsToCopy"));
    platform::placeTwips(fraThingsToCopy, 120, 1290, 7260, 1755);
    // The loops over 1 to thingCount use each box without a null check, so every thing needs a
    // place in one of these two lists. The bounds 5 and 4 in the loops below are the lengths of
    // the lists.
    const int leftColumn[] = {thingTouchScreen, thingFreeKeys, thingAutoKeys, thingCondiments, thingPluMenus};
    const int rightColumn[] = {thingTcpConfig, thingSrvParameters, thingFunctionText, thingLogo};
    const auto place = [this](int thing, int left, int slot) {
        auto* box = withObjectName(new QCheckBox(thingInfo(thing).caption, fraThingsToCopy),
                                   QStringLiteral("chkThingToCopy(%1)").arg(thing));
        // Boxes sit 270 twips apart: slot 4 starts at 300 + 1080 = 1380 and ends at 1635, inside
        // the frame's 1755.
        platform::placeTwips(box, left, 300 + 270 * slot, 2835, 255);
        chkThingToCopy[size_t(thing)] = box;
        connect(box, &QCheckBox::toggled, this,
                [this, thing] { startup::runHandler([this, thing] { chkThingToCopy_Click(thing); }); });
    };
    for (int i = 0; i < 5; ++i)
        place(leftColumn[i], 240, i);
    for (int i = 0; i < 4; ++i)
        place(rightColumn[i], 3720, i);

    Frame2 =
        withObjectName(new QGroupBox(QStringLiteral("Destination ECR(s)"), this), QStringLiteral("Frame2"));
    platform::placeTwips(Frame2, 120, 3120, 7260, 3660);
    vsFgTarget = withObjectName(new QTableView(Frame2), QStringLiteral("vsFgTarget"));
    // setModel takes no ownership, so the form is the model's parent and deletes it.
    grid = new TargetGridModel(this);
    vsFgTarget->setModel(grid);
    vsFgTarget->verticalHeader()->hide();
    vsFgTarget->verticalHeader()->setDefaultSectionSize(gridRowPixels);
    vsFgTarget->horizontalHeader()->setStretchLastSection(true);
    vsFgTarget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsFgTarget->setSelectionMode(QAbstractItemView::NoSelection);
    vsFgTarget->setFocusPolicy(Qt::NoFocus); // rows are marked with the mouse and the two buttons
    vsFgTarget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A table view gets its mouse events on the viewport, so that is where eventFilter must
    // listen.
    vsFgTarget->viewport()->installEventFilter(this);
    cmdSelectAll = button(Frame2, QStringLiteral("cmdSelectAll"), QStringLiteral("Select All"),
                          QStringLiteral("Select ALL the displayed ECR's."), 4920, 300, 2160);
    cmdSelectNone = button(Frame2, QStringLiteral("cmdSelectNone"), QStringLiteral("Select None"),
                           QStringLiteral("De-Select ALL the displayed ECR's."), 4920, 780, 2160);
    lblGridInfo =
        label(Frame2, QStringLiteral("lblGridInfo"),
              QStringLiteral("Select an ECR by clicking on its row in the grid."), 4920, 1260, 2160, 735);
    lblGridInfo->setAlignment(Qt::AlignCenter);
    lblGridInfo->setWordWrap(true);
    lblGridInfo->setForegroundRole(QPalette::Highlight);
    cmdCopy = button(Frame2, QStringLiteral("cmdCopy"), QStringLiteral("Cop&y"),
                     QStringLiteral("Copy the selected things from the Source ECR to the Target ECR(s)."),
                     4920, 2160, 2160);
    ProgressBar = withObjectName(new QProgressBar(Frame2), QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);

    lblOperation = label(this, QStringLiteral("lblOperation"), {}, 120, 6840, 5640, 555);
    lblOperation->setAlignment(Qt::AlignCenter);
    btClose = button(this, QStringLiteral("btClose"), QStringLiteral("&Close"),
                     QStringLiteral("Close the form"), 5925, 6900, 1455);
    // Close is the cancel button only: as the default button it closed the form on an Enter in the
    // source list or on a thing's box, and every tick and mark went with it.
    setDefaultButton(nullptr);
    setCancelButton(btClose);
    progress = std::make_unique<FormProgress>(ProgressBar, lblOperation);

    const auto handle = [this](QPushButton* b, void (frmDuplicateData::*slot)()) {
        connect(b, &QPushButton::clicked, this,
                [this, slot] { startup::runHandler([this, slot] { (this->*slot)(); }); });
    };
    handle(cmdSelectAll, &frmDuplicateData::cmdSelectAll_Click);
    handle(cmdSelectNone, &frmDuplicateData::cmdSelectNone_Click);
    handle(cmdCopy, &frmDuplicateData::cmdCopy_Click);
    handle(btClose, &frmDuplicateData::btClose_Click);
    // Index -1 means that no entry is current, as after the list is cleared; there is no register
    // to pick then.
    connect(cbRegno, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) startup::runHandler([this] { cbRegno_Click(); });
    });
}

// Defined where FormProgress is complete, since unique_ptr needs the full type to delete it.
frmDuplicateData::~frmDuplicateData() = default;

void frmDuplicateData::showModal() {
    frmDuplicateData form(QApplication::activeWindow());
    form.exec();
}

void frmDuplicateData::Form_Load() {
    FS_SUB("Form_Load");
    bFirstActivate = true;
    editors::centreOnScreen(this);
    chkThingToCopy[thingTcpConfig]->hide(); // the TCP/IP settings are not offered
    regTypes = RegTypeTable::load(database::dbWorking);
    // Ten rows in view under the heading.
    const int heading = vsFgTarget->horizontalHeader()->sizeHint().height();
    // Allows 10 * 18 = 180 pixels for the rows, plus the heading and the frame at top and bottom.
    const int height = heading + gridRows * gridRowPixels + 2 * vsFgTarget->frameWidth();
    vsFgTarget->setGeometry(platform::twips(120), platform::twips(300), platform::twips(4620), height);
    vsFgTarget->setColumnWidth(0, platform::twips(1800));
    vsFgTarget->setColumnWidth(1, platform::twips(1050));
    ProgressBar->setGeometry(platform::twips(120), vsFgTarget->geometry().bottom() + 8,
                             Frame2->width() - 2 * platform::twips(120), 14);
    showWarning();
    enableTargets(false);
}

void frmDuplicateData::Form_Activate() {
    FS_SUB("Form_Activate");
    if (bFirstActivate) {
        // Cleared before the list is filled, so an activation during the fill does not start a
        // second one. btClose_Click also reads the flag to know whether the list was ever filled.
        bFirstActivate = false;
        registers::GUIpopulate_cbRegno(*this, 195, true, false);
        editors::focusIfShown(cbRegno);
    }
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

void frmDuplicateData::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    Q_UNUSED(UnloadMode);
    // A run lets window events through; the form stays until the run is over.
    if (running) {
        Cancel = true;
        return;
    }
    UnTickGrid();
}

void frmDuplicateData::showWarning() {
    lblOperation->setText(copyWarningText());
    // WindowText is the role a label draws its text in. Red is for the standing warning, blue for
    // the messages of a run.
    QPalette p = lblOperation->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    lblOperation->setPalette(p);
}

void frmDuplicateData::enableTargets(bool enable) {
    for (QWidget* w : {static_cast<QWidget*>(cmdCopy), static_cast<QWidget*>(cmdSelectAll),
                       static_cast<QWidget*>(cmdSelectNone), static_cast<QWidget*>(vsFgTarget)})
        w->setEnabled(enable);
}

void frmDuplicateData::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    startup::setScreenPointer(startup::ScreenPointer::Default);
    // Until the pick is through, nothing of the last source's family can be copied to.
    enableTargets(false);
    sourceRegno.clear();
    shownTypes.clear();
    grid->setRows({});
    registers::LoadRegDetailsFrame(*this);
    try {
        pickSource();
    } catch (const base::RuntimeError&) {
        // A failed pick may already have filled the grid or enabled the targets, so they are
        // emptied and disabled again. The error goes no further.
        enableTargets(false);
        shownTypes.clear();
        grid->setRows({});
    }
}

void frmDuplicateData::pickSource() {
    // Both values go into locals first: if reading the type or regTypes.pickSource throws,
    // sourceRegno is still empty from cbRegno_Click and RefreshFlexGrid shows no targets.
    const QString picked = registers::GetRegisterNumber(*this);
    const int32_t type = registers::GetRegisterType(*this, true, picked).toInt();
    regTypes.pickSource(type);
    sourceRegno = picked;
    sourceRegtype = type;
    // AppendHeaderToLogFile writes nothing while this is false, unless its caller says to ignore
    // it.
    database::WantToCommsLog = true;
    bResettingThings = true; // the new source's exclusions are already clear
    for (int thing = 1; thing <= thingCount; ++thing)
        chkThingToCopy[size_t(thing)]->setChecked(false);
    bResettingThings = false;
    // The targets are still disabled at this point, so the refresh fills the grid but leaves it
    // disabled; enableTargets below turns it on.
    SetTargetEcrRecordsource(regTypes.allowedTypes());
    bool anyOffered = false;
    for (int thing = 1; thing <= thingCount; ++thing) {
        const bool offered = thingOffered(database::dbWorking, thing, sourceRegno, sourceRegtype);
        chkThingToCopy[size_t(thing)]->setEnabled(offered);
        // Form_Load hides the TCP/IP box, so that thing alone must not enable the targets: the
        // user could not tick it.
        anyOffered = anyOffered || (offered && thing != thingTcpConfig);
    }
    enableTargets(anyOffered);
    // enableTargets also enabled the grid; with no rows there is nothing to mark, so it goes off
    // again while the buttons stay as they are.
    if (grid->rowCount() == 0) vsFgTarget->setEnabled(false);
}

void frmDuplicateData::chkThingToCopy_Click(int Index) {
    FS_SUB("chkThingToCopy_Click");
    // During a reset only the type table is kept in step with the box. The caller queries once at
    // the end, where otherwise each cleared box would run a query of its own.
    if (bResettingThings) {
        regTypes.untick(Index);
        return;
    }
    if (chkThingToCopy[size_t(Index)]->isChecked())
        regTypes.tick(Index, sourceRegtype);
    else
        regTypes.untick(Index);
    SetTargetEcrRecordsource(regTypes.allowedTypes());
}

void frmDuplicateData::SetTargetEcrRecordsource(const QList<int32_t>& allowed_Type) {
    // Remembered so that cmdSelectNone_Click and a cancelled run can repeat the same query.
    shownTypes = allowed_Type;
    RefreshFlexGrid();
}

void frmDuplicateData::RefreshFlexGrid() {
    // Painting is held back so the view redraws once, after the rows and the enabled state have
    // both changed.
    vsFgTarget->setUpdatesEnabled(false);
    // The query replaces every row and its mark: a register marked by hand stays marked only if
    // its row comes back with ticked set.
    grid->setRows(sourceRegno.isEmpty() ? QList<TargetRow>{}
                                        : targetRows(database::dbWorking, sourceRegno, shownTypes));
    vsFgTarget->setEnabled(grid->rowCount() > 0 && cmdCopy->isEnabled());
    vsFgTarget->setUpdatesEnabled(true);
}

void frmDuplicateData::UnTickGrid() {
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setRowSelect(r, registers::selectUnmark);
}

void frmDuplicateData::cmdSelectAll_Click() {
    FS_SUB("cmdSelectAll_Click");
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setRowSelect(r, registers::selectMark);
}

void frmDuplicateData::cmdSelectNone_Click() {
    FS_SUB("cmdSelectNone_Click");
    UnTickGrid();
    RefreshFlexGrid();
}

void frmDuplicateData::setRunning(bool on) {
    running = on;
    // Disabling the two frames takes in the source list and the boxes. Frame2 is left out so that
    // the progress bar inside it stays enabled; the controls to lock in it are named one by one.
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(fraThingsToCopy),
                       static_cast<QWidget*>(vsFgTarget), static_cast<QWidget*>(cmdSelectAll),
                       static_cast<QWidget*>(cmdSelectNone), static_cast<QWidget*>(cmdCopy),
                       static_cast<QWidget*>(btClose)})
        w->setEnabled(!on);
}

void frmDuplicateData::cmdCopy_Click() {
    FS_SUB("cmdCopy_Click");
    // The run pumps events, so a second call could arrive before the first has ended.
    if (running) return;
    CopyRunRequest request;
    request.sourceRegno = sourceRegno;
    request.sourceRegtype = sourceRegtype;
    for (int thing = 1; thing <= thingCount; ++thing)
        request.ticked[size_t(thing)] = chkThingToCopy[size_t(thing)]->isChecked();
    request.targets = grid->markedRegisters();
    lblOperation->clear();
    QPalette p = lblOperation->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    lblOperation->setPalette(p);
    setRunning(true);
    // Unlocks the form on any way out, also when runCopy throws; without it the form would stay
    // disabled and Form_QueryUnload would refuse to close it.
    struct Ended {
        frmDuplicateData* form;
        ~Ended() { form->setRunning(false); }
    } ended{this};
    const CopyRunResult result = runCopy(request, regTypes, *progress);
    // Must come before the refreshes below: RefreshFlexGrid enables the grid only if cmdCopy is
    // enabled, and during a run it is not.
    setRunning(false);
    vsFgTarget->setEnabled(grid->rowCount() > 0);
    // A cancelled run drops the marks but keeps the ticks. NoTarget and SourceRefused keep both,
    // so the user can correct the choice and press Copy again.
    if (result.end == CopyRunEnd::Cancelled) {
        UnTickGrid();
        RefreshFlexGrid();
    }
    if (result.end == CopyRunEnd::Ran) {
        UnTickGrid();
        // The ticks are cleared as in pickSource, with one query after the last box. The source
        // stays picked, ready for another copy.
        bResettingThings = true;
        for (int thing = 1; thing <= thingCount; ++thing)
            chkThingToCopy[size_t(thing)]->setChecked(false);
        bResettingThings = false;
        SetTargetEcrRecordsource(regTypes.allowedTypes());
    }
    showWarning();
}

void frmDuplicateData::btClose_Click() {
    FS_SUB("btClose_Click");
    // Until the first activation has filled the list there is no pick to remember.
    if (!bFirstActivate) registers::lastRegisterNumberUsed = registers::GetRegisterNumber(*this);
    Unload();
}

int frmDuplicateData::gridRowAt(int y) const {
    // rowAt gives model rows, or -1 where there is none; 1 is added for the heading. On the first
    // target 0 becomes grid row 1, which setRowSelect maps back to 0.
    const int row = vsFgTarget->rowAt(y);
    return row < 0 ? -1 : row + 1;
}

bool frmDuplicateData::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vsFgTarget->viewport()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            const int y = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            if (type == QEvent::MouseButtonPress)
                startup::runHandler([&] { vsFgTarget_MouseDown(y, gridRowAt(y)); });
            else
                startup::runHandler([&] { vsFgTarget_MouseUp(gridRowAt(y)); });
            // The event stops here, so the table view does no press or release handling of its
            // own.
            return true;
        }
        // In a double click this event stands in for the second press and records nothing. The
        // second release then finds mouseDownY at -1, so it is reported as having no press on a
        // row.
        if (type == QEvent::MouseButtonDblClick) return true;
    }
    return platform::FormDialog::eventFilter(watched, event);
}

void frmDuplicateData::vsFgTarget_MouseDown(int y, int row) {
    // Nothing is marked yet: whether this is a click or a drag is known only at the release.
    mouseDownY = y;
    mouseDownRow = row;
}

// A release where the grid has no row (-1: below the last row, or over the heading) ends the range
// before row 1, so a drag there marks the rows from the first to the press.
void frmDuplicateData::vsFgTarget_MouseUp(int row) {
    const int rows = grid->rowCount();
    // Bottom edge of the last row, with scrolling taken in. For three rows of 18 pixels and no
    // scrolling it is 36 + 18 = 54: a press at 53 is on the rows, one at 54 is below them.
    const int lastBottom =
        rows == 0 ? 0 : vsFgTarget->rowViewportPosition(rows - 1) + vsFgTarget->rowHeight(rows - 1);
    registers::markOnRelease(mouseDownRow, row, mouseDownY >= 0 && mouseDownY < lastBottom,
                             [this](int r, int s) { grid->setRowSelect(r, s); });
    mouseDownY = -1;
}
