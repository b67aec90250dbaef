/*
 * Keeps a second copy of an executable from starting by holding a lock file through one
 * process-wide InstanceLock. previousInstanceRunning both asks and takes the lock.
 */
#include "startup/PreviousInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace startup {

namespace {
std::unique_ptr<InstanceLock>& programLock() {
    static std::unique_ptr<InstanceLock> l;
    return l;
}

QString runtimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}
} // namespace

InstanceLock::InstanceLock(const QString& executable)
    : lockPath(QDir(runtimeFolder()).filePath(executable + QStringLiteral(".lock"))) {}

// Defined here because the unique_ptr needs the complete QLockFile, which the header only
// declares.
InstanceLock::~InstanceLock() = default;

bool InstanceLock::acquire() {
    lock = std::make_unique<QLockFile>(lockPath);
    // The default limit of 30 seconds would let another copy take over a lock still in use.
    lock->setStaleLockTime(0); // only a lock whose process has gone is stale
    if (lock->tryLock(0)) return true;
    lock.reset();
    return false;
}

QString InstanceLock::path() const {
    return lockPath;
}

bool previousInstanceRunning(const QString& executable) {
    auto& l = programLock();
    // This process already holds the lock, so a repeated call does not find itself.
    if (l) return false;
    auto candidate = std::make_unique<InstanceLock>(executable);
    if (!candidate->acquire()) return true;
    l = std::move(candidate);
    return false;
}

void releaseInstanceLock() {
    programLock().reset();
}

} // namespace startup
