#include "support/OrdinaryUser.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// The user and group "nobody" of Debian: no file of the system is theirs.
constexpr uid_t ordinaryUid = 65534;
constexpr gid_t ordinaryGid = 65534;
constexpr long unchanged = -1;

bool runningAsRoot() {
    return ::geteuid() == 0;
}

// The system calls themselves, which change only the calling thread; the C library's wrappers would
// change every thread of the program. The saved user stays root, so that root can be taken back.
// 0, or the errno of the first call refused.
int becomeUser(long uid, long gid, const gid_t* groups, size_t groupCount) {
    const auto call = [](long result) { return result == 0 ? 0 : errno; };
    int e = 0;
    if (uid != 0) {
        if (!e) e = call(::syscall(SYS_setgroups, groupCount, groups));
        if (!e) e = call(::syscall(SYS_setresgid, gid, gid, unchanged));
        if (!e) e = call(::syscall(SYS_setresuid, uid, uid, unchanged));
    } else {
        if (!e) e = call(::syscall(SYS_setresuid, uid, uid, unchanged));
        if (!e) e = call(::syscall(SYS_setresgid, gid, gid, unchanged));
        if (!e) e = call(::syscall(SYS_setgroups, groupCount, groups));
    }
    if (!e && (::geteuid() != uid_t(uid) || ::getegid() != gid_t(gid))) e = EPERM;
    return e;
}

gid_t rootGroups[NGROUPS_MAX];
int rootGroupCount = 0;

int becomeRootAgain() {
    return becomeUser(0, 0, rootGroups, size_t(rootGroupCount > 0 ? rootGroupCount : 0));
}
} // namespace

OrdinaryUser::OrdinaryUser() : asRoot(runningAsRoot()) {
    if (!asRoot) return;
    rootGroupCount = ::getgroups(NGROUPS_MAX, rootGroups);
    const int refused = becomeUser(ordinaryUid, ordinaryGid, nullptr, 0);
    if (refused == 0) return;
    // What ran as root would prove nothing of an ordinary user.
    (void)becomeRootAgain();
    asRoot = false;
    ADD_FAILURE() << "could not become the ordinary user " << ordinaryUid << ": " << std::strerror(refused)
                  << "; the test would run as root";
}

OrdinaryUser::~OrdinaryUser() {
    if (!asRoot) return;
    if (const int refused = becomeRootAgain())
        ADD_FAILURE() << "could not become root again: " << std::strerror(refused);
}

void OrdinaryUser::own(const QString& path) {
    if (runningAsRoot()) (void)::chown(QFile::encodeName(path).constData(), ordinaryUid, ordinaryGid);
}
