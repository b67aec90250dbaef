#pragma once

#include "base/AnsiTextStream.h"
#include "base/FileFlags.h"

#include <QString>

#include <cstdint>
#include <memory>

// The shared output text file of the link helpers (countLinesInStream is in base/AnsiTextStream.h, the
// read-only flag of files in base/FileFlags.h).
namespace linkutil {

inline QString ioFilePath;                                 // set by the caller before createOutputFile
inline std::unique_ptr<base::AnsiTextStream> ioTextStream; // open from createOutputFile to closeOutputFile
inline bool appendToOutput = false; // append to an existing file instead of replacing it

inline constexpr int32_t errCannotWriteOutputFile = 47; // lastLinkError: "Cannot write to output file"

// Opens ioTextStream on ioFilePath. A new file is written beside the path and takes its place only
// when closed. On failure the user has been told, lastLinkError is 47 and no stream is open.
[[nodiscard]] bool createOutputFile();
// Whether the lines written so far went to the file: False (lastLinkError 47) once the disk refused one,
// or when no output file is open, so that a transfer stops rather than lose the rest of its lines.
[[nodiscard]] bool outputWritable();
// Closes ioTextStream and puts a new file in place, flushed to disk: a register may be cleared of
// what the file holds once this returns true. False (lastLinkError 47) when a line or the file could
// not be written; the user has been told, as createOutputFile tells, and the file that was there stays.
[[nodiscard]] bool closeOutputFile();
// Drops ioTextStream and what it wrote, telling the user when that was because the disk refused it.
void dropOutputFile();

} // namespace linkutil
