#include "support/RefusedFileCalls.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace {

struct Refusal {
    std::string path; // empty: none
    int error = 0;
    bool exact = false; // the whole path, else a part of it
};
Refusal syncRefusal;
std::deque<Refusal> renameRefusals;
std::atomic<int> refused{0};

// A write rule: every write refused, or the next one taken in two parts.
struct WriteRule {
    std::string pathPart; // empty: none
    int error = 0;
    bool inTwoParts = false;
    size_t firstPart = 0;
    bool firstPartTaken = false;
};
WriteRule writeRule;

int callsUntilEnd = 0; // 0: the program is not ended

bool matches(const Refusal& r, const char* path) {
    if (r.path.empty() || !path) return false;
    return r.exact ? r.path == path : std::strstr(path, r.path.c_str()) != nullptr;
}

// The errno to refuse the call on `path` with, or 0 to let it through; a refusal is used once.
int refusalFor(Refusal& r, const char* path) {
    if (!matches(r, path)) return 0;
    const int error = r.error;
    r = {};
    return error;
}

std::string pathOf(int fd) {
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

int refuseWith(int error) {
    ++refused;
    errno = error;
    return -1;
}

// A call that changes what the disk holds is about to be made.
void changingTheDisk() {
    if (callsUntilEnd > 0 && --callsUntilEnd == 0) ::_exit(RefusedFileCalls::endedStatus);
}

// A sync of `fd` through `real`, or its refusal; the file's path is looked up only while one is set.
int syncOrRefuse(int fd, int (*real)(int)) {
    changingTheDisk();
    if (const int error = syncRefusal.path.empty() ? 0 : refusalFor(syncRefusal, pathOf(fd).c_str()))
        return refuseWith(error);
    return real(fd);
}

} // namespace

// The test program's own definitions come before the C library's for the program and for Qt.
extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    return syncOrRefuse(fd, real);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    return syncOrRefuse(fd, real);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    changingTheDisk();
    if (!renameRefusals.empty() && matches(renameRefusals.front(), to)) {
        const int error = renameRefusals.front().error;
        renameRefusals.pop_front();
        return refuseWith(error);
    }
    return real(from, to);
}

extern "C" int link(const char* from, const char* to) noexcept {
    static const auto real = next<int (*)(const char*, const char*)>("link");
    changingTheDisk();
    return real(from, to);
}

extern "C" int unlink(const char* path) noexcept {
    static const auto real = next<int (*)(const char*)>("unlink");
    changingTheDisk();
    return real(path);
}

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    WriteRule& r = writeRule;
    if (r.pathPart.empty() || !std::strstr(pathOf(fd).c_str(), r.pathPart.c_str()))
        return real(fd, bytes, count);
    if (!r.inTwoParts) return refuseWith(r.error);
    if (!r.firstPartTaken) {
        r.firstPartTaken = true;
        return real(fd, bytes, count < r.firstPart ? count : r.firstPart);
    }
    const int error = r.error;
    r = {};
    return refuseWith(error);
}

RefusedFileCalls::~RefusedFileCalls() {
    syncRefusal = {};
    renameRefusals.clear();
    writeRule = {};
    callsUntilEnd = 0;
    refused = 0;
}

void RefusedFileCalls::refuseSync(const QString& pathPart, int error) {
    syncRefusal = {QFile::encodeName(pathPart).toStdString(), error, false};
}

void RefusedFileCalls::refuseSyncOf(const QString& path, int error) {
    syncRefusal = {QFile::encodeName(path).toStdString(), error, true};
}

void RefusedFileCalls::refuseRename(const QString& toPath, int error) {
    renameRefusals.push_back({QFile::encodeName(toPath).toStdString(), error, true});
}

void RefusedFileCalls::refuseWrites(const QString& pathPart, int error) {
    writeRule = {QFile::encodeName(pathPart).toStdString(), error};
}

void RefusedFileCalls::takeNextWriteInTwoParts(const QString& pathPart, size_t firstPart, int error) {
    writeRule = {QFile::encodeName(pathPart).toStdString(), error, true, firstPart};
}

int RefusedFileCalls::refusedCalls() const {
    return refused;
}

void RefusedFileCalls::endProgramAtCall(int n) {
    callsUntilEnd = n;
}
