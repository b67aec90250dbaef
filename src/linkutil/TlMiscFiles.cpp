#include "linkutil/TlMiscFiles.h"

#include "base/FailSafe.h"
#include "linkutil/ExportFile.h"
#include "runstate/LinkFlags.h"

#include <QFileInfo>

namespace linkutil {

bool createOutputFile() {
    FS_FUNC_ARGS("createOutputFile", ioFilePath);
    ioTextStream.reset();
    const bool append = appendToOutput && QFileInfo::exists(ioFilePath);
    // A read-only file is refused as the file system of the registers' PCs refuses it, whoever runs us.
    int error = 0;
    auto stream = std::make_unique<base::AnsiTextStream>();
    if (ioFilePath.isEmpty() || base::isFileReadOnly(ioFilePath))
        error = fileWriteError(ioFilePath, QFileDevice::NoError);
    else if (!stream->open(ioFilePath,
                           append ? base::AnsiTextStream::Mode::Append : base::AnsiTextStream::Mode::Replace))
        error = fileWriteError(ioFilePath, stream->error());
    if (error != 0) {
        runstate::lastLinkError = errCannotWriteOutputFile;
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
    if (!placed) runstate::lastLinkError = errCannotWriteOutputFile;
    return placed;
}

} // namespace linkutil
