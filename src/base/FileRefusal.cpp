/*
 * Turns errno and Qt's file error into one FileRefusal, then into an error number and its
 * sentence; a known errno outweighs Qt's error in telling what the disk did.
 */
#include "base/FileRefusal.h"

#include <cerrno>
#include <cstring>

namespace base {

bool FileRefusal::diskFull() const {
    // ResourceError counts only without an errno: EIO beside it means a failed disk, not a full
    // one.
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
        // Qt's own error replaces the general WriteError, but never the ResourceError that marks a
        // lack of room.
        if (!isNoRoom(e) && file.error() != QFileDevice::NoError) r.error = file.error();
        return r;
    }
    // systemError stays 0 here, so diskFailed is false whatever Qt reports.
    return {file.error() == QFileDevice::NoError ? fallback : file.error(), file.errorString()};
}

bool isNoRoom(int e) {
    return e == ENOSPC || e == EDQUOT || e == EFBIG;
}

int diskErrorNumber(const FileRefusal& refusal) {
    if (refusal.diskFull()) return fileerr::diskFull;
    if (refusal.diskFailed()) return fileerr::deviceIo;
    return 0;
}

QString diskSentence(int errorNumber) {
    if (errorNumber == fileerr::databaseDiskFull || errorNumber == fileerr::diskFull)
        return QStringLiteral("The disk is full.");
    if (errorNumber == fileerr::databaseDiskIo || errorNumber == fileerr::deviceIo)
        return QStringLiteral("The disk could not be written.");
    return {};
}

QString withDiskSentence(const QString& message, int errorNumber, const QString& separator) {
    const QString sentence = diskSentence(errorNumber);
    // Number 70, for one, has no sentence: the message returns unchanged, without a trailing
    // separator.
    return sentence.isEmpty() ? message : message + separator + sentence;
}

} // namespace base
