#pragma once

#include <QString>
#include <QTemporaryDir>

// A disk small enough to fill to its last page: a file system in memory, mounted for one test alone,
// on which every temporary folder of the test is made. The system then answers as a full disk does: a
// write takes what room is left, and the next one says "No space left on device".
//
// Mounting needs a mount namespace of the test's own, and only a program with one thread may enter one,
// so such a test runs again as a program of its own for it:
//
//   TEST(Suite, Name) {
//       if (!testsupport::runInOwnMountNamespace()) return;
//       testsupport::SmallDisk disk;
//       ...
//   }
//
// In the test program the call runs that program, fails the test where it failed and returns false; in
// that program it returns true. Where the machine gives an ordinary user no namespace of their own, the
// test is skipped, saying so.
namespace testsupport {

[[nodiscard]] bool runInOwnMountNamespace();

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes = qint64(16) << 20);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    QString path() const { return mountPoint.path(); }
    static constexpr qint64 pageSize = 4096; // the disk's unit of room

    // Takes all the room there is but `room` bytes (whole pages), with a file of its own.
    void fill(qint64 room = 0);
    void unfill();       // gives that room back
    qint64 room() const; // bytes free

private:
    QTemporaryDir mountPoint;
    QString temporaryFoldersBefore;
};

} // namespace testsupport
