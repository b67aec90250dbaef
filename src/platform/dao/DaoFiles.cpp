/*
 * Rewrites database files compactly and keeps the accounts of a workgroup file, both through
 * short-lived connections of its own. Compaction holds an exclusive file lock, empties the
 * write-ahead log and lets SQLite write a fresh copy, which either stays at its destination or is
 * renamed over the source. Accounts are stored as a salt, a PBKDF2 hash and its round count, and
 * verification derives the hash again from the stored values.
 */
#include "platform/dao/DaoInternal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cstdio>

#include <sys/stat.h>

// Compaction and the workgroup file.
namespace platform::dao {

using namespace detail;

namespace {

// A plain connection for the layer's own use of a file (no workspace, no lock bookkeeping).
class RawDb {
public:
    RawDb(const QString& path, int flags) {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        // SQLite usually hands back a handle even when opening fails, and the destructor does not
        // run for a constructor that throws, so the handle is closed here.
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(db);
            db = nullptr;
            failSqlite(nullptr, rc, path);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 5000);
    }
    ~RawDb() { sqlite3_close_v2(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            failSqlite(db, rc);
        }
        return st;
    }
    void exec(const char* sql) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) failSqlite(db, rc);
    }
    sqlite3* db = nullptr;
};

// Declared after its RawDb, so that the statement is finalised before the connection closes, also
// when an error is thrown.
struct Finalize {
    sqlite3_stmt* st;
    ~Finalize() { sqlite3_finalize(st); }
};

// If acquire() throws, the object was never constructed, so release() is not called for a lock
// that was not obtained.
struct LockHold {
    QString path;
    bool exclusive;
    LockHold(QString p, bool e) : path(std::move(p)), exclusive(e) {
        FileLocks::instance().acquire(path, exclusive);
    }
    ~LockHold() { FileLocks::instance().release(path, exclusive); }
};

// The write-ahead log's frames go into the file first, so that the log left beside it holds nothing the
// file lacks; a disk that cannot take them fails the compaction before anything else is written.
void checkpointFully(RawDb& db) {
    sqlite3_stmt* st = db.prepare("PRAGMA wal_checkpoint(TRUNCATE)");
    Finalize fin{st};
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) failSqlite(db.db, rc);
    if (rc == SQLITE_ROW && sqlite3_column_int(st, 0) != 0)
        fail(errc::Locked, QStringLiteral("Could not update; currently locked."));
}

// The checkpoint comes first, then VACUUM INTO writes the copy; what a failed copy leaves behind
// is removed before the error is raised.
void vacuumInto(const QString& source, const QString& destination) {
    RawDb src(source, SQLITE_OPEN_READWRITE);
    checkpointFully(src);
    sqlite3_stmt* st = src.prepare("VACUUM INTO ?");
    Finalize fin{st};
    const QByteArray dst = QFile::encodeName(destination);
    sqlite3_bind_text(st, 1, dst.constData(), int(dst.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
        (void)RemoveDatabaseFiles(destination);
        failSqlite(src.db, rc, source);
    }
}

} // namespace

void CompactDatabase(const QString& source, const QString& destination) {
    if (!QFileInfo::exists(source))
        fail(errc::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(source));
    if (QFileInfo::exists(destination))
        fail(errc::DatabaseExists, QStringLiteral("Database already exists."));
    LockHold lock(canonicalPath(source), true);
    vacuumInto(source, destination);
}

// The source stays in place until the rename at the end, and both failures after the copy was made
// remove the copy. Since rename() cannot cross file systems, tempPath has to lie on the same one
// as the database.
void CompactDatabaseInPlace(const QString& path, const QString& tempPath) {
    if (!QFileInfo::exists(path))
        fail(errc::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    if (QFileInfo::exists(tempPath)) fail(errc::DatabaseExists, QStringLiteral("Database already exists."));
    const QString canonical = canonicalPath(path);
    LockHold lock(canonical, true);
    vacuumInto(canonical, tempPath);
    // The engine makes the copy with its own mode: a file only its owner might read would be open to
    // all once the copy replaced it.
    struct stat original {};
    if (::stat(QFile::encodeName(canonical).constData(), &original) != 0 ||
        ::chmod(QFile::encodeName(tempPath).constData(), original.st_mode & 07777) != 0) {
        (void)RemoveDatabaseFiles(tempPath);
        fail(errc::CannotOpen, QStringLiteral("The compacted copy could not replace '%1'.").arg(path));
    }
    // The log beside the file is empty since the checkpoint, and it would not match the copy.
    for (const char* suffix : {"-wal", "-shm"})
        QFile::remove(canonical + QLatin1String(suffix));
    if (::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(canonical).constData()) != 0) {
        (void)RemoveDatabaseFiles(tempPath);
        fail(errc::CannotOpen, QStringLiteral("The compacted copy could not replace '%1'.").arg(path));
    }
}

// A file that does not exist counts as gone, and one failed removal does not stop the others.
// Beside a.db the names tried are a.db-journal, a.db-wal and a.db-shm.
bool RemoveDatabaseFiles(const QString& path) {
    bool gone = true;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        if (QFileInfo::exists(file) && !QFile::remove(file)) gone = false;
    }
    return gone;
}

// ---- workgroup --------------------------------------------------------------------------------

namespace {

// Stored with each account and read back by verify(), so a new value here applies to accounts
// written afterwards while existing hashes still match.
constexpr int kRounds = 20000;

QByteArray digest(const QString& password, const QByteArray& salt, int rounds) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds,
                                              32);
}

// Differences are gathered over the full length instead of stopping at the first one, so the time
// taken does not tell how many leading bytes agree.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

void Workgroup::create(const QString& path) {
    if (QFileInfo::exists(path)) fail(errc::DatabaseExists, QStringLiteral("Database already exists."));
    RawDb db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.exec("CREATE TABLE MSysAccounts (Name TEXT(64) COLLATE NOCASE PRIMARY KEY, Salt LONGBINARY, "
            "Hash LONGBINARY, Rounds LONG)");
}

// The name column compares without regard to ASCII case, so adding "Admin" when "ADMIN" exists
// replaces that row, with a new salt and hash.
void Workgroup::addAccount(const QString& path, const QString& user, const QString& password) {
    if (!QFileInfo::exists(path))
        fail(errc::WorkgroupMissing, QStringLiteral("The workgroup information file is missing."));
    QByteArray salt(16, '\0');
    // Four 32-bit values fill the 16 bytes; a salt whose length is no multiple of 4 would keep
    // zero bytes at its end.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    const QByteArray hash = digest(password, salt, kRounds);
    RawDb db(path, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* st =
        db.prepare("INSERT OR REPLACE INTO MSysAccounts (Name, Salt, Hash, Rounds) VALUES (?,?,?,?)");
    Finalize fin{st};
    const QByteArray name = user.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, salt.constData(), int(salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 3, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 4, kRounds);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) failSqlite(db.db, rc);
}

// A missing file, an unknown name or a row without a usable salt and round count answers false; a
// file that cannot be opened or lacks the table raises an error from RawDb instead.
bool Workgroup::verify(const QString& path, const QString& user, const QString& password) {
    if (!QFileInfo::exists(path)) return false;
    RawDb db(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = db.prepare("SELECT Salt, Hash, Rounds FROM MSysAccounts WHERE Name = ?");
    Finalize fin{st};
    const QByteArray name = user.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_ROW) return false;
    const QByteArray salt = columnValue(st, 0).toByteArray();
    const QByteArray hash = columnValue(st, 1).toByteArray();
    const int rounds = sqlite3_column_int(st, 2);
    if (rounds <= 0 || salt.isEmpty()) return false;
    return sameBytes(digest(password, salt, rounds), hash);
}

} // namespace platform::dao
