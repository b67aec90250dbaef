#include "support/RefusedFileCalls.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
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
Refusal renameRefusal;
std::atomic<int> refused{0};

// The errno to refuse the call on `path` with, or 0 to let it through; a refusal is used once.
int refusalFor(Refusal& r, const char* path) {
    if (r.path.empty() || !path) return 0;
    if (r.exact ? r.path != path : !std::strstr(path, r.path.c_str())) return 0;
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

// A sync of `fd` through `real`, or its refusal; the file's path is looked up only while one is set.
int syncOrRefuse(int fd, int (*real)(int)) {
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
    if (const int error = refusalFor(renameRefusal, to)) return refuseWith(error);
    return real(from, to);
}

RefusedFileCalls::~RefusedFileCalls() {
    syncRefusal = {};
    renameRefusal = {};
    refused = 0;
}

void RefusedFileCalls::refuseSync(const QString& pathPart, int error) {
    syncRefusal = {QFile::encodeName(pathPart).toStdString(), error, false};
}

void RefusedFileCalls::refuseRename(const QString& toPath, int error) {
    renameRefusal = {QFile::encodeName(toPath).toStdString(), error, true};
}

int RefusedFileCalls::refusedCalls() const {
    return refused;
}
