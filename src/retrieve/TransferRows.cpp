/*
 * Writes a transfer's rows to one table and turns database errors into link errors. A TransferRows
 * makes itself the active writer when built and hands back to the previous one when destroyed, so
 * record handlers reach it through the free functions without being passed it. Rows go in whole,
 * by name, or through one open row that is filled piece by piece and then written. Each failure
 * ends in databaseRefused, whose false the handlers turn into a stopped transfer.
 */
#include "retrieve/TransferRows.h"

#include "retrieve/HandlerDispatch.h"
#include "runstate/LinkFlags.h"

#include <QElapsedTimer>

namespace retrieve {

namespace {
// The innermost living TransferRows; null outside a transfer, when writing is refused.
TransferRows* current = nullptr;

QString bracketed(const QString& column) {
    return u'[' + column + u']'; // some columns are words of the SQL language ("Group")
}

QString insertSql(const QString& table, const QStringList& columns) {
    QStringList names, marks;
    for (const QString& c : columns) {
        names << bracketed(c);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// Every column is bound once in the order of the columns, the keys again at the end.
QString mergeSql(const QString& table, const QStringList& columns, const QStringList& keys) {
    QStringList sets, where;
    // A null value keeps what the column holds, as COALESCE(?, [Name]) then falls back to the
    // column itself.
    for (const QString& c : columns)
        sets << bracketed(c) + QStringLiteral(" = COALESCE(?, ") + bracketed(c) + u')';
    for (const QString& k : keys)
        where << bracketed(k) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE [%1] SET %2 WHERE %3")
        .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
}

bool refuseWithoutWriter() {
    return databaseRefused(platform::dao::errc::ObjectInvalid,
                           QStringLiteral("No rows open for this transfer."));
}
} // namespace

// Always returns false, so that a caller can record the error and fail in one statement.
bool databaseRefused(int32_t number, const QString& text) {
    dbWriteErrNumber = number;
    dbWriteErrText = text;
    runstate::lastLinkError = errDatabaseUpdateFailed;
    return false;
}

TransferRows::TransferRows(platform::dao::Database& database, const QString& tableName,
                           const QStringList& cols, const QStringList& keyColumns)
    : db(database), table(tableName), columns(cols), insert(db.Prepare(insertSql(table, cols))),
      previous(current) {
    // The keys must be among the columns, since their values are later picked from the row by
    // these positions.
    for (const QString& k : keyColumns)
        keyPositions << int(columns.indexOf(k));
    if (!keyColumns.isEmpty()) update = db.Prepare(mergeSql(table, cols, keyColumns));
    current = this;
}

TransferRows::~TransferRows() {
    // Relies on nested objects being destroyed in reverse order of their construction.
    current = previous;
}

TransferRows* TransferRows::active() {
    return current;
}

bool TransferRows::run(platform::dao::Statement& statement, const platform::dao::Params& values,
                       int* changed) {
    QElapsedTimer clock;
    clock.start();
    try {
        const int n = statement.execute(values);
        // Set on success only, like the time added below; a thrown error leaves both untouched.
        if (changed) *changed = n;
        handlingTime().insertNs += clock.nsecsElapsed();
        return true;
    } catch (const platform::dao::DaoError& e) {
        return databaseRefused(e.number(), e.description());
    }
}

bool TransferRows::add(const platform::dao::Params& values) {
    return run(insert, values);
}

bool TransferRows::mergeRow(const platform::dao::Params& values) {
    if (!update) return add(values);
    platform::dao::Params bound = values;
    // The WHERE marks come after the SET marks: a row of 5 values with one key binds 6, the last
    // repeating the key's value.
    for (int k : keyPositions)
        bound.append(values.value(k));
    int changed = 0;
    if (!run(*update, bound, &changed)) return false;
    // No row changed means that the key is not in the table yet, so the row is inserted.
    return changed > 0 || add(values);
}

bool TransferRows::addColumns(const QStringList& names, const platform::dao::Params& values) {
    try {
        // Prepared on each call because the names may differ from row to row; an error in
        // preparing is reported like one in executing.
        platform::dao::Statement statement = db.Prepare(insertSql(table, names));
        return run(statement, values);
    } catch (const platform::dao::DaoError& e) {
        return databaseRefused(e.number(), e.description());
    }
}

void TransferRows::openRow(int32_t item, const platform::dao::Params& values) {
    // Replaces a row that is still open, which is then dropped unwritten.
    open.emplace(item, values);
}

platform::dao::Params* TransferRows::openRowOf(int32_t item) {
    return open && open->first == item ? &open->second : nullptr;
}

bool TransferRows::writeOpenRow() {
    if (!open) return true;
    const platform::dao::Params values = std::move(open->second);
    // Closed before the write, so that a refused row does not stay open and get written again.
    open.reset();
    return update ? mergeRow(values) : add(values);
}

bool addTransferRow(const platform::dao::Params& values) {
    if (!current) return refuseWithoutWriter();
    return current->add(values);
}

bool addTransferRowOf(const QStringList& names, const platform::dao::Params& values) {
    if (!current) return refuseWithoutWriter();
    return current->addColumns(names, values);
}

bool openTransferRow(int32_t item, const platform::dao::Params& values) {
    if (!current) return refuseWithoutWriter();
    current->openRow(item, values);
    return true;
}

platform::dao::Params* openTransferRowOf(int32_t item) {
    // Null both without a writer and when another item's row is open; this sets no error, so the
    // caller may just skip.
    return current ? current->openRowOf(item) : nullptr;
}

bool writeOpenTransferRow() {
    if (!current) return refuseWithoutWriter();
    return current->writeOpenRow();
}

} // namespace retrieve
