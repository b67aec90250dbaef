#pragma once

#include <QString>

// Makes the system refuse, while it lives, a call a disk can refuse after a file's bytes were taken: the
// next sync of a file whose path holds a text, or the next rename onto a path. The refused call answers
// -1 with the given errno (EIO for a failing disk, ENOSPC for a full one), as the system does; every
// other call goes through. It stands in for the file system under the whole test program: the
// program's own calls and Qt's alike.
class RefusedFileCalls {
public:
    RefusedFileCalls() = default;
    ~RefusedFileCalls();
    RefusedFileCalls(const RefusedFileCalls&) = delete;
    RefusedFileCalls& operator=(const RefusedFileCalls&) = delete;

    void refuseSync(const QString& pathPart, int error);
    void refuseRename(const QString& toPath, int error);
    int refusedCalls() const; // how many calls were refused so far
};
