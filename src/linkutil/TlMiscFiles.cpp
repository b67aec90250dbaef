#include "linkutil/TlMiscFiles.h"

#include "base/FailSafe.h"
#include "linkutil/ExportFile.h"
#include "runstate/LinkFlags.h"

#include <QFileInfo>

namespace linkutil {

namespace {

// Told once, where the command that wrote the file ends, never in the middle of a conversation.
void reportRefusedOutput(const base::AnsiTextStream& stream) {
    runstate::lastLinkError = errCannotWriteOutputFile;
    reportExportFileError(fileWriteError(ioFilePath, stream.refusal()), ioFilePath);
}

} // namespace

bool createOutputFile() {
    FS_FUNC_ARGS("createOutputFile", ioFilePath);
    ioTextStream.reset();
    const bool append = appendToOutput && QFileInfo::exists(ioFilePath);
    // A read-only file is refused as the file system of the registers' PCs refuses it, whoever runs us.
    int error = 0;
    auto stream = std::make_unique<base::AnsiTextStream>();
    if (ioFilePath.isEmpty() || base::isFileReadOnly(ioFilePath))
        error = fileWriteError(ioFilePath, {});
    else if (!stream->open(ioFilePath,
                           append ? base::AnsiTextStream::Mode::Append : base::AnsiTextStream::Mode::Replace))
        error = fileWriteError(ioFilePath, stream->refusal());
    if (error != 0) {
        runstate::lastLinkError = errCannotWriteOutputFile;
        reportExportFileError(error, ioFilePath);
        return false;
    }
    ioTextStream = std::move(stream);
    return true;
}

bool outputWritable() {
    if (ioTextStream && !ioTextStream->failed()) return true;
    runstate::lastLinkError = errCannotWriteOutputFile;
    return false;
}

bool closeOutputFile() {
    FS_FUNC("closeOutputFile");
    if (!ioTextStream) return true;
    const std::unique_ptr<base::AnsiTextStream> stream = std::move(ioTextStream);
    if (stream->commit()) return true;
    reportRefusedOutput(*stream);
    return false;
}

void dropOutputFile() {
    FS_SUB("dropOutputFile");
    const std::unique_ptr<base::AnsiTextStream> stream = std::move(ioTextStream);
    if (stream && stream->failed()) reportRefusedOutput(*stream);
}

} // namespace linkutil
