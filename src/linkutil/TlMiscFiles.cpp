#include "linkutil/TlMiscFiles.h"

#include "base/FailSafe.h"
#include "linkutil/LinkNeighbours.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace linkutil {

namespace {

// The run-time error numbers by which the output file's failure is reported.
constexpr int errPermissionDenied = 70;
constexpr int errPathFileAccess = 75;
constexpr int errPathNotFound = 76;
constexpr int errBadFileName = 52;

int outputFileError(const QString& path, const AnsiTextStream* failedStream) {
    if (path.isEmpty()) return errBadFileName;
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) return errPathNotFound;
    if (info.isDir() || isFileReadOnly(path)) return errPermissionDenied;
    if (failedStream && failedStream->error() == QFileDevice::PermissionsError) return errPermissionDenied;
    return errPathFileAccess;
}

void reportOutputFileError(int number, const QString& path) {
    const QString text = number == errPermissionDenied
                             ? QStringLiteral("Permission denied opening file ") + path + u'.'
                             : QStringLiteral("Exporting data to file ") + path +
                                   QStringLiteral(" was not successful (Error ") + QString::number(number) +
                                   QStringLiteral(").");
    platform::prompter().msgBox(text, platform::vbOKOnly);
}

} // namespace

bool createOutputFile() {
    FS_FUNC_ARGS("createOutputFile", ioFilePath);
    ioTextStream.reset();
    const bool append = appendToOutput && QFileInfo::exists(ioFilePath);
    // A read-only file is refused as the file system of the registers' PCs refuses it, whoever runs us.
    int error = 0;
    auto stream = std::make_unique<AnsiTextStream>();
    if (ioFilePath.isEmpty() || isFileReadOnly(ioFilePath))
        error = outputFileError(ioFilePath, nullptr);
    else if (!stream->open(ioFilePath, append ? AnsiTextStream::Mode::Append : AnsiTextStream::Mode::Replace))
        error = outputFileError(ioFilePath, stream.get());
    if (error != 0) {
        nb::setLastLinkError(errCannotWriteOutputFile);
        reportOutputFileError(error, ioFilePath);
        return false;
    }
    ioTextStream = std::move(stream);
    return true;
}

bool closeOutputFile() {
    FS_FUNC("closeOutputFile");
    const bool placed = !ioTextStream || ioTextStream->commit();
    ioTextStream.reset();
    if (!placed) nb::setLastLinkError(errCannotWriteOutputFile);
    return placed;
}

int32_t countLinesInStream(const QString& f) {
    FS_FUNC_ARGS("countLinesInStream", f);
    AnsiTextStream stream;
    if (!stream.open(f, AnsiTextStream::Mode::Read))
        fs::raise(errPathFileAccess, QStringLiteral("Path/File access error"), f);
    int32_t lines = 0;
    while (!stream.atEnd()) {
        (void)stream.readLine();
        ++lines;
    }
    return lines;
}

} // namespace linkutil
