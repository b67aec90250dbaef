/*
 * Translates between grid rows and the model's rows, one lower, and turns mouse and key input into
 * sorting, searching and handler calls. Methods that take a grid row subtract one before asking
 * the RecordGridModel, and rows that come back gain one. Until setRecordModel has given a model,
 * reads return empty or default values and writes do nothing. Row changes from setRow, the search
 * on typing or the user reach SelChange through one selection-model connection.
 */
#include "platform/grid/gui/FlexGrid.h"

#include "platform/gui/FormFit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace platform {

void fitRowsToFont(QTableView* grid) {
    const int height = grid->fontMetrics().height() + 4;
    grid->verticalHeader()->setMinimumSectionSize(height);
    grid->verticalHeader()->setDefaultSectionSize(height);
}

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent) {
    monotonic.start();
    fitRowsToFont(this);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextElideMode(Qt::ElideRight);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &FlexGrid::headingClicked);
    // A double-click on the heading goes to the header view, not to mouseDoubleClickEvent, so row
    // 0 is recorded here, before the handler can ask MouseRow.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int) {
        mouseRow = 0;
        if (DblClick) DblClick();
    });
}

void FlexGrid::setRecordModel(RecordGridModel* model) {
    records = model;
    setModel(model);
    // setModel gives the view a new selection model, so the connection has to come after it. A
    // current index that becomes invalid does not run SelChange.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (current.row() != previous.row() && current.isValid() && SelChange) SelChange();
            });
}

int FlexGrid::Rows() const {
    return records ? records->rowCount() + 1 : 1;
}

int FlexGrid::Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int FlexGrid::Col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

void FlexGrid::setRow(int row) {
    if (!records || row < 1 || row >= Rows()) return;
    // The current column is kept, because the search on typing works on Col().
    const QModelIndex target = records->index(row - 1, std::max(0, Col()));
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString FlexGrid::TextMatrix(int row, int col) const {
    if (!records) return {};
    if (row == 0) return records->headerData(col, Qt::Horizontal).toString();
    return records->text(row - 1, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (records && row >= 1) records->setText(row - 1, col, text);
}

void FlexGrid::AddItem(const QStringList& cells) {
    if (records) records->appendRow(cells);
}

void FlexGrid::ShowCell(int row, int col) {
    if (records && row >= 1 && row < Rows())
        scrollTo(records->index(row - 1, col), QAbstractItemView::EnsureVisible);
}

int FlexGrid::FindRow(const QString& text, int startRow, int col) const {
    if (!records) return -1;
    // startRow 0 and 1 both begin at model row 0; startRow 5 begins at model row 4, and a hit at
    // model row 6 comes back as 7.
    const int found = records->findEqual(col, text, std::max(0, startRow - 1));
    return found < 0 ? -1 : found + 1;
}

void FlexGrid::setRedraw(bool on) {
    setUpdatesEnabled(on);
    if (on) viewport()->update();
}

void FlexGrid::setHighLight(bool always) {
    highlighted = always;
    QPalette p = palette();
    const QPalette standard = style()->standardPalette();
    // When off, the row stays selected but is painted in the ordinary base and text colours.
    p.setColor(QPalette::Highlight, always ? standard.color(QPalette::Highlight) : p.color(QPalette::Base));
    p.setColor(QPalette::HighlightedText,
               always ? standard.color(QPalette::HighlightedText) : p.color(QPalette::Text));
    setPalette(p);
}

void FlexGrid::setColumnWidths(const QList<int>& pixels) {
    for (int c = 0; c < pixels.size(); ++c)
        setColumnWidth(c, std::max(pixels[c], headingWidth(horizontalHeader(), c)));
}

void FlexGrid::fitColumnsToContents() {
    if (!model()) return;
    horizontalHeader()->setResizeContentsPrecision(0); // the rows in view only: a long list stays paged
    for (int c = 0; c + 1 < model()->columnCount(); ++c)
        resizeColumnToContents(c);
}

qint64 FlexGrid::now() const {
    return clock ? clock() : monotonic.elapsed();
}

void FlexGrid::headingClicked(int col) {
    if (!records || !sortable) return;
    // Decided before the sort, which changes the order read here. A column sorted ascending turns
    // descending; one sorted descending, or another column, starts ascending.
    const bool reverse = records->sortColumn() == col && !records->sortDescending();
    if (BeforeSort) BeforeSort(col);
    records->sort(col, reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(col, reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (AfterSort) AfterSort(col);
}

void FlexGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitRowsToFont(this);
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint() &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typing || !records) {
        QTableView::keyPressEvent(event);
        return;
    }
    const qint64 t = now();
    // After a key at 1000 ms, one at 8999 extends the search; one at 9000 starts it anew.
    if (typed.isEmpty() || t - lastKey >= kSearchResetMs) typed.clear();
    typed += text;
    lastKey = t;
    // Starting at the current row, not after it, lets a longer prefix stay on the row the shorter
    // one found.
    const int from = std::max(0, Row() - 1);
    const int found = records->findPrefix(Col(), typed, from);
    // Without a match the current row stays, but the typed text is kept, so further keys extend it
    // until a pause clears it.
    if (found >= 0) {
        setRow(found + 1);
        ShowCell(found + 1, Col());
    }
    event->accept();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint().y());
    // The -1 for no row is passed on as it is: adding one would give 0, the heading.
    mouseRow = row < 0 ? -1 : row + 1;
    QTableView::mouseDoubleClickEvent(event);
    if (DblClick) DblClick();
}

} // namespace platform
