#pragma once

#include "platform/dao/Dao.h"

#include <QHash>
#include <QMap>

#include <map>
#include <optional>
#include <span>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Pieces shared by the files of the database layer; nothing outside platform/dao includes this.
namespace platform::dao::detail {

[[noreturn]] void fail(int number, const QString& description);
// The system's reason that each file of a connection keeps for its last refused call, as it stood at
// the connection's last failure: a reason unchanged since then belongs to that earlier failure.
struct FileErrors {
    int log = 0;
    int main = 0;
};
// Raises the engine error that matches an SQLite result code and message. `seen`, when given, is the
// connection's record of its files' reasons, brought up to date.
[[noreturn]] void failSqlite(sqlite3* db, int rc, const QString& context = {}, FileErrors* seen = nullptr);
// Raises the error of a database file asked for writing that cannot be written, and why: read-only
// (3027) unless the disk is full or failed.
[[noreturn]] void failCannotWrite(const QString& path, const QString& why, int number = errc::ReadOnly);

QString quoteIdent(const QString& name);
QString mangledIndexName(const QString& table, const QString& index);

// Declared column types carry the engine type (TEXT(20), LONG, YESNO ...).
QString declaredType(DataType type, int size, bool autoIncrement = false);
void parseDeclaredType(const QString& decl, DataType& type, int& size, bool& autoIncrement);
int defaultSize(DataType type, int textSize);
QString columnDefinition(const FieldSpec& f, bool autoIncrement = false);

// Process-wide record of which files are open and how, backed by flock() on the file so that other
// processes see it too. SQLite's own POSIX locks are not touched (different lock family).
class FileLocks {
public:
    static FileLocks& instance();
    void acquire(const QString& path, bool exclusive); // 3356 on a conflict
    void release(const QString& path, bool exclusive);
    void change(const QString& path, bool exclusive); // the sole holder switches mode
    bool isHeld(const QString& path) const;

private:
    struct Entry {
        int fd = -1;
        int shared = 0;
        int exclusive = 0;
    };
    std::map<QString, Entry> entries;
};

QString canonicalPath(const QString& path);

// One SQLite connection of a workspace.
class Connection {
public:
    Connection(WorkspaceState* ws, const QString& path, bool exclusive, bool readOnly, bool create);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle(); // 3420 once closed
    bool isOpen() const { return db != nullptr; }
    void close();

    // Brings the connection into the workspace's transaction level before a statement runs. Raises
    // errc::TransactionEnded while the engine has ended a transaction that the workspace still holds.
    void syncTransaction();
    // The engine ended the transaction by itself (after a full disk, an I/O error ...) while the
    // workspace still holds it: nothing of it is left in the file.
    bool transactionLost() const;
    // Raises errc::TransactionEnded for the lost transaction, naming the error that ended it.
    [[noreturn]] void failTransactionEnded() const;
    // Raises the engine's error for a statement of this connection that answered `rc`. When that
    // error ended the workspace's transaction, it is the cause the transaction's later statements name.
    [[noreturn]] void failStatement(int rc, const QString& context = {});
    // Its part of the workspace's transaction at `level`, when the engine still holds it.
    void releaseLevel(int level);
    void rollBackLevel(int level); // also when the engine already rolled it back
    void flushChanges();           // writes the pending pages out, without committing them
    // Runs the body inside a savepoint of its own, so that a multi-step change is all or nothing.
    template <typename F> void atomically(const QString& savepoint, F&& body) {
        runPlain(QStringLiteral("SAVEPOINT ") + savepoint);
        try {
            body();
            runPlain(QStringLiteral("RELEASE ") + savepoint);
        } catch (...) {
            try {
                rollBackSavepoint(savepoint);
            } catch (...) {
                // the body's own error says what went wrong
            }
            clearCache();
            throw;
        }
    }
    sqlite3_stmt* prepare(const QString& sql); // cached and reset; bind() sets every parameter
    // The same through a holder's copy of the pointer, which stays good until the cache is cleared.
    sqlite3_stmt* prepare(const QString& sql, sqlite3_stmt*& held, quint64& heldIn);
    void bind(sqlite3_stmt* st, std::span<const QVariant> params, const QString& sql);
    void bind(sqlite3_stmt* st, const Params& params, const QString& sql) {
        bind(st, std::span<const QVariant>(params.constData(), params.size()), sql);
    }
    int run(const QString& sql, const Params& params = {});
    // A statement prepared by this connection.
    int run(sqlite3_stmt* st, std::span<const QVariant> params, const QString& sql);
    void runPlain(const QString& sql); // statements without parameters, not cached
    void clearCache();

    QString path;
    bool exclusive = false;
    bool readOnly = false;
    int handles = 0;
    int txnDepth = 0;
    WorkspaceState* ws = nullptr;

private:
    // A statement of the opening, which the engine may need files beside the database for (the
    // write-ahead log and its shared memory); the first column of its first row. A file asked for
    // writing whose folder takes no such file fails plainly.
    QString runBesideTheFile(const QString& sql);
    // Undoes the savepoint unless the engine already ended its transaction; where the engine refuses,
    // the whole transaction goes, so that the file is never left half changed.
    void rollBackSavepoint(const QString& name);
    // Keeps the error as the cause of the transaction when it was what ended it.
    void noteEnding(const DaoError& error);

    sqlite3* db = nullptr;
    // Why the engine ended the transaction of the workspace on this file; each transaction starts
    // without one, so that an ending is never told by the cause of an earlier transaction.
    QString endingCause;
    FileErrors seenFileErrors;
    QHash<QString, sqlite3_stmt*> cache;
    quint64 cacheGeneration = 1; // changes whenever the cached statements are finalised
};

class WorkspaceState {
public:
    ~WorkspaceState();
    QString user;
    int level = 0;
    std::map<QString, std::shared_ptr<Connection>> connections;
    bool keepConnections = false;

    void releaseIdle(); // closes connections without handles and without a pending transaction
    // The connections that take part in the transaction of the current level.
    std::vector<Connection*> membersOfLevel() const;
    // The level is over, whatever the engine did: its members' depth and the level come down by one.
    void endLevel(const std::vector<Connection*>& members);
};

struct Handle {
    std::shared_ptr<WorkspaceState> ws;
    std::shared_ptr<Connection> conn;
    bool open = true;
    ~Handle();
    void close();
};

struct RecordsetState {
    std::shared_ptr<Connection> conn;
    QStringList names;             // visible columns
    QList<QVector<QVariant>> rows; // visible columns, then the row id when updatable
    int pos = 0;
    bool onDeleted = false;
    QString table; // empty: read-only
    enum class Mode { None, Edit, AddNew } mode = Mode::None;
    QMap<int, QVariant> buffer;
    bool closed = false;
};

struct CursorState {
    std::shared_ptr<Connection> conn;
    sqlite3_stmt* st = nullptr;
    QStringList names;
    bool onRow = false;
    bool ended = false;
    ~CursorState();
    void finish(); // finalises the statement: no further rows
};

void bindValue(sqlite3_stmt* st, int index, const QVariant& v);
QVariant columnValue(sqlite3_stmt* st, int col);

// Access SQL to SQLite. Execute hands DDL to executeDdl; DML is rewritten by translateDml.
bool isDdl(const QString& sql);
void executeDdl(Connection& conn, const QString& sql);
QString translateDml(const QString& sql, bool failOnError);
// "SELECT ... FROM table ..." of one table without joins or grouping: the table's name; else empty.
QString singleTableOf(const QString& sql);
// The parts of a CREATE TABLE statement's list as written: each column's definition under its name,
// a table constraint under an empty name. Nothing for another statement or a WITHOUT ROWID table.
struct ColumnText {
    QString name;
    QString definition;
};
std::optional<QList<ColumnText>> tableColumnTexts(const QString& createSql);

// Layer metadata (tables named MSys...).
void ensureMetadata(Connection& conn);
// Records whether a Text or Memo field takes empty texts (the catalogue's zero-length flag).
void setZeroLengthFlag(Connection& conn, const QString& table, const QString& field, bool allow);
bool metadataExists(Connection& conn, const QString& table);
QString resolveTable(Connection& conn, const QString& name); // real name; 3078 when missing
QString resolveField(Connection& conn, const QString& table, const QString& name); // 3265
QList<FieldInfo> readFields(Connection& conn, const QString& table);
QList<IndexInfo> readIndexes(Connection& conn, const QString& table);
void createTable(Connection& conn, const QString& name, const QList<FieldSpec>& fields,
                 const QList<bool>& autoIncrement, const QList<IndexInfo>& indexes,
                 const QList<RelationInfo>& relations);
void appendField(Connection& conn, const QString& table, const FieldSpec& f);
void deleteField(Connection& conn, const QString& table, const QString& field);
void rewriteRows(Connection& conn, const QString& table, const FieldChanges& changes);
void createIndex(Connection& conn, const QString& table, const IndexInfo& index);
void deleteIndex(Connection& conn, const QString& table, const QString& index);
void dropTable(Connection& conn, const QString& table);
void createRelation(Connection& conn, const RelationInfo& r);
void deleteRelation(Connection& conn, const QString& name);
void registerFunctions(sqlite3* db);

} // namespace platform::dao::detail
