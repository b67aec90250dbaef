#pragma once

#include <QString>

#include <cstddef>

// Makes the system refuse, while it lives, a call a disk can refuse after a file's bytes were taken: the
// next sync of a file whose path holds a text, the next renames onto a path, or the writes to a file.
// The refused call answers -1 with the given errno (EIO for a failing disk, ENOSPC for a full one), as
// the system does; every other call goes through. It can also end the program between two of the calls
// that change what a disk holds, as a kill or a power cut does. It stands in for the file system under
// the whole test program: the program's own calls and Qt's alike.
class RefusedFileCalls {
public:
    RefusedFileCalls() = default;
    ~RefusedFileCalls();
    RefusedFileCalls(const RefusedFileCalls&) = delete;
    RefusedFileCalls& operator=(const RefusedFileCalls&) = delete;

    void refuseSync(const QString& pathPart, int error);
    // The next sync of the file or folder at exactly `path`.
    void refuseSyncOf(const QString& path, int error);
    // Each call refuses one more rename onto `toPath`, in the order given.
    void refuseRename(const QString& toPath, int error);
    // Every write to a file whose path holds `pathPart`.
    void refuseWrites(const QString& pathPart, int error);
    // The next write to a file whose path holds `pathPart` takes only its first `firstPart` bytes and
    // the write after it is refused once with `error`: the system gives a short count, as a disk full for
    // a moment does, and a writer asking for the rest is then given it.
    void takeNextWriteInTwoParts(const QString& pathPart, size_t firstPart, int error);
    int refusedCalls() const; // how many calls were refused so far

    // The `n`-th call from now (1 the next) of sync, rename, link or unlink ends the program before it
    // is made, with exit status `endedStatus`.
    void endProgramAtCall(int n);
    static constexpr int endedStatus = 86;
};
