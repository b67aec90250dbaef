#include "support/OrdinaryUser.h"

#include <QFile>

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
void becomeUser(long uid, long gid, const gid_t* groups, size_t groupCount) {
    if (uid != 0) {
        (void)::syscall(SYS_setgroups, groupCount, groups);
        (void)::syscall(SYS_setresgid, gid, gid, unchanged);
        (void)::syscall(SYS_setresuid, uid, uid, unchanged);
    } else {
        (void)::syscall(SYS_setresuid, uid, uid, unchanged);
        (void)::syscall(SYS_setresgid, gid, gid, unchanged);
        (void)::syscall(SYS_setgroups, groupCount, groups);
    }
}

gid_t rootGroups[NGROUPS_MAX];
int rootGroupCount = 0;
} // namespace

OrdinaryUser::OrdinaryUser() : asRoot(runningAsRoot()) {
    if (!asRoot) return;
    rootGroupCount = ::getgroups(NGROUPS_MAX, rootGroups);
    becomeUser(ordinaryUid, ordinaryGid, nullptr, 0);
}

OrdinaryUser::~OrdinaryUser() {
    if (!asRoot) return;
    becomeUser(0, 0, rootGroups, size_t(rootGroupCount > 0 ? rootGroupCount : 0));
}

void OrdinaryUser::own(const QString& path) {
    if (runningAsRoot()) (void)::chown(QFile::encodeName(path).constData(), ordinaryUid, ordinaryGid);
}
