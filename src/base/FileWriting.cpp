#include "base/FileWriting.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace base {

FileRefusal writeAll(QFileDevice& file, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0) return deviceRefusal(file, errno);
        done += n;
    }
    return {};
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

FileRefusal renameFile(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return {};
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

} // namespace base
