#pragma once

#include "base/FailSafe.h"
#include "base/FileRefusal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>

struct sqlite3_stmt;

// The database engine of the program: SQLite files behind the workspace / database / table definition /
// recordset model that the rest of the code is written against.
//
// - A Workspace holds one SQLite connection per file. Opening a file again in the same workspace gives
//   another handle on that connection, so it sees uncommitted rows and the workspace transaction.
// - Every engine failure throws DaoError with the engine's error number (3022 duplicate key, ...).
// - SQL may be written in the engine's own dialect: its DDL (CREATE TABLE with TEXT(n), LONG, YESNO ...,
//   CREATE INDEX ... WITH PRIMARY, ALTER TABLE ADD/DROP COLUMN, ADD CONSTRAINT ... FOREIGN KEY) is
//   translated; DML goes to SQLite with '&' concatenation, True/False, "strings" and DELETE * mapped.
//   Values always travel as bound parameters (`?` in the text, QVariant in Params).
namespace platform::dao {

// Field types, numbered as the engine numbers them (the schema helpers pass these codes as text).
enum DataType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3, // 16-bit
    dbLong = 4,    // 32-bit
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Engine error numbers the program tests for or reports.
namespace errc {
constexpr int NoCurrentRecord = 3021;
constexpr int UpdateWithoutEdit = 3020;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int ReadOnly = 3027;
constexpr int WorkgroupMissing = 3028;
constexpr int BadAccount = 3029;
constexpr int TableExists = 3010;
constexpr int ObjectExists = 3012;
constexpr int NoTransaction = 3034;
constexpr int DiskIo = base::fileerr::databaseDiskIo; // the disk failed a read or write
constexpr int InvalidPath = 3044;
constexpr int FileInUse = 3045;
constexpr int CorruptFile = 3049;
constexpr int CannotOpen = 3051;
constexpr int TooFewParameters = 3061; // an unknown column name reads as a parameter, as in the engine
constexpr int SyntaxError = 3075;
constexpr int NoSuchTable = 3078;
constexpr int InvalidSql = 3129;
constexpr int DatabaseExists = 3204;
constexpr int Locked = 3218;
constexpr int ItemNotFound = 3265;
constexpr int FieldInIndex = 3280;
constexpr int PrimaryKeyExists = 3283;
constexpr int CreateTableSyntax = 3290;
constexpr int AlterTableSyntax = 3293;
constexpr int RequiredField = 3314;
constexpr int UnrecognizedFormat = 3343;
constexpr int ExclusivelyOpened = 3356;
constexpr int IndexExists = 3375;
constexpr int FieldExists = 3191;
constexpr int ObjectInvalid = 3420;
constexpr int DiskFull = base::fileerr::databaseDiskFull;
// The engine ended the workspace's transaction by itself (full disk, I/O error): nothing runs in it, and
// it does not commit, until the program rolls it back.
constexpr int TransactionEnded = 3246;
constexpr int Reserved = 3000;
} // namespace errc

class DaoError : public base::RuntimeError {
public:
    DaoError(int number, const QString& description);
};
// The disk refused a write: it is full, it failed, the file or its medium may only be read, or the engine
// ended the transaction after such a refusal. A command meets these as its own failure, not the program's.
[[nodiscard]] bool isDiskRefusal(const DaoError& e);
// Runs `write`: the error when the disk refused it, nothing when it was done. Any other error passes on.
[[nodiscard]] std::optional<DaoError> refusalOf(const std::function<void()>& write);
// Raises the engine's error for a row that is not there (3021), also where a caller needs one.
[[noreturn]] void noCurrentRecord();

// Yes is stored as -1, No as 0; any non-zero value reads as Yes.
constexpr int Yes = -1;
constexpr int No = 0;
[[nodiscard]] bool isYes(const QVariant& v);

using Params = QVariantList;

struct FieldSpec {
    QString name;
    DataType type = dbText;
    int size = 0; // Text only; 0 = the engine's default of 255
    bool allowZeroLength = false;
    bool required = false;
};

struct FieldInfo {
    QString name;
    DataType type = dbText;
    int size = 0; // bytes for numbers, characters for Text, 0 for Memo/LongBinary
    bool allowZeroLength = false;
    bool required = false;
    bool autoIncrement = false;
    int ordinalPosition = 0;
};

struct IndexField {
    QString name;
    bool descending = false;
};

struct IndexInfo {
    QString name;
    QList<IndexField> fields;
    bool primary = false;
    bool unique = false; // a primary index is unique too
};

struct RelationField {
    QString name;        // in the primary (referenced) table
    QString foreignName; // in the foreign (referencing) table
};

struct RelationInfo {
    QString name;
    QString table;        // the primary table
    QString foreignTable; // the table whose rows refer to it
    QList<RelationField> fields;
};

// A field's new value in a rewrite of a table's rows: an SQL expression over the row as it was.
struct FieldValue {
    QString field;
    QString valueSql;
};

// A field moved to the end of the table in a rewrite of the rows: with a new definition (its name the
// field's own) or its own, and with the value of an expression over the old row or its own.
struct FieldMove {
    QString field;
    std::optional<FieldSpec> definition;
    QString valueSql; // empty: the field's own value
};

// The changes of one rewrite of a table's rows, every value worked out from the row as it was.
struct FieldChanges {
    QStringList drop;           // fields that go
    QList<FieldValue> set;      // fields that keep their place and definition
    QList<FieldMove> moveToEnd; // in this order
};

struct QueryDefInfo {
    QString name;
    QString sql; // as given
};

namespace detail {
class Connection;
class WorkspaceState;
struct RecordsetState;
struct CursorState;
struct Handle;
} // namespace detail

class Database;
class TableDef;
class Recordset;
class Cursor;

class Workspace {
public:
    Workspace(); // a workspace without a login (tools and tests)
    // The workspace of a user of the workgroup file: DaoError 3028 when the file is missing,
    // 3029 when the account or password does not match.
    static Workspace login(const QString& workgroupFile, const QString& user, const QString& password);
    // The same with [Workgroup] DefaultUser / DefaultPassword of the site settings.
    static Workspace loginWithDefaults(const QString& workgroupFile);

    // Shared or exclusive, read-write unless readOnly. DaoError 3024 missing file, 3356 held exclusively
    // elsewhere or (asked exclusive) opened elsewhere, 3343 not a database.
    [[nodiscard]] Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false);
    [[nodiscard]] Database CreateDatabase(const QString& path); // 3204 when the file exists

    // Transactions span every database open in the workspace, also those opened after BeginTrans.
    // CommitTrans and Rollback end the level whatever the engine did, also when they raise. A commit
    // checks first that every database still holds the transaction (the engine ends it by itself after
    // a full disk or an I/O error) and writes the changes of every file out before any file commits;
    // when one cannot, every database is rolled back and the commit raises. A rollback goes on to every
    // database where one fails, then raises the first error.
    //
    // Over two or more files the commit is all or nothing except at one point: the files then commit
    // one after another, each by writing the last frame of its own write-ahead log, which two files
    // cannot write as one act. A disk that takes the first file's last frame and refuses the second's
    // (one page more than the changes written out before) leaves the first file committed, while the
    // commit raises and the others are rolled back. No command of the program writes two files in one
    // transaction.
    void BeginTrans();
    void CommitTrans(); // 3034 without a transaction
    void Rollback();    // 3034 without a transaction
    int transactionLevel() const;

    // While kept, a database whose last handle closes stays connected, and opening it again takes up
    // that connection: a run of open, work, close passes writes its journal into the file once, when
    // the keeping ends, not at every close.
    void KeepConnections(bool keep);

    QString userName() const;
    void Close(); // rolls back what is pending and closes every database

    bool operator==(const Workspace& o) const { return d == o.d; }

private:
    explicit Workspace(std::shared_ptr<detail::WorkspaceState> state);
    static Database openIn(const std::shared_ptr<detail::WorkspaceState>& ws, const QString& path,
                           bool exclusive, bool readOnly, bool create);
    std::shared_ptr<detail::WorkspaceState> d;
    friend class Database;
};

// A workspace transaction that rolls back unless committed (nests inside an open one): the program's one
// way of holding a transaction in a scope.
class Transaction {
public:
    explicit Transaction(Workspace ws);
    ~Transaction(); // rolls its level back unless committed; never throws
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit(); // the level is over also when the commit raises
    // The same for a caller that reports a refused commit as its own result: the engine's error instead
    // of raising it (the level was rolled back then, and is over all the same).
    [[nodiscard]] std::optional<DaoError> tryCommit();

private:
    Workspace ws;
    bool done = false;
};

// A prepared statement on one database, for a statement run many times.
class Statement {
public:
    int execute(const Params& params = {}); // rows affected
    // The same for values written in the call, bound where they stand without a list being made.
    int execute(std::initializer_list<QVariant> params);
    [[nodiscard]] Recordset query(const Params& params = {});

private:
    friend class Database;
    int execute(std::span<const QVariant> params);
    std::shared_ptr<detail::Connection> conn;
    QString sql;
    // The connection's compiled form of the statement, while the connection still holds it.
    sqlite3_stmt* compiled = nullptr;
    quint64 compiledIn = 0;
};

// A handle on an open database; a default-constructed one is "none" and every use raises 3420.
class Database {
public:
    Database() = default;
    bool isOpen() const;
    explicit operator bool() const { return isOpen(); }
    QString Name() const; // the full path
    bool isExclusive() const;
    bool isReadOnly() const;
    Workspace workspace() const;
    void Close(); // this handle only; the connection closes with its last handle

    // Runs one statement; returns the rows affected. Without failOnError an INSERT or UPDATE skips the
    // rows that break a key or a rule, as the engine does, instead of failing.
    int Execute(const QString& sql, const Params& params = {}, bool failOnError = true);
    // A table name or a SELECT statement. The rows are read at once; a recordset over one table
    // (its name, or SELECT ... FROM that table without joins or grouping) can be edited.
    [[nodiscard]] Recordset OpenRecordset(const QString& sqlOrTable, const Params& params = {});
    // The rows of a SELECT read one at a time as the caller moves on, for a whole table streamed out.
    [[nodiscard]] Cursor OpenCursor(const QString& sql, const Params& params = {});
    [[nodiscard]] Statement Prepare(const QString& sql);
    // First column of the first row, Null when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    qint64 lastInsertId() const;

    // Catalogue. Tables are listed by name; the system tables (names beginning "MSys") are included
    // and marked. Lookups by name ignore case, as the engine does; 3265 when nothing matches.
    QList<TableDef> TableDefs() const;
    TableDef tableDef(const QString& name) const;
    bool tableExists(const QString& name) const; // without regard to case

    void CreateTable(const QString& name, const QList<FieldSpec>& fields); // 3010 when it exists
    void DropTable(const QString& name);                                   // 3078 when missing

    QList<RelationInfo> Relations() const;
    void CreateRelation(const RelationInfo& relation); // 3012 when the name exists
    void DeleteRelation(const QString& name);

    QList<QueryDefInfo> QueryDefs() const;
    void CreateQueryDef(const QString& name, const QString& sql); // also usable as a table in SQL
    void DeleteQueryDef(const QString& name);

private:
    friend class Workspace;
    friend class TableDef;
    explicit Database(std::shared_ptr<detail::Handle> handle) : h(std::move(handle)) {}
    std::shared_ptr<detail::Connection> conn() const; // 3420 when none or closed
    std::shared_ptr<detail::Handle> h;
};

// A table of a database; reads the catalogue afresh on every call.
class TableDef {
public:
    QString Name() const { return name; }
    bool isSystem() const; // name begins "MSys"
    QList<FieldInfo> Fields() const;
    FieldInfo field(const QString& name) const; // without regard to case; 3265 when missing
    bool hasField(const QString& name) const;   // without regard to case
    QList<IndexInfo> Indexes() const;
    qint64 RecordCount() const;

    void AppendField(const FieldSpec& field); // 3191 when a field of that name exists
    void DeleteField(const QString& name);    // 3280 while an index covers it
    void RenameField(const QString& from, const QString& to);
    // The zero-length property of an existing Text or Memo field (3265 when the field is missing).
    void SetAllowZeroLength(const QString& fieldName, bool allow);
    // Several field changes in one pass over the rows, leaving the table as the single changes would
    // (DeleteField; an UPDATE; AppendField of a field's definition, a copy, DeleteField and RenameField).
    // The other fields, the indexes, primary keys, relations and zero-length flags stay; a moved field
    // with a new definition takes its flag. 3265 for a field the table lacks; 3280 when an index covers
    // a dropped field or a stored query would lose a field.
    void RewriteRows(const FieldChanges& changes);
    void CreateIndex(const IndexInfo& index); // 3375 name in use, 3283 second primary key
    void DeleteIndex(const QString& name);
    void Rename(const QString& newName);

private:
    friend class Database;
    TableDef(Database db, QString name) : db(std::move(db)), name(std::move(name)) {}
    Database db;
    QString name;
};

// Rows of a query or table, held in memory, with a current row as the engine's recordsets have.
class Recordset {
public:
    Recordset() = default;
    bool bof() const; // the engine's BOF: no rows, or moved before the first
    bool eof() const; // the engine's EOF: no rows, or moved past the last
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int RecordCount() const;
    int AbsolutePosition() const; // -1 when there is no current row

    QStringList fieldNames() const;
    int fieldCount() const;
    // The current row's value of a field (name without regard to case): Null is an invalid QVariant.
    // 3021 without a current row, 3265 for an unknown field.
    QVariant value(const QString& field) const;
    QVariant value(int index) const;
    QVariant operator[](const QString& field) const { return value(field); }

    bool updatable() const;
    void Edit();   // the current row; 3021 without one
    void AddNew(); // a new row, saved by Update
    void setValue(const QString& field, const QVariant& v);
    void Update(); // 3020 without Edit or AddNew
    void CancelUpdate();
    void Delete(); // the current row; the recordset stays on the deleted position
    void Close();

    explicit Recordset(std::shared_ptr<detail::RecordsetState> state) : d(std::move(state)) {}

private:
    std::shared_ptr<detail::RecordsetState> d;
};

// A forward-only pass over the rows of a query, holding one row at a time; its statement is its own,
// finalised at the end of the rows, by Close or when the last copy goes.
class Cursor {
public:
    Cursor() = default;
    bool next(); // moves to the next row; false after the last (3420 once the database closed)
    // The current row's value: Null is an invalid QVariant. 3021 without a current row, 3265 past the fields.
    QVariant value(int index) const;
    int fieldCount() const;
    QStringList fieldNames() const;
    void Close();

    explicit Cursor(std::shared_ptr<detail::CursorState> state) : d(std::move(state)) {}

private:
    std::shared_ptr<detail::CursorState> d;
};

// Writes a compacted copy of `source` to `destination` (which must not exist). The source must be
// free: 3356 while any connection holds it, 3024 when it is missing, 3204 when the destination exists.
void CompactDatabase(const QString& source, const QString& destination);

// Compacts `path` through `tempPath` (beside it, must not exist) and moves the copy into its place in one
// rename, holding the file exclusively throughout: a failure at any step leaves the original as it was,
// and nothing of the copy beside it.
void CompactDatabaseInPlace(const QString& path, const QString& tempPath);

// Deletes a database file that no connection holds, with its journal, write-ahead log and shared-memory
// file; false when one of them stays.
[[nodiscard]] bool RemoveDatabaseFiles(const QString& path);

// The workgroup file: an SQLite file of accounts with salted password hashes.
class Workgroup {
public:
    static void create(const QString& path); // 3204 when the file exists
    static void addAccount(const QString& path, const QString& user, const QString& password);
    [[nodiscard]] static bool verify(const QString& path, const QString& user, const QString& password);
};

} // namespace platform::dao
