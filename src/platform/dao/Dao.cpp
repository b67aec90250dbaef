/*
 * Offers a DAO-style object model of workspaces, databases, table definitions and recordsets on
 * top of SQLite. The shared state of a Workspace holds one connection for each file path and the
 * transaction level that spans them all; a Database reaches its connection through a handle, and a
 * Statement or Recordset keeps the connection itself. A Recordset copies its rows into memory when
 * it opens. Rows read from a single table also carry their row id, by which Update() and Delete()
 * write back.
 */
#include "platform/dao/DaoInternal.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <exception>

namespace platform::dao {

using namespace detail;

// ---- workspace --------------------------------------------------------------------------------

Workspace::Workspace() : d(std::make_shared<WorkspaceState>()) {}
// Wraps existing state instead of making new, so the Workspace that Database::workspace() returns
// has the same level and connections as the one that opened the database.
Workspace::Workspace(std::shared_ptr<WorkspaceState> state) : d(std::move(state)) {}

Workspace Workspace::login(const QString& workgroupFile, const QString& user, const QString& password) {
    // Tested before the account, so that a missing workgroup file is not reported as a wrong
    // password.
    if (!QFileInfo::exists(workgroupFile))
        fail(errc::WorkgroupMissing,
             QStringLiteral("Cannot start your application. The workgroup information file is missing or "
                            "opened exclusively by another user."));
    if (!Workgroup::verify(workgroupFile, user, password))
        fail(errc::BadAccount, QStringLiteral("Not a valid account name or password."));
    Workspace ws;
    ws.d->user = user;
    return ws;
}

Workspace Workspace::loginWithDefaults(const QString& workgroupFile) {
    return login(workgroupFile, platform::setting(QStringLiteral("Workgroup"), QStringLiteral("DefaultUser")),
                 platform::setting(QStringLiteral("Workgroup"), QStringLiteral("DefaultPassword")));
}

QString Workspace::userName() const {
    return d->user;
}

Database Workspace::OpenDatabase(const QString& path, bool exclusive, bool readOnly) {
    const QFileInfo fi(path);
    // The folder is tested first: a wrong folder gives InvalidPath, a missing file in an existing
    // folder gives FileNotFound. A path that names a folder counts as not found too.
    if (!fi.dir().exists()) fail(errc::InvalidPath, QStringLiteral("'%1' is not a valid path.").arg(path));
    if (!fi.exists() || !fi.isFile())
        fail(errc::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    return openIn(d, canonicalPath(path), exclusive, readOnly, false);
}

Database Workspace::CreateDatabase(const QString& path) {
    const QFileInfo fi(path);
    if (fi.exists()) fail(errc::DatabaseExists, QStringLiteral("Database already exists."));
    if (!fi.dir().exists()) fail(errc::InvalidPath, QStringLiteral("'%1' is not a valid path.").arg(path));
    {
        // The lock needs the file to exist before SQLite writes its first page.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            fail(errc::CannotOpen,
                 QStringLiteral("The database engine cannot open the file '%1'.").arg(path));
    }
    // The QFile was closed at the end of the block above, so the file exists, still empty, but is
    // no longer held when the connection opens it.
    return openIn(d, canonicalPath(path), false, false, true);
}

void Workspace::BeginTrans() {
    // Only the counter moves; no database is told here. CommitTrans() and Rollback() ask
    // membersOfLevel() which connections they must act on.
    ++d->level;
}

namespace {

void requireTransaction(const WorkspaceState& ws) {
    if (ws.level == 0)
        fail(errc::NoTransaction,
             QStringLiteral("You tried to commit or rollback a transaction without first "
                            "beginning a transaction."));
}

// The error of a step, kept so that the steps after it still run.
template <typename F> std::exception_ptr attempt(F&& step) {
    try {
        step();
    } catch (...) {
        return std::current_exception();
    }
    // An empty pointer means the step succeeded, so callers can test the result like a bool.
    return {};
}

// Why the level cannot commit: a database whose engine ended the transaction, or one that cannot
// write its changes out. The pages of every file are written before any commits, so that a full
// disk or a failing write shows while each of them can still be rolled back.
std::exception_ptr commitRefusal(const std::vector<Connection*>& members, int level) {
    for (Connection* c : members)
        if (c->transactionLost()) return attempt([c] { c->failTransactionEnded(); });
    // An inner level makes nothing final, since the outer transaction is still open. With a single
    // member no other file can have committed before it fails. So the early write matters only for
    // an outermost commit over two or more files.
    if (level > 1 || members.size() < 2) return {};
    for (Connection* c : members)
        if (std::exception_ptr failure = attempt([c] { c->flushChanges(); })) return failure;
    return {};
}

} // namespace

void Workspace::CommitTrans() {
    requireTransaction(*d);
    const int level = d->level;
    const std::vector<Connection*> members = d->membersOfLevel();
    std::exception_ptr failure = commitRefusal(members, level);
    // The first failure turns the rest of the loop into a rollback. If commitRefusal() objected,
    // no member is released and all are rolled back. If the second of three fails in
    // releaseLevel(), it and the third are rolled back, while the first has been released already.
    for (Connection* c : members) {
        if (!failure) failure = attempt([&] { c->releaseLevel(level); });
        // An error of this rollback is dropped on purpose: the caller should get the reason why
        // the commit failed.
        if (failure) (void)attempt([&] { c->rollBackLevel(level); });
    }
    // The level ends before the error is thrown on, so a caller must not answer a failed commit
    // with a Rollback() of its own: that would act on the next level out.
    d->endLevel(members);
    if (failure) std::rethrow_exception(failure);
}

void Workspace::Rollback() {
    requireTransaction(*d);
    const int level = d->level;
    const std::vector<Connection*> members = d->membersOfLevel();
    std::exception_ptr first;
    // Each member is rolled back even when an earlier one failed; the first error is kept and
    // thrown once the level has ended.
    for (Connection* c : members) {
        std::exception_ptr failure = attempt([&] { c->rollBackLevel(level); });
        if (!first) first = failure;
    }
    d->endLevel(members);
    if (first) std::rethrow_exception(first);
}

void Workspace::KeepConnections(bool keep) {
    d->keepConnections = keep;
    d->releaseIdle();
}

int Workspace::transactionLevel() const {
    return d->level;
}

void Workspace::Close() {
    // Closes the connections no matter how many Database objects still use them; those then fail
    // in Database::conn(). With the level back at 0, a CommitTrans() that comes later fails with
    // NoTransaction.
    for (auto& [path, conn] : d->connections)
        conn->close();
    d->connections.clear();
    d->level = 0;
}

// Reuses the open connection for this path or makes one, and gives each Database its own Handle on
// it. Sharing is refused as soon as either side is exclusive: a second open fails if it asks for
// exclusive use, and also if the first one has it. readOnly and create count only when a new
// connection is made.
Database Workspace::openIn(const std::shared_ptr<WorkspaceState>& ws, const QString& path, bool exclusive,
                           bool readOnly, bool create) {
    std::shared_ptr<Connection> conn;
    auto it = ws->connections.find(path);
    // An entry whose connection has been closed is passed over here and replaced below.
    if (it != ws->connections.end() && it->second->isOpen()) {
        conn = it->second;
        if (conn->handles > 0 && (exclusive || conn->exclusive))
            fail(errc::ExclusivelyOpened,
                 QStringLiteral(
                     "You attempted to open a database that is already opened exclusively by another "
                     "user, or is open elsewhere while exclusive use was asked for ('%1'). "
                     "Try again when the database is available.")
                     .arg(QFileInfo(path).fileName()));
        if (conn->handles == 0 && conn->exclusive != exclusive) {
            // A connection kept for a pending transaction changes its mode.
            FileLocks::instance().change(path, exclusive);
            // Set after the lock has changed, so that an exception from change() leaves the flag
            // telling the old mode.
            conn->exclusive = exclusive;
        }
    } else {
        conn = std::make_shared<Connection>(ws.get(), path, exclusive, readOnly, create);
        ws->connections[path] = conn;
    }
    ++conn->handles;
    auto h = std::make_shared<Handle>();
    h->ws = ws;
    h->conn = conn;
    return Database(h);
}

// ---- transaction ------------------------------------------------------------------------------

Transaction::Transaction(Workspace workspace) : ws(std::move(workspace)) {
    ws.BeginTrans();
}

// Runs the rollback when the scope is left without commit(), by an early return or an exception.
// The error is swallowed because an exception leaving a destructor would terminate the program.
Transaction::~Transaction() {
    if (done) return;
    try {
        ws.Rollback();
    } catch (...) {
        // the rollback ended the level all the same
    }
}

void Transaction::commit() {
    // Set before the commit, because CommitTrans() ends the level even when it fails. With levels
    // 1 and 2 open and the commit of 2 failing, a rollback from the destructor would undo level 1,
    // which belongs to the caller.
    done = true;
    ws.CommitTrans();
}

// Returns the error of a failed commit instead of throwing it; nullopt means it went through.
// Exceptions other than DaoError still pass to the caller.
std::optional<DaoError> Transaction::tryCommit() {
    try {
        commit();
    } catch (const DaoError& e) {
        return e;
    }
    return std::nullopt;
}

// ---- database ---------------------------------------------------------------------------------

namespace {

// Alias of the row id that OpenRecordset() selects as the first column of an editable recordset.
// readRows() leaves it out of the field names, so callers do not meet it as a field.
const QString kRowId = QStringLiteral("__rowid__");

// Tells a bare table or view name from an SQL statement. "[Sales Lines];" gives Sales Lines and
// "Items" gives Items, while "SELECT * FROM Items" does not match, since a name with spaces needs
// brackets. On false, name is left untouched.
bool isPlainName(const QString& s, QString& name) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*(?:\[([^\]]+)\]|([A-Za-z_$][\w$]*))\s*;?\s*$)"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return false;
    // The bracket group needs at least one character, so an empty first capture means that the
    // second one matched.
    name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    return true;
}

bool isView(Connection& conn, const QString& name) {
    sqlite3_stmt* st = conn.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='view' AND name=? "
                                                   "COLLATE NOCASE"));
    conn.bind(st, {name}, QString());
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    // A SELECT that has stepped to a row keeps its read of the database open until it is reset.
    sqlite3_reset(st);
    return found;
}

bool isTable(Connection& conn, const QString& name) {
    sqlite3_stmt* st =
        conn.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? "
                                    "COLLATE NOCASE"));
    conn.bind(st, {name}, QString());
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    return found;
}

// Copies the whole result, so that no statement stays open while the caller moves about. A
// non-empty table makes the recordset editable, and column 0 of the query must then be the row id.
// It is moved to the end of each row and kept out of the names: the result row 7, A1, 2.50 is
// stored as A1, 2.50, 7 under the names Code, Price. Field indexes therefore match the names, and
// last() of a row is its id.
Recordset readRows(const std::shared_ptr<Connection>& conn, const QString& sql, const Params& params,
                   const QString& table) {
    conn->syncTransaction();
    sqlite3_stmt* st = conn->prepare(sql);
    conn->bind(st, params, sql);
    auto state = std::make_shared<RecordsetState>();
    state->conn = conn;
    state->table = table;
    const int cols = sqlite3_column_count(st);
    const int first = table.isEmpty() ? 0 : 1; // column 0 is the row id of an editable recordset
    for (int c = first; c < cols; ++c)
        state->names << QString::fromUtf8(sqlite3_column_name(st, c));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVector<QVariant> row;
        row.reserve(cols);
        for (int c = first; c < cols; ++c)
            row << columnValue(st, c);
        if (first) row << columnValue(st, 0);
        state->rows << row;
    }
    // SQLITE_DONE is the only regular end of the loop; with any other code the rows gathered so
    // far are incomplete. The reset comes first, so the statement is not left in the middle of its
    // read.
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st);
        conn->failStatement(rc);
    }
    sqlite3_reset(st);
    return Recordset(state);
}

} // namespace

// The one check for methods that need the file: a Database without a handle, one that was closed,
// and one whose connection is gone all give the same ObjectInvalid error.
std::shared_ptr<Connection> Database::conn() const {
    if (!h || !h->open || !h->conn || !h->conn->isOpen())
        fail(errc::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    return h->conn;
}

bool Database::isOpen() const {
    return h && h->open && h->conn && h->conn->isOpen();
}
QString Database::Name() const {
    return conn()->path;
}
bool Database::isExclusive() const {
    return conn()->exclusive;
}
bool Database::isReadOnly() const {
    // Asks SQLite instead of recalling how the file was opened, so a write-protected file that
    // could be opened only for reading counts as well.
    return sqlite3_db_readonly(conn()->handle(), "main") == 1;
}
Workspace Database::workspace() const {
    // Called for its check alone: a closed database fails here and does not hand out its
    // workspace.
    conn();
    return Workspace(h->ws);
}

void Database::Close() {
    if (h) h->close();
}

int Database::Execute(const QString& sql, const Params& params, bool failOnError) {
    auto c = conn();
    // Schema statements take a path of their own, which does not use params and returns 0. Other
    // SQL is translated first and gives back the result of run().
    if (isDdl(sql)) {
        c->syncTransaction();
        executeDdl(*c, sql);
        return 0;
    }
    return c->run(translateDml(sql, failOnError), params);
}

// Decides whether the recordset can be edited. The name of a table, or a query in which
// singleTableOf() finds one real table, is read together with its row ids and can be written back.
// The name of a view and all other queries are read without a table name, which makes Edit(),
// AddNew() and Delete() fail with ReadOnly.
Recordset Database::OpenRecordset(const QString& sqlOrTable, const Params& params) {
    auto c = conn();
    c->syncTransaction();
    QString name;
    if (isPlainName(sqlOrTable, name)) {
        if (isView(*c, name))
            return readRows(c, QStringLiteral("SELECT * FROM ") + quoteIdent(name), params, {});
        const QString table = resolveTable(*c, name);
        return readRows(c, QStringLiteral("SELECT rowid AS %1, * FROM %2").arg(kRowId, quoteIdent(table)),
                        params, table);
    }
    QString sql = translateDml(sqlOrTable, true);
    const QString single = singleTableOf(sql);
    if (!single.isEmpty() && isTable(*c, single)) {
        const QString table = resolveTable(*c, single);
        static const QRegularExpression select(QStringLiteral(R"(^\s*SELECT\s+)"),
                                               QRegularExpression::CaseInsensitiveOption);
        // Puts the row id in front of the caller's columns: "SELECT Code FROM Items" becomes
        // SELECT Items.rowid AS __rowid__, Code FROM Items, with the table name quoted. The
        // pattern is tied to the start of the text, so the SELECT of a subquery stays as it is.
        sql.replace(select, QStringLiteral("SELECT %1.rowid AS %2, ").arg(quoteIdent(table), kRowId));
        return readRows(c, sql, params, table);
    }
    return readRows(c, sql, params, {});
}

Statement Database::Prepare(const QString& sql) {
    Statement s;
    s.conn = conn();
    s.sql = translateDml(sql, true);
    s.conn->prepare(s.sql); // reports a bad statement now
    return s;
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    auto c = conn();
    c->syncTransaction();
    const QString text = translateDml(sql, true);
    sqlite3_stmt* st = c->prepare(text);
    c->bind(st, params, text);
    const int rc = sqlite3_step(st);
    QVariant v;
    // The value is taken before the reset, after which SQLite no longer keeps the column's data. A
    // query without rows leaves v invalid; rows after the first are not read.
    if (rc == SQLITE_ROW) v = columnValue(st, 0);
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) c->failStatement(rc);
    return v;
}

// SQLite keeps this number for each connection, and Database objects of one workspace on the same
// file share theirs. An insert through another of them changes it too, so read it right after the
// insert. It is 0 before the first one.
qint64 Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(conn()->handle());
}

QList<TableDef> Database::TableDefs() const {
    auto c = conn();
    c->syncTransaction();
    QList<TableDef> out;
    // In LIKE a bare underscore matches any character, so it is escaped: sqlite_sequence is left
    // out, but a user's table named sqliteXdata stays in. The MSys tables are listed as well;
    // TableDef::isSystem() tells them apart.
    const QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                       "'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE");
    sqlite3_stmt* st = c->prepare(sql);
    while (sqlite3_step(st) == SQLITE_ROW)
        out << TableDef(*this, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_reset(st);
    return out;
}

TableDef Database::tableDef(const QString& name) const {
    auto c = conn();
    c->syncTransaction();
    if (!isTable(*c, name))
        fail(errc::ItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
    return TableDef(*this, resolveTable(*c, name));
}

bool Database::tableExists(const QString& name) const {
    auto c = conn();
    c->syncTransaction();
    return isTable(*c, name);
}

void Database::CreateTable(const QString& name, const QList<FieldSpec>& fields) {
    auto c = conn();
    c->syncTransaction();
    QList<bool> autoInc;
    // One entry for each field, so that autoInc and fields have the same length.
    for (int i = 0; i < fields.size(); ++i)
        autoInc << false;
    createTable(*c, name, fields, autoInc, {}, {});
}

void Database::DropTable(const QString& name) {
    auto c = conn();
    c->syncTransaction();
    dropTable(*c, resolveTable(*c, name));
}

QList<RelationInfo> Database::Relations() const {
    auto c = conn();
    c->syncTransaction();
    QList<RelationInfo> out;
    // Without the metadata table the database has no recorded relations, which is an empty list
    // and not an error.
    if (!metadataExists(*c, QStringLiteral("MSysRelationships"))) return out;
    sqlite3_stmt* st = c->prepare(QStringLiteral("SELECT RelationName, TableName, ForeignTableName, "
                                                 "FieldName, ForeignFieldName FROM MSysRelationships "
                                                 "ORDER BY RelationName COLLATE NOCASE, Ordinal"));
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int col) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
        };
        // A new relation starts where the name changes, which works only because the query sorts
        // by name and then by Ordinal. Rows R1, R1, R2 give two relations, the first with two
        // fields in their order.
        if (out.isEmpty() || out.last().name != text(0)) out << RelationInfo{text(0), text(1), text(2), {}};
        out.last().fields << RelationField{text(3), text(4)};
    }
    sqlite3_reset(st);
    return out;
}

void Database::CreateRelation(const RelationInfo& relation) {
    auto c = conn();
    c->syncTransaction();
    createRelation(*c, relation);
}

void Database::DeleteRelation(const QString& name) {
    auto c = conn();
    c->syncTransaction();
    deleteRelation(*c, name);
}

QList<QueryDefInfo> Database::QueryDefs() const {
    auto c = conn();
    c->syncTransaction();
    QList<QueryDefInfo> out;
    if (!metadataExists(*c, QStringLiteral("MSysQueries"))) return out;
    sqlite3_stmt* st =
        c->prepare(QStringLiteral("SELECT QueryName, SqlText FROM MSysQueries ORDER BY QueryName "
                                  "COLLATE NOCASE"));
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QueryDefInfo{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))};
    sqlite3_reset(st);
    return out;
}

void Database::CreateQueryDef(const QString& name, const QString& sql) {
    auto c = conn();
    c->syncTransaction();
    // SQLite keeps tables and views in one namespace, so a query may take the name of neither.
    if (isTable(*c, name) || isView(*c, name))
        fail(errc::ObjectExists, QStringLiteral("Object '%1' already exists.").arg(name));
    ensureMetadata(*c);
    QString body = translateDml(sql, true).trimmed();
    while (body.endsWith(QLatin1Char(';')))
        body.chop(1);
    // The view and its MSysQueries row belong together, hence the single block.
    c->atomically(QStringLiteral("daoquery"), [&] {
        c->runPlain(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteIdent(name), body));
        // Records the caller's own text, while the view holds the translated one. QueryDefs()
        // therefore gives back the SQL as it was written.
        c->run(QStringLiteral("INSERT INTO MSysQueries (QueryName, SqlText) VALUES (?, ?)"), {name, sql});
    });
}

void Database::DeleteQueryDef(const QString& name) {
    auto c = conn();
    c->syncTransaction();
    if (!isView(*c, name))
        fail(errc::ItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
    c->runPlain(QStringLiteral("DROP VIEW %1").arg(quoteIdent(name)));
    c->run(QStringLiteral("DELETE FROM MSysQueries WHERE QueryName = ? COLLATE NOCASE"), {name});
}

// ---- statement --------------------------------------------------------------------------------

int Statement::execute(const Params& params) {
    return execute(std::span<const QVariant>(params.constData(), params.size()));
}

int Statement::execute(std::initializer_list<QVariant> params) {
    // The list's values live until the call is over, so a span over them is enough and nothing is
    // copied.
    return execute(std::span<const QVariant>(params.begin(), params.size()));
}

int Statement::execute(std::span<const QVariant> params) {
    if (!conn || !conn->isOpen())
        fail(errc::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    conn->syncTransaction();
    return conn->run(conn->prepare(sql, compiled, compiledIn), params, sql);
}

Recordset Statement::query(const Params& params) {
    if (!conn || !conn->isOpen())
        fail(errc::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    // Without a table name the recordset is read-only, even when the query reads a single table.
    // An editable one comes from Database::OpenRecordset().
    return readRows(conn, sql, params, {});
}

// ---- table definition -------------------------------------------------------------------------

bool TableDef::isSystem() const {
    // Case matters here, unlike in the lookups by name: MSysColumns is a system table, msyscolumns
    // is not.
    return name.startsWith(QLatin1String("MSys"));
}
QList<FieldInfo> TableDef::Fields() const {
    auto c = db.conn();
    c->syncTransaction();
    return readFields(*c, name);
}

FieldInfo TableDef::field(const QString& fieldName) const {
    for (const FieldInfo& f : Fields())
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) return f;
    // fail() leaves by an exception, so no value has to be returned after it.
    fail(errc::ItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(fieldName));
}

bool TableDef::hasField(const QString& fieldName) const {
    for (const FieldInfo& f : Fields())
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QList<IndexInfo> TableDef::Indexes() const {
    auto c = db.conn();
    c->syncTransaction();
    return readIndexes(*c, name);
}

qint64 TableDef::RecordCount() const {
    // Counts anew with a query at each call. scalar() is not const, hence the cast.
    return db.conn()->isOpen() ? const_cast<Database&>(db)
                                     .scalar(QStringLiteral("SELECT count(*) FROM ") + quoteIdent(name))
                                     .toLongLong()
                               : 0;
}

void TableDef::AppendField(const FieldSpec& f) {
    auto c = db.conn();
    c->syncTransaction();
    appendField(*c, name, f);
}

void TableDef::DeleteField(const QString& fieldName) {
    auto c = db.conn();
    c->syncTransaction();
    deleteField(*c, name, resolveField(*c, name, fieldName));
}

void TableDef::SetAllowZeroLength(const QString& fieldName, bool allow) {
    auto c = db.conn();
    c->syncTransaction();
    setZeroLengthFlag(*c, name, resolveField(*c, name, fieldName), allow);
}

// A field's name stands in the table itself, in MSysColumns and on either side of
// MSysRelationships, and all of them must follow the change, or the metadata would point at a
// field that is gone.
void TableDef::RenameField(const QString& from, const QString& to) {
    auto c = db.conn();
    c->syncTransaction();
    // The metadata updates below compare names with a plain "=", so they need the field's stored
    // spelling and not the one the caller typed.
    const QString real = resolveField(*c, name, from);
    // A change of case alone, such as code to Code, must pass: hasField() ignores case and would
    // find the field itself.
    if (real.compare(to, Qt::CaseInsensitive) != 0 && hasField(to))
        fail(errc::FieldExists, QStringLiteral("Cannot define field more than once. (%1)").arg(to));
    c->runPlain(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                    .arg(quoteIdent(name), quoteIdent(real), quoteIdent(to)));
    if (metadataExists(*c, QStringLiteral("MSysColumns")))
        c->run(QStringLiteral("UPDATE MSysColumns SET FieldName = ? WHERE TableName = ? AND FieldName = ?"),
               {to, name, real});
    if (metadataExists(*c, QStringLiteral("MSysRelationships"))) {
        c->run(QStringLiteral(
                   "UPDATE MSysRelationships SET FieldName = ? WHERE TableName = ? AND FieldName = ?"),
               {to, name, real});
        c->run(
            QStringLiteral("UPDATE MSysRelationships SET ForeignFieldName = ? WHERE ForeignTableName = ? AND "
                           "ForeignFieldName = ?"),
            {to, name, real});
    }
}

void TableDef::RewriteRows(const FieldChanges& changes) {
    auto c = db.conn();
    c->syncTransaction();
    rewriteRows(*c, name, changes);
}

void TableDef::CreateIndex(const IndexInfo& index) {
    auto c = db.conn();
    c->syncTransaction();
    createIndex(*c, name, index);
}

void TableDef::DeleteIndex(const QString& indexName) {
    auto c = db.conn();
    c->syncTransaction();
    deleteIndex(*c, name, indexName);
}

void TableDef::Rename(const QString& newName) {
    auto c = db.conn();
    c->syncTransaction();
    if (isTable(*c, newName) && newName.compare(name, Qt::CaseInsensitive) != 0)
        fail(errc::TableExists, QStringLiteral("Table '%1' already exists.").arg(newName));
    // Read before the first index is dropped, because this list is all there is to make them again
    // from after the rename.
    const QList<IndexInfo> indexes = readIndexes(*c, name);
    for (const IndexInfo& ix : indexes)
        deleteIndex(*c, name, ix.name);
    c->runPlain(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(name), quoteIdent(newName)));
    for (const IndexInfo& ix : indexes)
        createIndex(*c, newName, ix);
    // A table can stand on either side of a relation, so MSysRelationships is gone through twice,
    // once for each column.
    for (const auto& [table, column] :
         {std::pair{"MSysColumns", "TableName"}, std::pair{"MSysRelationships", "TableName"},
          std::pair{"MSysRelationships", "ForeignTableName"}}) {
        const QString t = QString::fromLatin1(table);
        if (metadataExists(*c, t))
            c->run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(t, QString::fromLatin1(column)),
                   {newName, name});
    }
    // Changed last, so an exception in an earlier step leaves the old name here. Other TableDef
    // objects for this table keep the old name.
    name = newName;
}

// ---- recordset --------------------------------------------------------------------------------

void noCurrentRecord() {
    fail(errc::NoCurrentRecord, QStringLiteral("No current record."));
}

namespace {

// The recordset methods reach their state through here, so one that was never opened or is closed
// already gives an error and not a null access.
RecordsetState& live(const std::shared_ptr<RecordsetState>& d) {
    if (!d || d->closed) fail(errc::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    return *d;
}

// The first match wins. When a join returns two columns named Code, the name finds the earlier
// one, and the later one can be read only by its index.
int columnIndex(const RecordsetState& s, const QString& field) {
    for (int i = 0; i < s.names.size(); ++i)
        if (s.names[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    fail(errc::ItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(field));
}

// Reads a row back after a write, so that defaults and other values set by the database show in
// the recordset. Columns are matched by name because SELECT * follows the table, not the
// recordset: with the names Price, Code and a table of ID, Code, Price, ID is skipped, Code goes
// to row[1] and Price to row[0]. The row id goes last, as in readRows(). Names without a match
// stay invalid.
QVector<QVariant> fetchRow(RecordsetState& s, qint64 rowid) {
    Connection& c = *s.conn;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoteIdent(s.table));
    sqlite3_stmt* st = c.prepare(sql);
    c.bind(st, {rowid}, sql);
    QVector<QVariant> row(s.names.size() + 1);
    if (sqlite3_step(st) == SQLITE_ROW) {
        for (int col = 0; col < sqlite3_column_count(st); ++col) {
            const QString n = QString::fromUtf8(sqlite3_column_name(st, col));
            for (int i = 0; i < s.names.size(); ++i)
                if (s.names[i].compare(n, Qt::CaseInsensitive) == 0) row[i] = columnValue(st, col);
        }
    }
    sqlite3_reset(st);
    row[s.names.size()] = rowid;
    return row;
}

} // namespace

// pos runs from -1, before the first row, to rows.size(), after the last. With three rows, 0 to 2
// are records and 3 is the end. An empty recordset is at both ends at once, whatever pos says.
bool Recordset::bof() const {
    const auto& s = live(d);
    return s.rows.isEmpty() || s.pos < 0;
}

bool Recordset::eof() const {
    const auto& s = live(d);
    return s.rows.isEmpty() || s.pos >= s.rows.size();
}

void Recordset::MoveFirst() {
    auto& s = live(d);
    s.onDeleted = false;
    // A move gives up a pending Edit() or AddNew() without writing it. The buffer may keep its
    // values, since the next Edit() or AddNew() empties it.
    s.mode = RecordsetState::Mode::None;
    s.pos = 0;
}

void Recordset::MoveLast() {
    auto& s = live(d);
    s.onDeleted = false;
    s.mode = RecordsetState::Mode::None;
    s.pos = s.rows.isEmpty() ? 0 : int(s.rows.size()) - 1;
}

void Recordset::MoveNext() {
    auto& s = live(d);
    s.mode = RecordsetState::Mode::None;
    if (s.onDeleted) { // the rows after the deleted one moved up already
        s.onDeleted = false;
        return;
    }
    if (eof()) noCurrentRecord();
    ++s.pos;
}

void Recordset::MovePrevious() {
    auto& s = live(d);
    if (bof()) noCurrentRecord();
    s.mode = RecordsetState::Mode::None;
    s.onDeleted = false;
    // This needs no special case after a delete: with A and C left of A, B, C and pos at 1, it
    // goes to 0, the row before the deleted one.
    --s.pos;
}

int Recordset::RecordCount() const {
    // The rows are all in memory, so the count is complete from the start, without a MoveLast().
    // Rows that others add to the table later are not in it.
    return int(live(d).rows.size());
}

int Recordset::AbsolutePosition() const {
    const auto& s = live(d);
    return (bof() || eof() || s.onDeleted) ? -1 : s.pos;
}

QStringList Recordset::fieldNames() const {
    return live(d).names;
}
int Recordset::fieldCount() const {
    return int(live(d).names.size());
}

QVariant Recordset::value(int index) const {
    const auto& s = live(d);
    // The row id of an editable recordset lies at index names.size(), so this limit also keeps it
    // from callers.
    if (index < 0 || index >= s.names.size())
        fail(errc::ItemNotFound, QStringLiteral("Item %1 not found in this collection.").arg(index));
    // A value set since Edit() or AddNew() hides the stored one. A field not set yet falls through
    // to the current row when editing; a new record has no row behind it, so the answer is an
    // invalid QVariant.
    if (s.mode == RecordsetState::Mode::AddNew || s.mode == RecordsetState::Mode::Edit) {
        if (s.buffer.contains(index)) return s.buffer.value(index);
        if (s.mode == RecordsetState::Mode::AddNew) return {};
    }
    if (bof() || eof() || s.onDeleted) noCurrentRecord();
    return s.rows[s.pos][index];
}

QVariant Recordset::value(const QString& field) const {
    return value(columnIndex(live(d), field));
}

bool Recordset::updatable() const {
    return !live(d).table.isEmpty();
}

void Recordset::Edit() {
    auto& s = live(d);
    if (s.table.isEmpty())
        fail(errc::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    if (bof() || eof() || s.onDeleted) noCurrentRecord();
    s.buffer.clear();
    s.mode = RecordsetState::Mode::Edit;
}

void Recordset::AddNew() {
    auto& s = live(d);
    if (s.table.isEmpty())
        fail(errc::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    // Needs no current record, so a record can be added to an empty recordset.
    s.buffer.clear();
    s.mode = RecordsetState::Mode::AddNew;
}

void Recordset::setValue(const QString& field, const QVariant& v) {
    auto& s = live(d);
    if (s.mode == RecordsetState::Mode::None)
        fail(errc::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    // Kept by column index, so setting a field twice leaves the later value. Nothing reaches the
    // database before Update().
    s.buffer.insert(columnIndex(s, field), v);
}

// Writes only the fields that were set; the others keep their values, or take the table's defaults
// in a new record. If the database refuses the write, mode and buffer stay as they are, so the
// caller can correct a value and call Update() again, or give up with CancelUpdate().
void Recordset::Update() {
    auto& s = live(d);
    if (s.mode == RecordsetState::Mode::None)
        fail(errc::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    Connection& c = *s.conn;
    c.handle();
    c.syncTransaction();
    QStringList cols;
    Params values;
    // Columns and values are filled in the same pass, so each "?" meets the value of its own
    // column.
    for (auto it = s.buffer.cbegin(); it != s.buffer.cend(); ++it) {
        cols << quoteIdent(resolveField(c, s.table, s.names[it.key()]));
        values << it.value();
    }
    if (s.mode == RecordsetState::Mode::AddNew) {
        // SQLite does not accept an INSERT with an empty column list, so a record without any
        // field set needs DEFAULT VALUES.
        QString sql = cols.isEmpty()
                          ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(s.table))
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quoteIdent(s.table), cols.join(QLatin1String(", ")),
                                     QStringList(QList<QString>(cols.size(), QStringLiteral("?")))
                                         .join(QLatin1String(", ")));
        c.run(sql, values);
        // The new row goes to the end of the list, whatever order the query asked for. The id must
        // be read before another insert on this connection replaces it.
        s.rows << fetchRow(s, sqlite3_last_insert_rowid(c.handle()));
        // Adding does not move the current record, except that the first row of an empty recordset
        // becomes current.
        if (s.rows.size() == 1) s.pos = 0;
    } else {
        const qint64 rowid = s.rows[s.pos].last().toLongLong();
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& col : cols)
                sets << col + QStringLiteral(" = ?");
            // The "?" of the WHERE clause comes after those of the SET list, so the row id must be
            // the last value: with only Price set on row 7, the values are the price and then 7.
            values << rowid;
            c.run(
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoteIdent(s.table), sets.join(", ")),
                values);
        }
        // Done even when no field was set, so Update() then refreshes the row from the table.
        s.rows[s.pos] = fetchRow(s, rowid);
    }
    s.buffer.clear();
    s.mode = RecordsetState::Mode::None;
}

void Recordset::CancelUpdate() {
    auto& s = live(d);
    s.buffer.clear();
    s.mode = RecordsetState::Mode::None;
}

void Recordset::Delete() {
    auto& s = live(d);
    if (s.table.isEmpty())
        fail(errc::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    if (bof() || eof() || s.onDeleted) noCurrentRecord();
    // The row leaves the list only after the database has deleted it; an error here leaves the
    // recordset unchanged.
    s.conn->run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdent(s.table)),
                {s.rows[s.pos].last()});
    s.rows.removeAt(s.pos);
    // pos stays where it is: deleting B at 1 from A, B, C leaves A, C with pos already on C. The
    // mark says that there is no current record until the next move, and lets MoveNext() stop at C
    // instead of stepping past it.
    s.onDeleted = true;
    s.mode = RecordsetState::Mode::None;
}

void Recordset::Close() {
    if (d) {
        // Makes live() refuse the calls that follow. The rows and this recordset's share of the
        // connection are given up at once, without waiting for the object to go; a second Close()
        // changes nothing more.
        d->closed = true;
        d->rows.clear();
        d->conn.reset();
    }
}

} // namespace platform::dao
