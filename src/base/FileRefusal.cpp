#include "base/FileRefusal.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace base {

bool FileRefusal::diskFull() const {
    return systemError != 0 ? isNoRoom(systemError) : error == QFileDevice::ResourceError;
}

bool FileRefusal::diskFailed() const {
    return systemError == EIO;
}

FileRefusal systemRefusal(int e) {
    return {isNoRoom(e) ? QFileDevice::ResourceError : QFileDevice::WriteError,
            QString::fromLocal8Bit(std::strerror(e)), e};
}

FileRefusal deviceRefusal(const QFileDevice& file, int e, QFileDevice::FileError fallback) {
    if (e != 0) {
        FileRefusal r = systemRefusal(e);
        if (!isNoRoom(e) && file.error() != QFileDevice::NoError) r.error = file.error();
        return r;
    }
    return {file.error() == QFileDevice::NoError ? fallback : file.error(), file.errorString()};
}

bool isNoRoom(int e) {
    return e == ENOSPC || e == EDQUOT || e == EFBIG;
}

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

int diskErrorNumber(const FileRefusal& refusal) {
    if (refusal.diskFull()) return errDiskFull;
    if (refusal.diskFailed()) return errDeviceIo;
    return 0;
}

} // namespace base
