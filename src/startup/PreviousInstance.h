#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One instance per user and executable: a lock file in the user's runtime folder, named after the
// executable, held for as long as this object lives.
namespace startup {

class InstanceLock {
public:
    explicit InstanceLock(const QString& executable);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when an instance started earlier by the same user holds the lock.
    [[nodiscard]] bool acquire();
    QString path() const;

private:
    std::unique_ptr<QLockFile> lock;
    QString lockPath;
};

// The program's own lock, taken by the splash form: true when another instance runs.
bool previousInstanceRunning(const QString& executable);
void releaseInstanceLock(); // for tests

} // namespace startup
