/*
 * Runs SQL on SQLite database files in the manner of DAO: it locks the file, opens it, runs
 * statements inside nested transactions and turns engine failures into DaoError numbers and texts.
 * A Connection takes its lock from the process-wide FileLocks and gives it back after its database
 * is closed. A statement passes syncTransaction, prepare and bind before it is stepped; a failing
 * step goes through failStatement to failSqlite, which throws. WorkspaceState counts the
 * transaction levels, and a connection joins them by savepoints when it next runs a statement.
 * Handles keep a connection in use, and releaseIdle closes those with no handle and no open level.
 */
#include "platform/dao/DaoInternal.h"

#include "base/FileRefusal.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::dao {

DaoError::DaoError(int number, const QString& description)
    : base::RuntimeError(number, description, QStringLiteral("DAO.Database")) {}

// TransactionEnded counts as well: once the engine has broken off a transaction, later statements
// in it raise that number instead of the first cause.
bool isDiskRefusal(const DaoError& e) {
    const int n = e.number();
    return n == errc::DiskFull || n == errc::DiskIo || n == errc::ReadOnly || n == errc::TransactionEnded;
}

// Hands a disk refusal back as a value, so the caller can go on and decide; an empty result means
// the write went through. Other errors, DaoError or not, pass through as exceptions.
std::optional<DaoError> refusalOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const DaoError& e) {
        if (!isDiskRefusal(e)) throw;
        return e;
    }
    return std::nullopt;
}

// Text is tried as a number first, so "0.0" is no and " -1 " is yes; failing that, "true" and
// "yes" count in either case and other words are no. Null is no.
bool isYes(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return false;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) return d != 0;
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("yes");
    }
    return v.toDouble() != 0;
}

namespace detail {

void fail(int number, const QString& description) {
    throw DaoError(number, description);
}

namespace {

QString afterColon(const QString& msg) {
    const int i = msg.indexOf(QLatin1Char(':'));
    return i < 0 ? QString() : msg.mid(i + 1).trimmed();
}

const QString notEnoughSpace = QStringLiteral("The query cannot be completed: there is not enough space.");

// Gives 0 for "no reason known": the file is not open (pMethods is null) or its layer does not
// answer the request.
int lastErrnoOf(sqlite3_file* file) {
    int e = 0;
    if (!file || !file->pMethods ||
        file->pMethods->xFileControl(file, SQLITE_FCNTL_LAST_ERRNO, &e) != SQLITE_OK)
        return 0;
    return e;
}

// The two file pointers belong to the connection and are only looked at here. A file the engine
// cannot name counts as one without an error.
FileErrors fileErrorsOf(sqlite3* db) {
    sqlite3_file* log = nullptr;
    sqlite3_file* main = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK) log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &main) != SQLITE_OK) main = nullptr;
    return {lastErrnoOf(log), lastErrnoOf(main)};
}

// The system's reason for the engine's last I/O error. The engine keeps it for a few of its calls only,
// not for the writes of a commit; each of its files keeps the reason of its own last failed call for as
// long as it is open: the write-ahead log first, where a transaction's pages go, then the database file.
// A reason that has not changed since the connection's last failure is that failure's, not this one's
// (an old file-size refusal of the log would make a later failing database file a full disk).
int systemErrorOf(sqlite3* db, FileErrors* seen) {
    const FileErrors now = fileErrorsOf(db);
    // Without a record the comparison is with zeros, so a reason found on either file counts as
    // new.
    const FileErrors before = seen ? *seen : FileErrors{};
    if (seen) *seen = now;
    // Example: the log held EFBIG at the last failure and still does, while the database file went
    // from 0 to EIO. The log is passed over as unchanged and EIO is returned.
    if (now.log != 0 && now.log != before.log) return now.log;
    if (now.main != 0 && now.main != before.main) return now.main;
    // Neither file has a new reason, so the engine's own is asked next; a repeated old reason is
    // the last resort, since the same failure can happen twice in a row.
    if (const int e = sqlite3_system_errno(db)) return e;
    return now.log != 0 ? now.log : now.main;
}

} // namespace

// Always throws. The tests run from exact to vague: extended codes, then primary codes, then the
// wording of the engine's message, because SQLite reports a missing table, a duplicate column and
// a syntax error alike as SQLITE_ERROR. With a null db only rc is known, and the text is the
// generic one for that code.
void failSqlite(sqlite3* db, int rc, const QString& context, FileErrors* seen) {
    // Read at every failure, so that the record holds the reasons of this one whatever its kind.
    const int systemError = db ? systemErrorOf(db, seen) : 0;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    // The low byte of an extended code is its primary code: SQLITE_IOERR_SHMOPEN is 4618, and 4618
    // & 0xff is 10, SQLITE_IOERR.
    const int prim = ext & 0xff;
    auto withContext = [&](const QString& text) {
        return context.isEmpty() ? text : text + QStringLiteral(" [") + context + QLatin1Char(']');
    };
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        fail(errc::DuplicateKey,
             QStringLiteral("The changes you requested to the table were not successful because they would "
                            "create duplicate values in the index, primary key, or relationship."));
    if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        // "NOT NULL constraint failed: Orders.City" gives "Orders.City" after the colon and "City"
        // after the last dot.
        const QString col = afterColon(msg).section(QLatin1Char('.'), -1);
        fail(errc::RequiredField, QStringLiteral("You must enter a value in the '%1' field.").arg(col));
    }
    // The cases need no break, as fail() throws and control never reaches the next label.
    switch (prim) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        fail(errc::Locked, QStringLiteral("Could not update; currently locked."));
    case SQLITE_READONLY:
        fail(errc::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    case SQLITE_FULL:
        fail(errc::DiskFull, notEnoughSpace);
    case SQLITE_IOERR:
        // A file that may grow no further, or a full quota, is a full disk to the user.
        if (base::isNoRoom(systemError)) fail(errc::DiskFull, notEnoughSpace);
        fail(errc::DiskIo, withContext(QStringLiteral("Disk or network error.")));
    case SQLITE_CORRUPT:
        fail(errc::CorruptFile,
             withContext(QStringLiteral("Cannot open database. The file may be corrupt.")));
    case SQLITE_NOTADB:
        fail(errc::UnrecognizedFormat, withContext(QStringLiteral("Unrecognized database format.")));
    case SQLITE_CANTOPEN:
        fail(errc::CannotOpen, withContext(QStringLiteral("The database engine cannot open the file.")));
    default:
        break;
    }
    if (msg.startsWith(QLatin1String("no such table")))
        fail(errc::NoSuchTable,
             QStringLiteral("The database engine cannot find the input table or query '%1'. "
                            "Make sure it exists and that its name is spelled correctly.")
                 .arg(afterColon(msg)));
    if (msg.startsWith(QLatin1String("no such column")))
        fail(errc::TooFewParameters,
             QStringLiteral("Too few parameters. Expected 1. ('%1' is not a field)").arg(afterColon(msg)));
    if (msg.startsWith(QLatin1String("duplicate column name")))
        fail(errc::FieldExists,
             QStringLiteral("Cannot define field more than once. (%1)").arg(afterColon(msg)));
    // Indexes are told apart by the first word of the message; for "table Orders already exists"
    // the second word is the table's name.
    if (msg.contains(QLatin1String("already exists"))) {
        if (msg.startsWith(QLatin1String("index")))
            fail(errc::IndexExists, QStringLiteral("The table already has an index of that name."));
        fail(errc::TableExists,
             QStringLiteral("Table '%1' already exists.").arg(msg.section(QLatin1Char(' '), 1, 1)));
    }
    if (msg.contains(QLatin1String("cannot drop")) || msg.contains(QLatin1String("after drop column")))
        fail(errc::FieldInIndex,
             QStringLiteral("Cannot delete a field that is part of an index or is needed by "
                            "the system for relationships."));
    if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("incomplete input")))
        fail(errc::SyntaxError, withContext(QStringLiteral("Syntax error in query expression: ") + msg));
    fail(errc::Reserved, withContext(QStringLiteral("Database engine error: ") + msg));
}

// The reason is put in the middle of a sentence, so it comes without a closing full stop.
void failCannotWrite(const QString& path, const QString& why, int number) {
    fail(number, QStringLiteral("The database file '%1' cannot be written: %2.").arg(path, why));
}

namespace {

// Why the files beside the database could not be made: a full or failing disk in the system's words,
// else the folder, which takes no new file.
void failNothingBeside(sqlite3* db, const QString& path) {
    const int e = sqlite3_system_errno(db);
    if (base::isNoRoom(e) || e == EIO) {
        const base::FileRefusal refusal = base::systemRefusal(e);
        failCannotWrite(path, refusal.reason, refusal.diskFull() ? errc::DiskFull : errc::DiskIo);
    }
    failCannotWrite(path, QStringLiteral("its folder takes no write-ahead log beside it"));
}

} // namespace

// Doubling the inner quotes keeps a name such as a"b one identifier: it becomes "a""b".
QString quoteIdent(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// SQLite keeps index names unique across the whole database, not per table. With the table in
// front, Orders~ByName and Items~ByName can exist side by side.
QString mangledIndexName(const QString& table, const QString& index) {
    return table + QLatin1Char('~') + index;
}

// Locks are looked up by path text, so two spellings or a symbolic link to one file must become
// the same string first. The canonical path is empty for a file that does not exist, and the
// cleaned absolute path then stands in for it.
QString canonicalPath(const QString& path) {
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

// ---- file locks -------------------------------------------------------------------------------

namespace {
[[noreturn]] void failInUse(const QString& path) {
    fail(
        errc::ExclusivelyOpened,
        QStringLiteral("You attempted to open a database that is already opened exclusively by another user, "
                       "or is open elsewhere while exclusive use was asked for ('%1'). "
                       "Try again when the database is available.")
            .arg(QFileInfo(path).fileName()));
}
} // namespace

FileLocks& FileLocks::instance() {
    // Never destroyed: connections held by program-wide globals close after static destruction began.
    static auto* locks = new FileLocks;
    return *locks;
}

// Connections of this process to one path share a single descriptor and are counted on it. An
// flock belongs to the open file, so a second descriptor would compete with the first as if it
// were another program. Each successful call needs one release with the same mode, or with the
// mode that change() has set since.
void FileLocks::acquire(const QString& path, bool exclusive) {
    auto it = entries.find(path);
    if (it != entries.end()) {
        if (exclusive || it->second.exclusive > 0) failInUse(path);
        ++it->second.shared;
        return;
    }
    // Opened without O_CREAT, so the file must already exist, even for a connection that asks
    // SQLite to create its database.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(errc::CannotOpen, QStringLiteral("The database engine cannot open the file '%1'.").arg(path));
    // LOCK_NB makes a conflict with another process fail at once instead of waiting for it.
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        failInUse(path);
    }
    Entry e;
    e.fd = fd;
    (exclusive ? e.exclusive : e.shared) = 1;
    entries.emplace(path, e);
}

void FileLocks::release(const QString& path, bool exclusive) {
    auto it = entries.find(path);
    if (it == entries.end()) return;
    int& count = exclusive ? it->second.exclusive : it->second.shared;
    if (count > 0) --count;
    // The descriptor stays open until the last user has gone. On POSIX systems, closing a
    // descriptor of a file drops the process's record locks on it, which SQLite relies on while a
    // database is open.
    if (it->second.exclusive == 0 && it->second.shared == 0) {
        ::close(it->second.fd);
        entries.erase(it);
    }
}

// Switches the mode of the one holder of a path. Going exclusive is refused while two or more
// share the file; an unknown path or a mode already in force changes nothing.
void FileLocks::change(const QString& path, bool exclusive) {
    auto it = entries.find(path);
    if (it == entries.end()) return;
    Entry& e = it->second;
    if (exclusive == (e.exclusive > 0)) return;
    if (exclusive && e.shared > 1) failInUse(path);
    // The counts are changed only after the system has granted the new mode, so a refusal leaves
    // them as they were.
    if (::flock(e.fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        // The conversion may have dropped the old lock; take the old mode back before failing.
        (void)::flock(e.fd, (exclusive ? LOCK_SH : LOCK_EX) | LOCK_NB);
        failInUse(path);
    }
    e.exclusive = exclusive ? 1 : 0;
    e.shared = exclusive ? 0 : 1;
}

bool FileLocks::isHeld(const QString& path) const {
    return entries.count(path) > 0;
}

// ---- values -----------------------------------------------------------------------------------

namespace {

// A text as UTF-8 for SQLite, which takes its own copy. A short ASCII text is its own UTF-8 and goes
// from the stack.
void bindText(sqlite3_stmt* st, int index, const QString& text) {
    constexpr qsizetype shortText = 256;
    if (text.size() <= shortText) {
        char bytes[shortText];
        const QChar* chars = text.constData();
        qsizetype n = 0;
        // "Zoe" is copied whole; "Zoë" stops at index 2 of 3, so the bytes gathered so far are
        // dropped and the full conversion below is used.
        while (n < text.size() && chars[n].unicode() < 0x80) {
            bytes[n] = char(chars[n].unicode());
            ++n;
        }
        if (n == text.size()) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed
            // because the buffer goes with this scope. An empty text is bound with length 0 and
            // stays distinct from NULL.
            sqlite3_bind_text(st, index, bytes, int(n), SQLITE_TRANSIENT);
            return;
        }
    }
    const QByteArray t = text.toUtf8();
    sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

} // namespace

void bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    // The commonest types are read as they are held, without a conversion.
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, *static_cast<const bool*>(v.constData()) ? Yes : No);
        return;
    case QMetaType::Int:
        sqlite3_bind_int64(st, index, *static_cast<const int*>(v.constData()));
        return;
    case QMetaType::LongLong:
        sqlite3_bind_int64(st, index, *static_cast<const qlonglong*>(v.constData()));
        return;
    case QMetaType::Double:
        sqlite3_bind_double(st, index, *static_cast<const double*>(v.constData()));
        return;
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        // Dates are stored as text to the second, so milliseconds are lost; the fixed width makes
        // text order the same as time order. columnValue reads this same format back, so the two
        // must change together.
        const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    // A plain date is stored at midnight, 2024-03-05 as "2024-03-05 00:00:00", and comes back from
    // a DATETIME column as a date with time.
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QString:
        bindText(st, index, *static_cast<const QString*>(v.constData()));
        return;
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// The type follows the stored value, not the declared column: whole numbers come back as qlonglong
// even if they were bound from a bool or an int. NULL becomes an invalid QVariant.
QVariant columnValue(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, col));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, col);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, col)));
    }
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        // The length is asked for after sqlite3_column_text, so that it counts the bytes of the
        // UTF-8 form.
        const QString s = QString::fromUtf8(p, sqlite3_column_bytes(st, col));
        // An expression has no declared type, so a computed date comes back as text, as does a
        // DATETIME value in another format.
        const char* decl = sqlite3_column_decltype(st, col);
        if (decl && qstricmp(decl, "DATETIME") == 0) {
            const QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (dt.isValid()) return QVariant(dt);
        }
        return QVariant(s);
    }
    default:
        return QVariant();
    }
}

// ---- connection -------------------------------------------------------------------------------

Connection::Connection(WorkspaceState* owner, const QString& p, bool excl, bool ro, bool create)
    : path(p), exclusive(excl), readOnly(ro), ws(owner) {
    // Taken before the try block: if the lock is refused there is nothing to give back.
    FileLocks::instance().acquire(path, exclusive);
    // NOMUTEX leaves out the engine's own locking of the connection, so two threads must not use
    // one connection at the same time.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (create) flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    try {
        if (rc != SQLITE_OK) failSqlite(db, rc, path);
        // Result codes then carry their extended form, which flushChanges needs, as it passes on
        // nothing but the code.
        sqlite3_extended_result_codes(db, 1);
        // Another connection's lock is waited for up to 5000 milliseconds before the statement
        // fails as Locked.
        sqlite3_busy_timeout(db, 5000);
        // An unknown "name" must fail, not turn silently into a text literal.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // The engine opens a file it may not write for reading only, without a word.
        if (!readOnly && sqlite3_db_readonly(db, "main") == 1)
            failCannotWrite(path, QStringLiteral("the file may only be read"));
        // Reading the schema tells a database from any other file.
        runBesideTheFile(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!readOnly) {
            if (runBesideTheFile(QStringLiteral("PRAGMA journal_mode=WAL")) != QLatin1String("wal"))
                failNothingBeside(db, path);
            // WAL keeps the file sound at NORMAL; a power cut can lose only the last commits.
            runPlain(QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
        registerFunctions(db);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the database and the lock are
        // given up here. A failed open can still leave a handle that must be closed.
        sqlite3_close_v2(db);
        db = nullptr;
        FileLocks::instance().release(path, exclusive);
        throw;
    }
}

Connection::~Connection() {
    close();
}

QString Connection::runBesideTheFile(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    QString first;
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Copied before the finalize below, which frees the engine's text.
        first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return first;
    // The write-ahead log and its shared memory are files beside the database, made at the first read.
    const int ext = sqlite3_extended_errcode(db);
    const int prim = ext & 0xff;
    const bool nothingBeside = prim == SQLITE_CANTOPEN || prim == SQLITE_READONLY || prim == SQLITE_PERM ||
                               ext == SQLITE_IOERR_SHMOPEN || ext == SQLITE_IOERR_SHMSIZE;
    if (!readOnly && nothingBeside) failNothingBeside(db, path);
    failSqlite(db, rc);
}

// May be called repeatedly. The order matters: cached statements are finalized first, then the
// database is closed, and only then is the file lock released for others.
void Connection::close() {
    if (!db) return;
    clearCache();
    sqlite3_close_v2(db);
    db = nullptr;
    FileLocks::instance().release(path, exclusive);
}

sqlite3* Connection::handle() {
    if (!db) fail(errc::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    return db;
}

// Statement pointers handed out by prepare() are dead after this. The new generation number tells
// holders of such a pointer to prepare again.
void Connection::clearCache() {
    for (sqlite3_stmt* st : std::as_const(cache))
        sqlite3_finalize(st);
    cache.clear();
    ++cacheGeneration;
}

// Does not call syncTransaction, which itself uses this method to set savepoints. The engine's
// message copy is freed at once, because failSqlite reads the text from the connection.
void Connection::runPlain(const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) failStatement(rc);
}

void Connection::failStatement(int rc, const QString& context) {
    try {
        failSqlite(db, rc, context, &seenFileErrors);
    } catch (const DaoError& e) {
        noteEnding(e);
        throw;
    }
}

// The first cause is kept; later errors in the lost transaction do not replace it. syncTransaction
// clears it when the connection joins a new transaction.
void Connection::noteEnding(const DaoError& error) {
    if (transactionLost() && endingCause.isEmpty()) endingCause = error.description();
}

// Joins the workspace's open levels late, so a database that no statement touches has no savepoint
// to end. With level 2 and depth 0 it sets dao1 and then dao2; at equal depth it does nothing.
void Connection::syncTransaction() {
    if (!ws) return;
    // A statement now would run outside the transaction and commit by itself.
    if (transactionLost()) failTransactionEnded();
    if (txnDepth == 0 && ws->level > 0) endingCause.clear();
    while (txnDepth < ws->level) {
        // Counted before the savepoint is set. If dao1 is refused, depth 1 with no engine
        // transaction reads as lost, and later statements raise instead of committing by
        // themselves.
        ++txnDepth;
        runPlain(QStringLiteral("SAVEPOINT dao%1").arg(txnDepth));
    }
}

// The first savepoint turns the engine's autocommit off. Autocommit back on while levels are still
// counted means the engine has rolled everything back by itself.
bool Connection::transactionLost() const {
    return db && txnDepth > 0 && sqlite3_get_autocommit(db);
}

void Connection::failTransactionEnded() const {
    QString cause = endingCause;
    if (cause.endsWith(u'.')) cause.chop(1);
    fail(errc::TransactionEnded,
         QStringLiteral("The database engine ended the transaction on '%1' after an earlier error%2. "
                        "Nothing more can be done in it until it is rolled back.")
             .arg(QFileInfo(path).fileName(),
                  cause.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(cause)));
}

// Releasing dao1, the outermost savepoint, commits to the file; releasing a deeper one merges its
// changes into the level around it.
void Connection::releaseLevel(int level) {
    if (db) runPlain(QStringLiteral("RELEASE dao%1").arg(level));
}

// Undoes the level in the engine but leaves txnDepth alone; endLevel lowers it. A transaction
// already lost has nothing left to undo, so the call then succeeds.
void Connection::rollBackLevel(int level) {
    if (!db) return;
    clearCache();
    if (transactionLost()) return;
    // The outermost level is the engine's whole transaction: releasing its savepoint after rolling back
    // to it would commit an empty transaction, a write that a full disk refuses.
    if (level == 1) {
        runPlain(QStringLiteral("ROLLBACK"));
        return;
    }
    rollBackSavepoint(QStringLiteral("dao%1").arg(level));
}

void Connection::rollBackSavepoint(const QString& name) {
    if (sqlite3_get_autocommit(db)) return; // the engine rolled it back already
    try {
        runPlain(QStringLiteral("ROLLBACK TO ") + name);
        // ROLLBACK TO undoes the changes but keeps the savepoint open; the RELEASE takes it off
        // the stack.
        runPlain(QStringLiteral("RELEASE ") + name);
    } catch (const DaoError& refusal) {
        // The outer levels on this file go too; its statements then raise until they are rolled back.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Comes after the full rollback, since noteEnding records a cause only once the
        // transaction is gone.
        noteEnding(refusal);
        throw;
    }
}

// Writes the changed pages of an open transaction out without committing, so that a disk refusal
// can show before the commit.
void Connection::flushChanges() {
    // The connection's own error code is not set by a flush: the result code tells.
    const int rc = sqlite3_db_cacheflush(handle());
    if (rc != SQLITE_OK) failSqlite(nullptr, rc);
}

// The exact SQL text is the key, and the cache owns the statement: callers must not finalize it.
// Asking for the same text again resets the same statement, which ends a read still going on
// through it.
sqlite3_stmt* Connection::prepare(const QString& sql) {
    sqlite3* h = handle();
    if (sqlite3_stmt* st = cache.value(sql)) {
        sqlite3_reset(st);
        return st;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        failStatement(rc, sql);
    }
    // SQLite accepts a text that is empty or only a comment but gives no statement for it.
    if (!st) fail(errc::InvalidSql, QStringLiteral("Invalid SQL statement."));
    // A full cache is emptied whole, before the insert, so that the new statement survives.
    if (cache.size() >= 64) clearCache();
    cache.insert(sql, st);
    return st;
}

// Lets a caller keep its statement and skip the lookup by text. The held pointer is used only
// while the generation matches, as clearCache has freed it otherwise.
sqlite3_stmt* Connection::prepare(const QString& sql, sqlite3_stmt*& held, quint64& heldIn) {
    if (held && heldIn == cacheGeneration && db) {
        sqlite3_reset(held);
        return held;
    }
    held = prepare(sql);
    // Read after prepare(), which may itself have emptied the cache and raised the number.
    heldIn = cacheGeneration;
    return held;
}

// The count must match exactly. A cached statement keeps its earlier values through a reset, so a
// parameter left out would silently reuse the last one.
void Connection::bind(sqlite3_stmt* st, std::span<const QVariant> params, const QString& sql) {
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected != qsizetype(params.size()))
        fail(errc::TooFewParameters, QStringLiteral("Wrong number of parameters: expected %1, given %2 (%3)")
                                         .arg(expected)
                                         .arg(params.size())
                                         .arg(sql));
    for (int i = 0; i < int(params.size()); ++i)
        bindValue(st, i + 1, params[i]);
}

int Connection::run(const QString& sql, const Params& params) {
    // Done before preparing, so that a lost transaction is reported first and the statement is
    // compiled inside its savepoint.
    syncTransaction();
    return run(prepare(sql), params, sql);
}

// Steps to the end and discards the rows. The count returned has meaning after INSERT, UPDATE or
// DELETE; other statements leave the engine's previous count standing.
int Connection::run(sqlite3_stmt* st, std::span<const QVariant> params, const QString& sql) {
    syncTransaction();
    bind(st, params, sql);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st);
        failStatement(rc);
    }
    sqlite3_reset(st);
    return sqlite3_changes(db);
}

// ---- workspace state --------------------------------------------------------------------------

WorkspaceState::~WorkspaceState() {
    for (auto& [path, conn] : connections) {
        // Cut off first, so that nothing reaches back through the connection to a workspace that
        // is going away.
        conn->ws = nullptr;
        conn->close(); // a pending transaction is rolled back by closing
    }
}

void WorkspaceState::releaseIdle() {
    if (keepConnections) return;
    for (auto it = connections.begin(); it != connections.end();) {
        // A connection with an open level stays even without handles, since closing it would roll
        // back its pending changes.
        if (it->second->handles == 0 && it->second->txnDepth == 0) {
            it->second->close();
            it = connections.erase(it);
        } else {
            ++it;
        }
    }
}

// Picks the connections that have joined the innermost level. At level 2, one with depth 1 has run
// nothing since that level began and has no dao2 to release or roll back.
std::vector<Connection*> WorkspaceState::membersOfLevel() const {
    std::vector<Connection*> members;
    for (const auto& [path, conn] : connections)
        if (conn->txnDepth == level) members.push_back(conn.get());
    return members;
}

// The members must be gathered before this call, because membersOfLevel compares with the level
// lowered here. A connection at depth 2 of 2 ends at 1 of 1, and one that reaches 0 without
// handles is closed by releaseIdle.
void WorkspaceState::endLevel(const std::vector<Connection*>& members) {
    for (Connection* c : members)
        --c->txnDepth;
    --level;
    releaseIdle();
}

Handle::~Handle() {
    close();
}

// A second call does nothing, so the handle is counted off once. The count drops before
// releaseIdle, which may close the connection and remove it, so conn is not used after that.
void Handle::close() {
    if (!open) return;
    open = false;
    if (conn) --conn->handles;
    if (ws) ws->releaseIdle();
}

} // namespace detail
} // namespace platform::dao
