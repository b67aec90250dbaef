#pragma once

#include "platform/dao/DaoPaged.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <list>

// The table model behind the editors' grids: a paged read of a table, so a list of any length opens at
// once. It counts the rows when (re)queried and reads pages of rows only as the view asks for them,
// keeping a few pages (least recently used first out); a short list (PagedSource::readWhole) is read
// whole instead of counted. A sort re-queries in SQL. Rows and cells that an
// editor sets after a save (an appended row, a changed description) are shown over the read rows until
// the next requery, as a bound grid shows what the program wrote into it.
//
// Rows here count from 0 (model rows). The grid widget (platform/grid/gui/FlexGrid.h) maps them to the
// grid rows of the forms, where row 0 is the heading.
namespace platform {

class RecordGridModel : public QAbstractTableModel {
public:
    static constexpr int kPageSize = 64;
    static constexpr int kCachedPages = 8;

    RecordGridModel(platform::dao::Database db, platform::dao::PagedSource source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setAlignment(int column, Qt::Alignment alignment);

    // Reads the list afresh in the current order; forgets the cached pages and what the editor set.
    void requery();
    // Back to the list's own order (the default order of the source), then requery.
    void resetOrder();
    int sortColumn() const { return query.orderColumn(); }
    bool sortDescending() const { return query.orderDescending(); }

    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text); // shown until the next requery
    void appendRow(const QStringList& cells);               // shown until the next requery

    // The first row at or after `from` whose cell equals `text` / begins with `prefix` (no regard to
    // case); -1 when none. Rows the editor appended or changed are searched as they are shown.
    int findEqual(int column, const QString& text, int from = 0) const;
    int findPrefix(int column, const QString& prefix, int from = 0) const;

    int pagesRead() const { return reads; } // page reads since construction, for tests and benchmarks

private:
    struct Page {
        int number;
        QList<platform::dao::PagedQuery::Row> rows;
    };
    void load(); // the count, or the whole of a short list
    const platform::dao::PagedQuery::Row* rowAt(int row) const;
    QList<platform::dao::PagedQuery::Row> readPage(int number) const;
    QString cellText(const QVariant& value) const;
    QString shownText(int row, int column) const;
    int overlaidMatch(int column, int from, const std::function<bool(const QString&)>& matches) const;
    int queryMatch(int column, int from, const std::function<int(int)>& find,
                   const std::function<bool(const QString&)>& matches) const;

    platform::dao::PagedQuery query;
    int readRows = 0; // rows of the table at the last requery
    mutable std::list<Page> pages;
    mutable int reads = 0;
    QList<QStringList> appended;
    QHash<quint64, QString> changed; // (row << 32 | column) -> text
    QList<Qt::Alignment> alignments;
};

} // namespace platform
