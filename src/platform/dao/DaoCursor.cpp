/*
 * Streams a query's rows straight from a stepped SQLite statement instead of collecting them
 * first. OpenCursor translates, prepares and binds, next() steps, and value() reads from the row
 * the statement stands on. The end of the rows, a failed step and Close() all lead to finish(),
 * which gives back both statement and connection.
 */
#include "platform/dao/DaoInternal.h"

#include <sqlite3.h>

namespace platform::dao {

using namespace detail;

namespace detail {

CursorState::~CursorState() {
    finish();
}

void CursorState::finish() {
    // The statement goes before the connection: conn may be the last reference, and dropping it
    // could close the database under a live statement.
    if (st) sqlite3_finalize(st);
    st = nullptr;
    onRow = false;
    ended = true;
    conn.reset();
}

} // namespace detail

namespace {

// An ended cursor passes without a connection, so next() after the end or Close() answers false
// instead of raising.
CursorState& live(const std::shared_ptr<CursorState>& d) {
    if (!d || (!d->ended && (!d->conn || !d->conn->isOpen())))
        fail(errc::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    return *d;
}

} // namespace

Cursor Database::OpenCursor(const QString& sql, const Params& params) {
    auto c = conn();
    c->syncTransaction();
    const QString text = translateDml(sql, true);
    const QByteArray utf8 = text.toUtf8();
    auto state = std::make_shared<CursorState>();
    // A statement of its own, not the connection's cache: it stays stepped while other statements run.
    const int rc = sqlite3_prepare_v2(c->handle(), utf8.constData(), int(utf8.size()), &state->st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(state->st);
        state->st = nullptr;
        c->failStatement(rc, text);
    }
    if (!state->st) fail(errc::InvalidSql, QStringLiteral("Invalid SQL statement."));
    c->bind(state->st, params, text);
    state->conn = c;
    for (int i = 0; i < sqlite3_column_count(state->st); ++i)
        state->names << QString::fromUtf8(sqlite3_column_name(state->st, i));
    return Cursor(state);
}

bool Cursor::next() {
    auto& s = live(d);
    if (s.ended) return false;
    const int rc = sqlite3_step(s.st);
    if (rc == SQLITE_ROW) {
        s.onRow = true;
        return true;
    }
    // finish() drops s.conn, so this copy keeps the connection for failStatement().
    auto conn = s.conn;
    s.finish();
    if (rc != SQLITE_DONE) conn->failStatement(rc);
    return false;
}

QVariant Cursor::value(int index) const {
    const auto& s = live(d);
    if (index < 0 || index >= s.names.size())
        fail(errc::ItemNotFound, QStringLiteral("Item %1 not found in this collection.").arg(index));
    if (!s.onRow) noCurrentRecord();
    return columnValue(s.st, index);
}

int Cursor::fieldCount() const {
    return d ? int(d->names.size()) : 0;
}

QStringList Cursor::fieldNames() const {
    return d ? d->names : QStringList();
}

void Cursor::Close() {
    if (d) d->finish();
}

} // namespace platform::dao
