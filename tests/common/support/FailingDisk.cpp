#include "support/FailingDisk.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs shimVfs;
int failCode = SQLITE_OK;
sqlite3_int64 room = 0;  // bytes the failing files still take
std::string failingName; // empty: every file
int failErrno = 0;       // what a refused write leaves in errno; 0: errno as it was
// Each a part of the names of the files it holds for; none: no file.
std::optional<std::string> readOnlyFileName;
std::optional<std::string> besideRefusedName;
int besideErrno = 0;
std::optional<std::string> noSharedMemoryName;
// A change that waits for its statement.
std::string pendingStatement;
std::function<void()> pendingChange;

// Our file, followed in the same allocation by the real file system's own.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name; // valid until the file closes, as the engine promises
    int refusedErrno; // what the last refused write left in errno, as the system's file keeps it
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

bool failing(const char* name) {
    return failingName.empty() || (name && std::strstr(name, failingName.c_str()));
}

bool holds(const std::optional<std::string>& namePart, const char* name) {
    return namePart && name && std::strstr(name, namePart->c_str());
}

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// A file beside the database that the disk will not make: errno as the system leaves it.
bool refusedBeside(const char* databaseName, const std::string& file) {
    if (!holds(besideRefusedName, databaseName) || exists(file)) return false;
    errno = besideErrno;
    return true;
}

int shimClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int shimRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), buf, n, at);
}
int shimWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    if (failCode != SQLITE_OK && failing(reinterpret_cast<ShimFile*>(f)->name)) {
        if (room < n) {
            if (failErrno != 0) errno = reinterpret_cast<ShimFile*>(f)->refusedErrno = failErrno;
            return failCode;
        }
        room -= n;
    }
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
    return real(f)->pMethods->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int shimLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int shimUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int shimCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    const int refused = reinterpret_cast<ShimFile*>(f)->refusedErrno;
    if (op == SQLITE_FCNTL_LAST_ERRNO && refused != 0) {
        *static_cast<int*>(arg) = refused;
        return SQLITE_OK;
    }
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int shimDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    const char* name = reinterpret_cast<ShimFile*>(f)->name;
    if (refusedBeside(name, std::string(name) + "-shm")) return SQLITE_CANTOPEN;
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, p);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

// Version 2: the WAL's shared memory, no memory-mapped pages (every write goes through xWrite).
const sqlite3_io_methods shimMethods = {2,
                                        shimClose,
                                        shimRead,
                                        shimWrite,
                                        shimTruncate,
                                        shimSync,
                                        shimFileSize,
                                        shimLock,
                                        shimUnlock,
                                        shimCheckReservedLock,
                                        shimFileControl,
                                        shimSectorSize,
                                        shimDeviceCharacteristics,
                                        shimShmMap,
                                        shimShmLock,
                                        shimShmBarrier,
                                        shimShmUnmap,
                                        nullptr,
                                        nullptr};

// Version 1: no shared memory, so no write-ahead log.
const sqlite3_io_methods shimMethodsWithoutSharedMemory = [] {
    sqlite3_io_methods methods = shimMethods;
    methods.iVersion = 1;
    methods.xShmMap = nullptr;
    methods.xShmLock = nullptr;
    methods.xShmBarrier = nullptr;
    methods.xShmUnmap = nullptr;
    return methods;
}();

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<ShimFile*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->name = name;
    file->refusedErrno = 0;
    file->base.pMethods = nullptr;
    const bool mainFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (mainFile && holds(readOnlyFileName, name))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    if (!mainFile && name && refusedBeside(name, name)) return SQLITE_CANTOPEN;
    const int rc = realVfs->xOpen(realVfs, name, file->real, flags, outFlags);
    if (file->real->pMethods)
        file->base.pMethods =
            holds(noSharedMemoryName, name) ? &shimMethodsWithoutSharedMemory : &shimMethods;
    return rc;
}

int onStatementStart(unsigned, void*, void* statement, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (pendingStatement.empty() || !sql || !std::strstr(sql, pendingStatement.c_str())) return 0;
    pendingStatement.clear();
    std::exchange(pendingChange, {})();
    return 0;
}

// Run by the engine for each connection it opens.
int watchStatements(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatementStart, nullptr);
    return SQLITE_OK;
}

void (*const watcher)() = reinterpret_cast<void (*)()>(watchStatements);

} // namespace

FailingDisk::FailingDisk() {
    realVfs = sqlite3_vfs_find(nullptr);
    shimVfs = *realVfs;
    shimVfs.zName = "failingdisk";
    shimVfs.szOsFile = int(sizeof(ShimFile)) + realVfs->szOsFile;
    shimVfs.xOpen = shimOpen;
    sqlite3_vfs_register(&shimVfs, 1);
    sqlite3_auto_extension(watcher);
}

FailingDisk::~FailingDisk() {
    heal();
    sqlite3_cancel_auto_extension(watcher);
    sqlite3_vfs_unregister(&shimVfs);
    sqlite3_vfs_register(realVfs, 1);
}

void FailingDisk::failWrites(int code, const QString& fileNamePart, int systemError) {
    failingName = fileNamePart.toStdString();
    failCode = code;
    failErrno = systemError;
    room = 0;
}

void FailingDisk::failWritesFrom(const QString& statementPart, int code, const QString& fileNamePart) {
    changeFrom(statementPart, [this, code, fileNamePart] { failWrites(code, fileNamePart); });
}

void FailingDisk::changeFrom(const QString& statementPart, std::function<void()> change) {
    pendingStatement = statementPart.toStdString();
    pendingChange = std::move(change);
}

void FailingDisk::roomFor(qint64 bytes, const QString& fileNamePart) {
    failWrites(SQLITE_FULL, fileNamePart);
    room = bytes;
}

void FailingDisk::makeReadOnly(ReadOnly what, const QString& fileNamePart) {
    if (what == ReadOnly::Folder)
        refuseFilesBeside(fileNamePart, EACCES);
    else
        readOnlyFileName = fileNamePart.toStdString();
}

void FailingDisk::refuseFilesBeside(const QString& fileNamePart, int systemError) {
    besideRefusedName = fileNamePart.toStdString();
    besideErrno = systemError;
}

void FailingDisk::shareNoMemory(const QString& fileNamePart) {
    noSharedMemoryName = fileNamePart.toStdString();
}

void FailingDisk::heal() {
    failCode = SQLITE_OK;
    failErrno = 0;
    pendingStatement.clear();
    pendingChange = {};
    readOnlyFileName.reset();
    besideRefusedName.reset();
    noSharedMemoryName.reset();
}
