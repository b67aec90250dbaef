/*
 * Keeps the target registers with one mark each and serves them to a table view. setRows replaces
 * the whole list, while setRowSelect changes a single mark and tells the view, so later paints and
 * markedRegisters read the same flag. The view asks in model rows from 0; the marking calls count
 * grid rows from 1, and r - 1 turns one into the other.
 */
#include "copydata/QtTargetGrid.h"

#include "registers/RowMarking.h"

#include <QFont>

namespace copydata {

namespace {
const QString yes = QStringLiteral("Yes");
}

void TargetGridModel::setRows(const QList<TargetRow>& targets) {
    beginResetModel();
    rows.clear();
    // The mark starts from the query's ticked flag, so marks set by hand since the last call are
    // lost.
    for (const TargetRow& t : targets)
        rows.push_back({t, t.ticked});
    endResetModel();
}

int TargetGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(rows.size());
}

int TargetGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant TargetGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows.size() || index.column() >= 3) return {};
    const Row& row = rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0) return row.target.regno;
        if (index.column() == 1) return QString::number(row.target.regtype);
        return row.marked ? yes : QString();
    case Qt::FontRole: {
        QFont f;
        f.setBold(row.marked);
        return f;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant TargetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 3) return {};
    static const QStringList headings = {QStringLiteral("ECR"), QStringLiteral("Type"),
                                         QStringLiteral("Select")};
    return headings[section];
}

void TargetGridModel::setRowSelect(int r, int s) {
    // With three targets Rows() is 4, so r may be 1 to 3 and reaches rows 0 to 2.
    if (r < 1 || r >= Rows()) return;
    Row& row = rows[r - 1];
    if (s == registers::selectToggle) s = row.marked ? registers::selectUnmark : registers::selectMark;
    if (s != registers::selectMark && s != registers::selectUnmark) return;
    const bool mark = s == registers::selectMark;
    if (row.marked == mark) return;
    row.marked = mark;
    // The mark changes the Select text and the bold font of all three cells.
    emit dataChanged(index(r - 1, 0), index(r - 1, 2), {Qt::DisplayRole, Qt::FontRole});
}

bool TargetGridModel::isMarked(int r) const {
    return r >= 1 && r < Rows() && rows[r - 1].marked;
}

QStringList TargetGridModel::markedRegisters() const {
    QStringList marked;
    for (const Row& row : rows)
        if (row.marked) marked << row.target.regno;
    return marked;
}

} // namespace copydata
