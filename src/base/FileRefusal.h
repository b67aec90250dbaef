#pragma once

#include <QFileDevice>
#include <QString>

// Why the disk would not take a file's bytes, in the system's own words, and what the disk did: it is
// full, it failed, or the file or its medium may only be read; the numbers and the sentence by which the
// program reports it.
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

// The error numbers by which the program reports a file it could not write (the run-time's numbers),
// and the database engine's own numbers for the disk's two refusals.
namespace fileerr {
inline constexpr int badFileName = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int deviceIo = 57; // the disk failed to read or write
inline constexpr int diskFull = 61;
inline constexpr int permissionDenied = 70; // also a read-only file
inline constexpr int pathFileAccess = 75;
inline constexpr int pathNotFound = 76;
inline constexpr int databaseDiskIo = 3043;
inline constexpr int databaseDiskFull = 3183;
} // namespace fileerr

// The number of a refusal that the disk caused, or 0.
[[nodiscard]] int diskErrorNumber(const FileRefusal& refusal);

// The sentence that follows a message showing only an error number when the disk was its cause: the
// numbers of a full disk and of a failing one above. Nothing for any other number.
[[nodiscard]] QString diskSentence(int errorNumber);
// `message`, then that sentence after `separator` when there is one (two blanks after a full stop).
[[nodiscard]] QString withDiskSentence(const QString& message, int errorNumber,
                                       const QString& separator = QStringLiteral("  "));

} // namespace base
