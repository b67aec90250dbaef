/*
 * Sends an export through a QSaveFile, so the bytes wait in a temporary file until commit puts
 * them in place of the target. The calls go in order: open, write as often as needed, then commit
 * or cancel; write and commit without an open file give the path/file access error. When the
 * device refuses, fileWriteError weighs its answer against the state of the path and yields one
 * error number, which reportExportFileError can turn into a message.
 */
#include "linkutil/ExportFile.h"

#include "base/FailSafe.h"
#include "base/FileFlags.h"
#include "base/FileWriting.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace linkutil {

namespace {

// Whether the file system refuses writing there to whoever runs the program (EACCES, EROFS).
bool writingRefused(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::access(native.constData(), W_OK) == 0) return false;
    // errno counts only because access has just failed; a path that does not exist gives ENOENT
    // and so is not taken as refused.
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

} // namespace

int fileWriteError(const QString& path, const base::FileRefusal& refusal) {
    if (path.isEmpty()) return base::fileerr::badFileName;
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) return base::fileerr::pathNotFound;
    // A read-only file is refused as the file system of the registers' PCs refuses it, whoever runs us.
    if (info.isDir() || base::isFileReadOnly(path)) return base::fileerr::permissionDenied;
    // A disk fault is settled before the permission tests, so a full disk is not reported as a
    // denied permission.
    if (const int disk = base::diskErrorNumber(refusal)) return disk;
    // The folder is tested even when the file exists, since the temporary file has to be created
    // beside it.
    if (refusal.error == QFileDevice::PermissionsError || writingRefused(info.absolutePath()) ||
        (info.exists() && writingRefused(path)))
        return base::fileerr::permissionDenied;
    return base::fileerr::pathFileAccess;
}

int ExportFile::open(const QString& path) {
    FS_FUNC_ARGS("ExportFile::open", path);
    file.reset();
    target = path;
    const QFileInfo info(path);
    // These cases are settled before any temporary file exists; the empty refusal leaves the
    // verdict to the path.
    if (path.isEmpty() || !info.absoluteDir().exists() || info.isDir() || base::isFileReadOnly(path))
        return fileWriteError(path, {});
    auto f = std::make_unique<QSaveFile>(path);
    // Cleared so that a value left by an earlier call is not read as the reason this open failed.
    errno = 0;
    if (!f->open(QIODevice::WriteOnly)) return fileWriteError(path, base::deviceRefusal(*f, errno));
    file = std::move(f);
    return 0;
}

int ExportFile::write(QByteArrayView bytes) {
    if (!file) return base::fileerr::pathFileAccess;
    // After a refused write the temporary file stays until commit, cancel, another open or
    // destruction.
    if (const base::FileRefusal refused = base::writeAll(*file, bytes))
        return fileWriteError(target, refused);
    return 0;
}

int ExportFile::commit() {
    FS_FUNC_ARGS("ExportFile::commit", target);
    if (!file) return base::fileerr::pathFileAccess;
    const base::FileRefusal refused = base::commitWhole(*file);
    file.reset(); // a refused text beside the target goes with it
    return refused ? fileWriteError(target, refused) : 0;
}

void ExportFile::cancel() {
    if (file) file->cancelWriting();
    file.reset();
}

void reportExportFileError(int number, const QString& shownPath) {
    const QString text = number == base::fileerr::permissionDenied
                             ? QStringLiteral("Permission denied opening file ") + shownPath + u'.'
                             : base::withDiskSentence(QStringLiteral("Exporting data to file ") + shownPath +
                                                          QStringLiteral(" was not successful (Error ") +
                                                          QString::number(number) + QStringLiteral(")."),
                                                      number);
    platform::prompter().msgBox(text, platform::vbOKOnly);
}

} // namespace linkutil
