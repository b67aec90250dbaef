#include "base/FileWriting.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

// Writes `bytes` from `done` on, asking for the rest after a short write; `done` counts what went.
FileRefusal writeFrom(QFileDevice& file, QByteArrayView bytes, qsizetype& done) {
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0) return deviceRefusal(file, errno);
        done += n;
    }
    return {};
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// A new file `path` holding `bytes`, on the disk when this returns nothing. Given a `mode`, it is made for
// its owner alone and then given that mode, so that a private file is never readable by others on its
// way; else it takes the default mode of a new file.
FileRefusal writeNewFile(const QString& path, QByteArrayView bytes, std::optional<mode_t> mode) {
    QFile file(path);
    errno = 0;
    const bool opened = mode ? file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                                         QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                             : file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
    if (!opened) return deviceRefusal(file, errno, QFileDevice::OpenError);
    // A file system that keeps no modes leaves it to its owner, never wider than the old file.
    if (mode) (void)::fchmod(file.handle(), *mode);
    if (const FileRefusal written = writeAll(file, bytes)) return written;
    if (::fsync(file.handle()) != 0) return systemRefusal(errno);
    return {};
}

// The old backup goes, also when read-only, and `path` (when there is one) becomes the backup: a second
// name of the same file, else, where the file system makes none, a copy.
FileRefusal keepAsBackup(const QString& path, bool exists, const QString& backup) {
    if (::unlink(native(backup).constData()) != 0 && errno != ENOENT) return systemRefusal(errno);
    if (!exists || ::link(native(path).constData(), native(backup).constData()) == 0) return {};
    QFile original(path);
    if (original.copy(backup)) return {};
    return {QFileDevice::CopyError, original.errorString()};
}

// The folder of `path` keeps its names on the disk: a rename is not kept until its folder is synced.
FileRefusal syncFolderOf(const QString& path) {
    const int fd =
        ::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return systemRefusal(errno);
    const int refused = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return refused != 0 ? systemRefusal(refused) : FileRefusal{};
}

} // namespace

FileRefusal writeAll(QFileDevice& file, QByteArrayView bytes) {
    qsizetype done = 0;
    return writeFrom(file, bytes, done);
}

FileRefusal flushAll(QFileDevice& file) {
    for (;;) {
        const qint64 before = file.bytesToWrite();
        errno = 0;
        if (file.flush()) return {};
        const int e = errno;
        const qint64 left = file.bytesToWrite();
        if (left == 0 || left >= before) return deviceRefusal(file, e);
        file.unsetError(); // part went: the rest tells why the disk stopped
    }
}

FileRefusal appendWholeLines(QFileDevice& file, QByteArrayView lines) {
    qsizetype done = 0;
    const FileRefusal refused = writeFrom(file, lines, done);
    if (refused && done > 0) {
        // Half a line would glue the next record onto it. The cut is taken from the end the file has now,
        // which is where the half line lies even when another writer appended before this one.
        const qsizetype whole = qsizetype(std::string_view(lines.data(), size_t(done)).rfind('\n') + 1);
        (void)file.resize(file.size() - (done - whole));
    }
    return refused;
}

FileRefusal renameFile(const QString& from, const QString& to) {
    if (::rename(native(from).constData(), native(to).constData()) == 0) return {};
    FileRefusal r = systemRefusal(errno);
    r.error = QFileDevice::RenameError;
    return r;
}

FileRefusal commitWhole(QSaveFile& file) {
    if (!file.isOpen()) return {QFileDevice::OpenError, file.errorString()};
    if (const FileRefusal flushed = flushAll(file)) return flushed;
    if (::fsync(file.handle()) != 0) return systemRefusal(errno);
    errno = 0;
    if (!file.commit()) return deviceRefusal(file, errno, QFileDevice::RenameError);
    return {};
}

Replacement replaceWhole(const QString& path, QByteArrayView bytes, const QString& backup) {
    const QString fresh = path + QStringLiteral(".new");
    (void)::unlink(native(fresh).constData()); // left by a replacement that was cut off
    struct stat old {};
    const bool exists = ::stat(native(path).constData(), &old) == 0;
    const std::optional<mode_t> mode = exists ? std::optional<mode_t>(old.st_mode & 07777) : std::nullopt;
    FileRefusal refused = writeNewFile(fresh, bytes, mode);
    if (!refused) refused = keepAsBackup(path, exists, backup);
    if (!refused) refused = renameFile(fresh, path);
    if (refused) {
        (void)::unlink(native(fresh).constData());
        return {refused, false};
    }
    return {syncFolderOf(path), true};
}

} // namespace base
