/*
 * Shows the registers as table rows, lets the mouse and two buttons mark them, and hands the
 * marked ones to the caller. Form_Load lays out the form and fills the grid through populateGrid;
 * after that, setRowSelect is the one place where a mark changes, and it keeps the marks list, the
 * "Selected" cell and the bold type in step. Code that changes marks calls condEnableActionButton
 * afterwards, since setRowSelect does not. Mouse presses and releases arrive through an event
 * filter. The closing handlers leave bRegSelectOk and selectedRegisters for select() to read once
 * exec() returns.
 */
#include "registers/frmRegSelect.h"

#include "base/FailSafe.h"
#include "database/Session.h"
#include "linkutil/TlMiscNumbers.h"
#include "platform/grid/gui/FlexGrid.h"
#include "registers/RegSelect.h"
#include "registers/RegSelectList.h"
#include "registers/RowMarking.h"
#include "startup/QtStartupSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int columnCount = 5;
constexpr int selectedColumn = 4;
const QString yes = QStringLiteral("Yes");

// The buttons share one design top, 6720 twips; placeUnderGrid later moves them together. The
// parent widget owns the button.
QPushButton* formButton(QWidget* parent, const char* name, const QString& caption, int left, int width) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    platform::placeTwips(b, left, 6720, width, 375);
    return b;
}

} // namespace

frmRegSelect::frmRegSelect(QString caption, QString action, QWidget* parent)
    : platform::FormDialog(parent), title(std::move(caption)), verb(std::move(action)) {
    setObjectName(QStringLiteral("frmRegSelect"));
    // This is the design size; placeUnderGrid changes the height once the grid's real height is
    // known.
    setFixedSize(platform::twips(8325), platform::twips(7200));

    vsFgRegisters = new QTableWidget(0, columnCount, this);
    vsFgRegisters->setObjectName(QStringLiteral("vsFgRegisters"));
    vsFgRegisters->setHorizontalHeaderLabels({QStringLiteral("Register Number"), QStringLiteral("Type"),
                                              QStringLiteral("Register Name"), QStringLiteral("Modem Number"),
                                              QStringLiteral("Selected")});
    const int widths[columnCount] = {1500, 495, 3000, 1995, 495};
    for (int c = 0; c < columnCount; ++c)
        vsFgRegisters->setColumnWidth(c, platform::twips(widths[c]));
    vsFgRegisters->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    vsFgRegisters->verticalHeader()->hide();
    vsFgRegisters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsFgRegisters->setSelectionMode(QAbstractItemView::NoSelection);
    vsFgRegisters->setFocusPolicy(Qt::NoFocus); // rows are marked with the mouse and the two buttons only
    platform::fitRowsToFont(vsFgRegisters);
    // Mouse events over the rows go to the table's viewport, not to the table itself, so the
    // filter has to sit there.
    vsFgRegisters->viewport()->installEventFilter(this);

    lblInfoMessage = new QLabel(this);
    lblInfoMessage->setObjectName(QStringLiteral("lblInfoMessage"));
    platform::placeTwips(lblInfoMessage, 120, 6240, 8055, 375);
    lblInfoMessage->setAlignment(Qt::AlignCenter);
    QFont bold = lblInfoMessage->font();
    bold.setBold(true);
    lblInfoMessage->setFont(bold);
    lblInfoMessage->setForegroundRole(QPalette::Highlight);
    lblInfoMessage->hide();

    btnSelectAll = formButton(this, "btnSelectAll", QStringLiteral("Select All"), 120, 1575);
    btnUnselectAll = formButton(this, "btnUnselectAll", QStringLiteral("Unselect All"), 1800, 1575);
    btCancel = formButton(this, "btCancel", QStringLiteral("Cancel"), 5040, 1575);
    btCancel->setToolTip(QStringLiteral("Cancel the current operation and close the form"));
    btCommand = formButton(this, "btCommand", QString(), 6720, 1455);
    btCommand->setToolTip(QStringLiteral("Perform the selected operation"));
    btCommand->setFont(bold);
    // Stays disabled until condEnableActionButton finds a marked row.
    btCommand->setEnabled(false);
    setDefaultButton(btCancel);
    setCancelButton(btCancel);

    // Ties a button's click to a member function and runs it inside startup::runHandler, as
    // eventFilter does for the mouse handlers.
    const auto handle = [this](QPushButton* b, void (frmRegSelect::*slot)()) {
        connect(b, &QPushButton::clicked, this,
                [this, slot] { startup::runHandler([&] { (this->*slot)(); }); });
    };
    handle(btnSelectAll, &frmRegSelect::btnSelectAll_Click);
    handle(btnUnselectAll, &frmRegSelect::btnUnselectAll_Click);
    handle(btCancel, &frmRegSelect::btCancel_Click);
    handle(btCommand, &frmRegSelect::btCommand_Click);
}

// The form lives on the stack, so its list is copied into the result before it is destroyed.
// bRegSelectOk starts false, so a form that closes without the action button gives nothing.
registers::RegisterSelection frmRegSelect::select(const QString& title, const QString& verb) {
    frmRegSelect form(title, verb, QApplication::activeWindow());
    form.exec();
    if (!form.bRegSelectOk) return std::nullopt;
    return form.selectedRegisters;
}

void frmRegSelect::install() {
    registers::setRegSelectForm(&frmRegSelect::select);
}

// The mode flags are read here and in populateGrid, so they must be set before the form loads. The
// grid gets its geometry before placeUnderGrid measures it.
void frmRegSelect::Form_Load() {
    FS_SUB("Form_Load");
    setWindowTitle(title);
    btCommand->setText(verb);
    // Room for the heading and 24 register rows.
    const int rowHeight = vsFgRegisters->verticalHeader()->defaultSectionSize();
    const int headingHeight = vsFgRegisters->horizontalHeader()->sizeHint().height();
    // The frame is drawn inside the widget's height at top and bottom, so it is added twice;
    // without it the last of the 24 rows would be cut off.
    vsFgRegisters->setGeometry(platform::twips(120), platform::twips(120), platform::twips(8055),
                               headingHeight + rowHeight * 24 + 2 * vsFgRegisters->frameWidth());
    placeUnderGrid();
    // Column 3 shows each row's "fourth" value, whose meaning follows the conversion flag.
    vsFgRegisters->horizontalHeaderItem(3)->setText(
        registers::bKbdConversionSelect ? QStringLiteral("Keyboard State") : QStringLiteral("Modem Number"));
    populateGrid();
    btnSelectAll->show();
    btnUnselectAll->show();
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

// The grid's rows are as high as the platform's font: the label and the buttons keep their distance
// from the grid's foot, and the form ends as far under them as it does in its design.
void frmRegSelect::placeUnderGrid() {
    // bottom() is the last pixel inside the grid, hence the + 1. With the grid's bottom() at 407,
    // a gap of 5 pixels and the label at 416, the shift is 408 + 5 - 416 = -3, and everything
    // moves up by 3.
    const int shift = vsFgRegisters->geometry().bottom() + 1 + platform::twips(70) - lblInfoMessage->y();
    for (QWidget* w : {static_cast<QWidget*>(lblInfoMessage), static_cast<QWidget*>(btnSelectAll),
                       static_cast<QWidget*>(btnUnselectAll), static_cast<QWidget*>(btCancel),
                       static_cast<QWidget*>(btCommand)})
        w->move(w->x(), w->y() + shift);
    setFixedSize(width(), height() + shift);
}

void frmRegSelect::populateGrid() {
    FS_SUB("populateGrid");
    const QList<registers::RegSelectRow> rows =
        registers::regSelectRows(database::dbWorking, registers::bExporting, registers::bKbdConversionSelect,
                                 registers::kbdConversion);
    if (rows.isEmpty() && registers::bKbdConversionSelect) {
        lblInfoMessage->setText(registers::noConvertibleRegistersText());
        lblInfoMessage->show();
    }
    vsFgRegisters->setUpdatesEnabled(false);
    vsFgRegisters->setRowCount(int(rows.size()));
    // Sized before any setRowSelect call, which indexes this list directly.
    marks = QList<bool>(rows.size(), false);
    // Leading zeros are dropped on both sides of the comparison, so "000012" matches "12".
    const QString lastUsed = linkutil::removeLeadingZeros(registers::lastRegisterNumberUsed);
    // 0 can stand for "no match" because register rows count from 1. If several rows match, the
    // last one wins.
    int preselected = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const registers::RegSelectRow& row = rows[i];
        const QString cells[columnCount] = {row.regno, row.regtype, row.name, row.fourth, QString()};
        for (int c = 0; c < columnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            vsFgRegisters->setItem(i, c, item);
        }
        if (linkutil::removeLeadingZeros(row.regno) == lastUsed) preselected = i + 1;
    }
    vsFgRegisters->setUpdatesEnabled(true);
    // Going through setRowSelect applies the conversion check too, so a refused keyboard is not
    // preselected.
    if (preselected != 0) setRowSelect(preselected, selectMark);
    condEnableActionButton();
}

// Counts the heading as a row: three registers give 4, and loops with r < Rows() visit 1 to 3.
int frmRegSelect::Rows() const {
    return vsFgRegisters->rowCount() + 1;
}

// QList::value() gives false for an index outside the list, so the heading or a row of -1 counts
// as unmarked.
bool frmRegSelect::isMarked(int r) const {
    return marks.value(r - 1);
}

int frmRegSelect::markedCount() const {
    int count = 0;
    for (int r = 1; r < Rows(); ++r)
        if (isMarked(r)) ++count;
    return count;
}

// Rows outside 1 to Rows() - 1 are ignored, so callers may pass the heading or -1.
void frmRegSelect::setRowSelect(int r, int s) {
    if (r < 1 || r >= Rows()) return;
    vsFgRegisters->setCurrentCell(r - 1, 0, QItemSelectionModel::NoUpdate);
    // The toggle becomes a plain mark or unmark first, so the refusal check below also covers a
    // toggle that would mark.
    if (s == selectToggle) s = isMarked(r) ? selectUnmark : selectMark;
    if (s != selectMark && s != selectUnmark) return;
    // Only marking can be refused; the return comes before marks or cells change, so the row keeps
    // its state.
    if (s == selectMark && registers::bKbdConversionSelect &&
        registers::keyboardRefusedForConversion(vsFgRegisters->item(r - 1, 3)->text())) {
        lblInfoMessage->setText(registers::conversionRefusedText);
        lblInfoMessage->show();
        return;
    }
    const bool mark = s == selectMark;
    marks[r - 1] = mark;
    vsFgRegisters->item(r - 1, selectedColumn)->setText(mark ? yes : QString());
    for (int c = 0; c < columnCount; ++c) {
        QTableWidgetItem* item = vsFgRegisters->item(r - 1, c);
        QFont f = item->font();
        f.setBold(mark);
        item->setFont(f);
    }
    // A successful mark clears an earlier message; unmarking leaves it in place.
    if (mark) lblInfoMessage->hide();
}

// Passing 0 spares no row, since register rows start at 1.
void frmRegSelect::unselectAll(int notThisRow) {
    vsFgRegisters->setUpdatesEnabled(false);
    for (int r = 1; r < Rows(); ++r)
        if (r != notThisRow) setRowSelect(r, selectUnmark);
    vsFgRegisters->setUpdatesEnabled(true);
    condEnableActionButton();
}

// With no mark the button is disabled; one mark enables it under the plain title; from two on, the
// title gains its "s".
void frmRegSelect::condEnableActionButton() {
    const int count = markedCount();
    btCommand->setEnabled(count >= 1);
    setWindowTitle(count >= 2 ? title + QLatin1Char('s') : title);
}

// Gives the topmost marked register's number, or an empty string when no row is marked.
QString frmRegSelect::selectedRegister() const {
    for (int r = 1; r < Rows(); ++r)
        if (isMarked(r)) return vsFgRegisters->item(r - 1, 0)->text();
    return {};
}

int frmRegSelect::gridRowAt(int y) const {
    const int row = vsFgRegisters->rowAt(y);
    // Without the separate case, a miss would become 0, the heading's row.
    return row < 0 ? -1 : row + 1;
}

// Returning true keeps the table from handling the event itself, so marking rests wholly with this
// form.
bool frmRegSelect::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vsFgRegisters->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const int y = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            startup::runHandler([&] { vsFgRegisters_MouseDown(y, gridRowAt(y)); });
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const int y = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            startup::runHandler([&] { vsFgRegisters_MouseUp(gridRowAt(y)); });
            return true;
        }
        // Qt sends this in place of the second press of a double click. No press is recorded for
        // it, so the release that follows finds mouseDownY at -1 and does not count as a press on
        // the rows.
        if (event->type() == QEvent::MouseButtonDblClick) return true;
    }
    return platform::FormDialog::eventFilter(watched, event);
}

void frmRegSelect::vsFgRegisters_MouseDown(int y, int row) {
    mouseDownY = y;
    mouseDownRow = row;
}

// A press counts when it fell on a register row: on or below the top visible row, above the bottom of
// the last row (the heading is a widget of its own, so a press there never arrives here). A release where
// the grid has no row (-1: below the last row, or over the heading) ends the range before row 1, so a
// drag there marks the rows from the first to the press.
void frmRegSelect::vsFgRegisters_MouseUp(int row) {
    const int rows = vsFgRegisters->rowCount();
    const int lastBottom =
        rows == 0 ? 0 : vsFgRegisters->rowViewportPosition(rows - 1) + vsFgRegisters->rowHeight(rows - 1);
    // Both values are viewport coordinates, so scrolling is accounted for. With three unscrolled
    // rows of 20 pixels the bottom is 60: a press at 59 counts, one at 60 does not. An empty grid
    // gives 0, which no press passes.
    const bool pressOnRows = mouseDownY >= 0 && mouseDownY < lastBottom;
    vsFgRegisters->setUpdatesEnabled(false);
    registers::markOnRelease(mouseDownRow, row, pressOnRows, [this](int r, int s) { setRowSelect(r, s); });
    vsFgRegisters->setUpdatesEnabled(true);
    if (pressOnRows) condEnableActionButton();
    // Forgets the press, so a later release without one of its own is not taken as a click on a
    // row.
    mouseDownY = -1;
}

// Each row passes the check in setRowSelect, so during a keyboard conversion refused rows stay
// unmarked.
void frmRegSelect::btnSelectAll_Click() {
    FS_SUB("btnSelectAll_Click");
    vsFgRegisters->setUpdatesEnabled(false);
    for (int r = 1; r < Rows(); ++r)
        setRowSelect(r, selectMark);
    vsFgRegisters->setUpdatesEnabled(true);
    condEnableActionButton();
}

void frmRegSelect::btnUnselectAll_Click() {
    FS_SUB("btnUnselectAll_Click");
    unselectAll(0);
}

void frmRegSelect::btCommand_Click() {
    FS_SUB("btCommand_Click");
    bRegSelectOk = true;
    QList<registers::SelectedRegister> picked;
    for (int r = 1; r < Rows(); ++r)
        if (isMarked(r))
            picked.push_back({vsFgRegisters->item(r - 1, 0)->text(),
                              int16_t(vsFgRegisters->item(r - 1, 1)->text().toInt())});
    // With no mark, the confirmation is withdrawn and the list still holds one default entry, so
    // it is never empty after this handler.
    if (picked.isEmpty()) {
        bRegSelectOk = false;
        picked.push_back({});
    } else if (picked.size() == 1) {
        // Only a single choice is remembered for preselection the next time; several marks leave
        // the earlier number in place.
        registers::lastRegisterNumberUsed = picked.front().regno;
    }
    selectedRegisters = picked;
    Unload();
}

void frmRegSelect::btCancel_Click() {
    FS_SUB("btCancel_Click");
    bRegSelectOk = false;
    Unload();
}
