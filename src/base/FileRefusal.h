#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

// Why the disk would not take a file's bytes, in the system's own words, and what the disk did: it is
// full, it failed, or the file or its medium may only be read. A write the system cut short (a full
// disk takes the bytes of its last page, then refuses) says nothing of its cause; only the next write of
// the rest does, so the writers here always ask for the rest before they give up.
namespace base {

struct FileRefusal {
    QFileDevice::FileError error = QFileDevice::NoError;
    QString reason;      // the system's words
    int systemError = 0; // errno, 0 when not known
    explicit operator bool() const { return error != QFileDevice::NoError; }
    bool diskFull() const;   // no room left for the file
    bool diskFailed() const; // the disk could not read or write
};

// The refusal the system gave as errno `e`.
[[nodiscard]] FileRefusal systemRefusal(int e);
// What `file` says after a failed call that left errno `e` (0: none); `fallback` when it says nothing.
[[nodiscard]] FileRefusal deviceRefusal(const QFileDevice& file, int e,
                                        QFileDevice::FileError fallback = QFileDevice::WriteError);
// Whether errno `e` says there is no room: a full disk, a full quota, or a file as large as it may grow.
[[nodiscard]] bool isNoRoom(int e);

// Writes all of `bytes`, asking for the rest after a short write; the refusal when the disk took less.
[[nodiscard]] FileRefusal writeAll(QFileDevice& file, QByteArrayView bytes);
// Writes out what `file` holds in its buffer, the same way.
[[nodiscard]] FileRefusal flushAll(QFileDevice& file);

// Renames `from` to `to` as the system does, putting it in place of a file `to`; the refusal, if any.
[[nodiscard]] FileRefusal renameFile(const QString& from, const QString& to);

// The run-time error numbers of a disk that refused a file: it is full, or it failed to read or write.
inline constexpr int errDiskFull = 61;
inline constexpr int errDeviceIo = 57;
// The number of a refusal that the disk caused, or 0.
[[nodiscard]] int diskErrorNumber(const FileRefusal& refusal);

} // namespace base
