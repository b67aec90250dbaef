#include "linkutil/TlMiscFiles.h"

#include "base/FailSafe.h"
#include "linkutil/ExportFile.h"
#include "linkutil/LinkNeighbours.h"

#include <QFileInfo>

namespace linkutil {

bool createOutputFile() {
    FS_FUNC_ARGS("createOutputFile", ioFilePath);
    ioTextStream.reset();
    const bool append = appendToOutput && QFileInfo::exists(ioFilePath);
    // A read-only file is refused as the file system of the registers' PCs refuses it, whoever runs us.
    int error = 0;
    auto stream = std::make_unique<AnsiTextStream>();
    if (ioFilePath.isEmpty() || isFileReadOnly(ioFilePath))
        error = fileWriteError(ioFilePath, QFileDevice::NoError);
    else if (!stream->open(ioFilePath, append ? AnsiTextStream::Mode::Append : AnsiTextStream::Mode::Replace))
        error = fileWriteError(ioFilePath, stream->error());
    if (error != 0) {
        nb::setLastLinkError(errCannotWriteOutputFile);
        reportExportFileError(error, ioFilePath);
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
        fs::raise(fileerr::pathFileAccess, QStringLiteral("Path/File access error"), f);
    int32_t lines = 0;
    while (!stream.atEnd()) {
        (void)stream.readLine();
        ++lines;
    }
    return lines;
}

} // namespace linkutil
