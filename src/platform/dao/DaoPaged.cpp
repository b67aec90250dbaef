/*
 * Builds and runs the SELECTs that show a long table as pages. They rest on one total order, the
 * sort expression followed by the unique key: read() runs it forwards or backwards, and
 * beforeCondition() states as SQL which rows precede a given one. Paging, finding a position and
 * searching combine these two. Parameters are positional, so values are appended in the order in
 * which their placeholders stand in the statement.
 */
#include "platform/dao/DaoPaged.h"

#include <algorithm>

namespace platform::dao {

namespace {

// Escapes what LIKE would read as a wildcard, then adds the open end: 50%_a becomes 50\%\_a%. The
// escape character itself is doubled, and findPrefix() names it in its ESCAPE clause.
QString likePattern(const QString& prefix) {
    QString escaped;
    for (const QChar c : prefix) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped + QLatin1Char('%');
}

} // namespace

PagedQuery::PagedQuery(Database database, PagedSource source)
    : db(std::move(database)), src(std::move(source)) {
    if (src.defaultOrder.isEmpty()) src.defaultOrder = src.key;
}

int PagedQuery::count() const {
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1%2").arg(src.table, whereWith({})), src.params)
        .toInt();
}

void PagedQuery::setOrder(int orderBy, bool reversed) {
    column = (orderBy >= 0 && orderBy < src.columns.size()) ? orderBy : -1;
    descending = reversed;
}

QString PagedQuery::sortExpression() const {
    if (column < 0) return src.defaultOrder;
    const PagedColumn& c = src.columns[column];
    return c.sortExpr.isEmpty() ? c.expr : c.sortExpr;
}

// SQLite puts Nulls first when ascending and last when descending, so the two orders are exact reverses.
QString PagedQuery::orderBy(bool reversed) const {
    // Reading a descending order backwards is ascending again; the key turns with the sort so that
    // ties reverse too.
    const QString dir = (descending != reversed) ? QStringLiteral(" DESC") : QString();
    const QString sort = sortExpression();
    if (sort == src.key) return sort + dir;
    return sort + dir + QStringLiteral(", ") + src.key + dir;
}

QString PagedQuery::whereWith(const QString& condition) const {
    QStringList parts;
    // The brackets keep an OR inside the caller's filter from taking in the condition joined with
    // AND.
    if (!src.where.isEmpty()) parts << QStringLiteral("(") + src.where + QStringLiteral(")");
    if (!condition.isEmpty()) parts << condition;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QList<PagedQuery::Row> PagedQuery::read(const QString& condition, Params params, bool reversed, int n,
                                        int offset) const {
    QStringList cells;
    for (const PagedColumn& c : src.columns)
        cells << c.expr;
    // The filter's placeholders have to be the first in the text, because its values are bound
    // first; column, sort and key expressions therefore must not contain any.
    const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4%5 ORDER BY %6 LIMIT ? OFFSET ?")
                            .arg(cells.join(QStringLiteral(", ")), sortExpression(), src.key, src.table,
                                 whereWith(condition), orderBy(reversed));
    params << n << offset;
    Recordset rs = db.Prepare(sql).query(params);
    const int shown = int(src.columns.size());
    QList<Row> out;
    out.reserve(rs.RecordCount());
    for (; !rs.eof(); rs.MoveNext()) {
        Row row;
        for (int c = 0; c < shown; ++c)
            row.cells << rs.value(c);
        row.sortValue = rs.value(shown);
        row.key = rs.value(shown + 1);
        out << row;
    }
    if (reversed) std::reverse(out.begin(), out.end());
    return out;
}

QList<PagedQuery::Row> PagedQuery::rows(int first, int n, int total) const {
    if (n <= 0 || first < 0) return {};
    // With total 100, first 70 and n 20, end is 90, and the backward read takes 20 rows after
    // skipping 10 instead of 70.
    if (total > 0 && first > total / 2) {
        // Skipping from the far end costs as much as sorting the skipped rows: come from the near end.
        const int end = std::min(first + n, total);
        return read({}, src.params, true, end - first, total - end);
    }
    return read({}, src.params, false, n, first);
}

QList<PagedQuery::Row> PagedQuery::rowsAfter(const Row& last, int n) const {
    Params params = src.params;
    const QString before = beforeCondition(last.sortValue, last.key, params);
    params << last.key;
    // A Null sort value can make the comparison Null, and NOT would leave it Null and lose the
    // row; COALESCE turns it into "not before". The given row is not before itself, so its key is
    // excluded separately.
    return read(QStringLiteral("NOT COALESCE(%1, 0) AND %2 <> ?").arg(before, src.key), params, false, n, 0);
}

QList<PagedQuery::Row> PagedQuery::rowsBefore(const Row& first, int n) const {
    Params params = src.params;
    const QString before = beforeCondition(first.sortValue, first.key, params);
    return read(before, params, true, n, 0);
}

QString PagedQuery::beforeCondition(const QVariant& sortValue, const QVariant& key, Params& params) const {
    const QString s = sortExpression();
    const QString& k = src.key;
    const bool sortIsKey = s == k;
    const bool nullSort = sortValue.isNull() || !sortValue.isValid();
    const QString less = descending ? QStringLiteral(">") : QStringLiteral("<");
    if (sortIsKey) {
        params << key;
        return QStringLiteral("%1 %2 ?").arg(k, less);
    }
    if (nullSort) {
        params << key;
        // Nulls come first ascending: only Nulls with a smaller key precede; descending, every value does.
        return descending ? QStringLiteral("(%1 IS NOT NULL OR %2 > ?)").arg(s, k)
                          : QStringLiteral("(%1 IS NULL AND %2 < ?)").arg(s, k);
    }
    // For sort value 5 and key 12 ascending this gives s IS NULL OR s < 5 OR (s = 5 AND k < 12),
    // which is why the sort value is bound twice. Descending leaves Nulls out, since they come
    // last.
    params << sortValue << sortValue << key;
    const QString valued = QStringLiteral("%1 %3 ? OR (%1 = ? AND %2 %3 ?)").arg(s, k, less);
    return descending ? QStringLiteral("(%1)").arg(valued)
                      : QStringLiteral("(%1 IS NULL OR %2)").arg(s, valued);
}

// The number of rows before a row is its position, counted from 0; a row that is not there gets
// the position it would take.
int PagedQuery::positionOf(const QVariant& sortValue, const QVariant& key) const {
    Params params = src.params;
    const QString before = beforeCondition(sortValue, key, params);
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1%2").arg(src.table, whereWith(before)), params)
        .toInt();
}

int PagedQuery::findFirst(const QString& condition, const QVariant& value, int from) const {
    Params params = src.params;
    params << value;
    QString where = QStringLiteral("(") + condition + QStringLiteral(")");
    // A later start is turned into a condition on the row standing there: rows not before it
    // qualify, that row included.
    if (from > 0) {
        const QList<Row> start = rows(from, 1);
        if (start.isEmpty()) return -1;
        where += QStringLiteral(" AND NOT COALESCE(") +
                 beforeCondition(start[0].sortValue, start[0].key, params) + QStringLiteral(", 0)");
    }
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3%4 ORDER BY %5 LIMIT 1")
                            .arg(sortExpression(), src.key, src.table, whereWith(where), orderBy());
    Recordset rs = db.Prepare(sql).query(params);
    if (rs.eof()) return -1;
    // The search saw only matching rows, so the position is counted again over the whole filtered
    // list.
    return positionOf(rs.value(0), rs.value(1));
}

int PagedQuery::findEqual(int col, const QVariant& value, int from) const {
    if (col < 0 || col >= src.columns.size()) return -1;
    return findFirst(QStringLiteral("%1 = ?").arg(src.columns[col].expr), value, from);
}

int PagedQuery::findPrefix(int col, const QString& prefix, int from) const {
    if (col < 0 || col >= src.columns.size()) return -1;
    return findFirst(QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(src.columns[col].expr), likePattern(prefix),
                     from);
}

} // namespace platform::dao
