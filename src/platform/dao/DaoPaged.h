#pragma once

#include "platform/dao/Dao.h"

#include <QList>
#include <QString>
#include <QVariant>

// A read of one table's rows in pages, for grids over lists too long to read whole.
//
// The caller describes the rows once (table, filter, columns, key); the read then answers how many rows
// there are, the rows of any stretch of positions in the current order, and where a row stands. Orders
// are by one column with the key as tie-breaker, ascending or the exact reverse. Column, sort and key
// expressions come only from the caller's own fixed description: typed values travel as bound
// parameters, never as SQL text.
namespace platform::dao {

struct PagedColumn {
    QString heading;
    QString expr; // what the column shows, e.g. "Code" or "CASE WHEN Modified <> 0 THEN 'Yes' ELSE '' END"
    QString sortExpr; // what a sort by this column orders by; empty: expr
};

struct PagedSource {
    QString table;              // the table read, e.g. "tblPluRetail"
    QString where;              // a filter with ? placeholders, or empty
    Params params;              // the values of the filter's placeholders
    QList<PagedColumn> columns; // the columns shown, in order
    QString key;                // a unique expression that breaks ties, e.g. "Code14" or "rowid"
    QString defaultOrder;       // what the unsorted list is ordered by; empty: the key
    // A list of a few dozen rows at most (a register's tables, a block's slots): a grid reads it whole
    // when it (re)queries, one read that gives both the rows and their count.
    bool readWhole = false;
};

class PagedQuery {
public:
    PagedQuery(Database db, PagedSource source);

    [[nodiscard]] int count() const; // the rows as the table holds them now

    // column -1 orders by the default order; otherwise by that column, then the key.
    void setOrder(int column, bool descending);
    int orderColumn() const { return column; }
    bool orderDescending() const { return descending; }

    struct Row {
        QVariantList cells; // one per column
        QVariant sortValue; // what the current order compares
        QVariant key;
    };
    // The rows at positions first .. first + n - 1 of the current order (fewer at the end). Given the
    // row count, a stretch in the second half is read from the end, in the reverse order.
    [[nodiscard]] QList<Row> rows(int first, int n, int total = -1) const;
    // The n rows that follow / precede a row already read: one filtered read, however far down it is.
    [[nodiscard]] QList<Row> rowsAfter(const Row& last, int n) const;
    [[nodiscard]] QList<Row> rowsBefore(const Row& first, int n) const;

    // Position (from 0) in the current order of the row with that sort value and key.
    [[nodiscard]] int positionOf(const QVariant& sortValue, const QVariant& key) const;
    // The first row at or after position `from` whose column equals `value` (the column's own
    // comparison), or whose column text begins with `prefix` without regard to case; -1 when none.
    [[nodiscard]] int findEqual(int column, const QVariant& value, int from) const;
    [[nodiscard]] int findPrefix(int column, const QString& prefix, int from) const;

    const PagedSource& source() const { return src; }

private:
    QString sortExpression() const;
    QString orderBy(bool reversed = false) const;
    QList<Row> read(const QString& condition, Params params, bool reversed, int n, int offset) const;
    QString whereWith(const QString& condition) const;
    // Rows that come before (sortValue, key) in the current order; its parameters follow `params`.
    QString beforeCondition(const QVariant& sortValue, const QVariant& key, Params& params) const;
    int findFirst(const QString& condition, const QVariant& value, int from) const;

    mutable Database db; // reading needs a non-const handle
    PagedSource src;
    int column = -1;
    bool descending = false;
};

} // namespace platform::dao
