/*
 * Serves database rows to Qt views as a read-only page cache with an in-memory layer of edits on
 * top. Rows below readRows come from the query, a page at a time on demand, and rows from readRows
 * up live in appended. A cell set on a read row goes into changed, which takes precedence over the
 * page whenever text is shown or searched. Searches therefore combine the query's answer with a
 * scan of that layer. Reordering rereads the data and throws the layer away.
 */
#include "platform/grid/RecordGridModel.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {
// Packs the row into the high 32 bits and the column into the low 32, so row 2, column 3 gives
// 0x200000003. overlaidMatch unpacks keys by the same layout, so the two must change together.
quint64 cellKey(int row, int column) {
    return (quint64(quint32(row)) << 32) | quint32(column);
}
} // namespace

RecordGridModel::RecordGridModel(platform::dao::Database db, platform::dao::PagedSource source,
                                 QObject* parent)
    : QAbstractTableModel(parent), query(std::move(db), std::move(source)) {
    load();
}

// Sets readRows in both modes, but without readWhole it only counts and leaves the cache empty for
// rowAt to fill. After construction it must run inside a model reset, as requery does, because the
// row count can change.
void RecordGridModel::load() {
    pages.clear();
    if (!query.source().readWhole) {
        readRows = query.count();
        return;
    }
    const QList<platform::dao::PagedQuery::Row> all = query.rows(0, std::numeric_limits<int>::max());
    ++reads;
    readRows = int(all.size());
    // Only the first kCachedPages pages are kept even after a whole read; rowAt fetches later ones
    // again. With a page size of 100 and 250 rows, the pages hold 100, 100 and 50 rows.
    for (int number = 0; number * kPageSize < readRows && number < kCachedPages; ++number)
        pages.push_back(Page{number, all.mid(number * kPageSize, kPageSize)});
}

int RecordGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : readRows + int(appended.size());
}

int RecordGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(query.source().columns.size());
}

void RecordGridModel::setAlignment(int column, Qt::Alignment alignment) {
    // Columns skipped over get an empty alignment, which data() treats as unset, leaving the
    // choice to the view.
    while (alignments.size() <= column)
        alignments << Qt::Alignment();
    alignments[column] = alignment;
}

QVariant RecordGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    if (role == Qt::DisplayRole) return shownText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() < alignments.size() && alignments[index.column()])
        return QVariant::fromValue(alignments[index.column()] | Qt::AlignVCenter);
    return {};
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return query.source().columns[section].heading;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void RecordGridModel::sort(int column, Qt::SortOrder order) {
    query.setOrder(column, order == Qt::DescendingOrder);
    requery();
}

void RecordGridModel::resetOrder() {
    query.setOrder(-1, false);
    requery();
}

// Edits and appended rows are dropped because both are addressed by row number, which means
// nothing once the order or count changes. The clearing sits between the reset signals so that
// views never use stale indexes.
void RecordGridModel::requery() {
    beginResetModel();
    appended.clear();
    changed.clear();
    load();
    endResetModel();
}

// Returns a pointer into a cached page. A later call may evict that page, so use the pointer
// before asking for another row.
const platform::dao::PagedQuery::Row* RecordGridModel::rowAt(int row) const {
    if (row < 0 || row >= readRows) return nullptr;
    const int number = row / kPageSize;
    auto it = std::find_if(pages.begin(), pages.end(), [&](const Page& p) { return p.number == number; });
    if (it == pages.end()) {
        ++reads;
        pages.push_front(Page{number, readPage(number)});
        while (int(pages.size()) > kCachedPages)
            pages.pop_back();
        it = pages.begin();
    } else if (it != pages.begin()) {
        // Moving the page to the front keeps the list ordered by last use, so pop_back above drops
        // the page unused for longest. The splice relinks the node without copying its rows.
        pages.splice(pages.begin(), pages, it);
        it = pages.begin();
    }
    const int offset = row - number * kPageSize;
    // The table may have lost rows since it was counted: such rows show empty until the next requery.
    return offset < it->rows.size() ? &it->rows[offset] : nullptr;
}

// A page next to one in the cache is read from that page's edge row, without skipping rows.
QList<platform::dao::PagedQuery::Row> RecordGridModel::readPage(int number) const {
    for (const Page& p : pages) {
        if (p.rows.isEmpty()) continue;
        // The previous page must be full: the last row of a short one is not the row just before
        // this page.
        if (p.number == number - 1 && p.rows.size() == kPageSize)
            return query.rowsAfter(p.rows.last(), kPageSize);
        if (p.number == number + 1) {
            const int size = std::min(kPageSize, readRows - number * kPageSize);
            return query.rowsBefore(p.rows.first(), size);
        }
    }
    return query.rows(number * kPageSize, kPageSize, readRows);
}

QString RecordGridModel::cellText(const QVariant& value) const {
    if (!value.isValid() || value.isNull()) return {};
    return value.toString();
}

QString RecordGridModel::shownText(int row, int column) const {
    if (row >= readRows) {
        const QStringList& cells = appended[row - readRows];
        return column < cells.size() ? cells[column] : QString();
    }
    // Looking in changed first also means an edited cell never causes a page read.
    const auto it = changed.constFind(cellKey(row, column));
    if (it != changed.constEnd()) return *it;
    const platform::dao::PagedQuery::Row* r = rowAt(row);
    return r && column < r->cells.size() ? cellText(r->cells[column]) : QString();
}

QString RecordGridModel::text(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return shownText(row, column);
}

void RecordGridModel::setText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    if (row >= readRows) {
        QStringList& cells = appended[row - readRows];
        // An appended row may hold fewer cells than there are columns, so it is padded up to the
        // one being set.
        while (cells.size() <= column)
            cells << QString();
        cells[column] = text;
    } else {
        changed.insert(cellKey(row, column), text);
    }
    emit dataChanged(index(row, column), index(row, column));
}

void RecordGridModel::appendRow(const QStringList& cells) {
    // The row number is taken before the append, since beginInsertRows must announce the new row
    // while the model still has its old count.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    appended << cells;
    endInsertRows();
}

// Finds the first match at or after from among edited cells and appended rows. It visits every
// edit and keeps the lowest row, so the container's iteration order doesn't matter. Edited rows
// are tried first because their numbers are always below those of appended rows.
int RecordGridModel::overlaidMatch(int column, int from,
                                   const std::function<bool(const QString&)>& matches) const {
    int best = -1;
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
        const int row = int(it.key() >> 32);
        if (int(it.key() & 0xffffffffu) == column && row >= from && matches(*it) && (best < 0 || row < best))
            best = row;
    }
    if (best >= 0) return best;
    // With readRows 100 and from 103 the scan starts at i = 3, and a hit there returns 103.
    // Missing cells are matched as empty text.
    for (int i = std::max(0, from - readRows); i < appended.size(); ++i)
        if (matches(column < appended[i].size() ? appended[i][column] : QString())) return readRows + i;
    return -1;
}

// The first row the query finds that still shows a matching cell; a row whose cell the editor changed
// is judged by what it shows.
int RecordGridModel::queryMatch(int column, int from, const std::function<int(int)>& find,
                                const std::function<bool(const QString&)>& matches) const {
    int start = std::max(0, from);
    while (start < readRows) {
        const int row = find(start);
        if (row < 0 || row >= readRows) return -1;
        const auto it = changed.constFind(cellKey(row, column));
        if (it == changed.constEnd() || matches(*it)) return row;
        // The query matched a value that an edit has since hidden, so the search resumes one row
        // further on. If it finds row 5 but that cell now shows other text, the next search starts
        // at 6.
        start = row + 1;
    }
    return -1;
}

int RecordGridModel::findEqual(int column, const QString& text, int from) const {
    if (column < 0 || column >= columnCount()) return -1;
    const auto matches = [&](const QString& shown) { return shown.compare(text, Qt::CaseInsensitive) == 0; };
    const int read = queryMatch(
        column, from, [&](int start) { return query.findEqual(column, text, start); }, matches);
    // The query knows nothing of edits, so a cell changed into a match is found only here. If the
    // query gives row 40 and the edits give row 12, the answer is 12.
    const int overlaid = overlaidMatch(column, from, matches);
    if (read < 0) return overlaid;
    return overlaid < 0 ? read : std::min(read, overlaid);
}

int RecordGridModel::findPrefix(int column, const QString& prefix, int from) const {
    if (column < 0 || column >= columnCount()) return -1;
    const auto matches = [&](const QString& shown) { return shown.startsWith(prefix, Qt::CaseInsensitive); };
    const int read = queryMatch(
        column, from, [&](int start) { return query.findPrefix(column, prefix, start); }, matches);
    const int overlaid = overlaidMatch(column, from, matches);
    if (read < 0) return overlaid;
    return overlaid < 0 ? read : std::min(read, overlaid);
}

} // namespace platform
