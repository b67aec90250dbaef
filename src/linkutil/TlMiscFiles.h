#pragma once

#include "base/AnsiTextStream.h"
#include "base/FileFlags.h"

#include <QString>

#include <cstdint>
#include <memory>

// The shared output text file of the link helpers (countLinesInStream is in base/AnsiTextStream.h, the read-only flag of files in base/FileFlags.h).
namespace linkutil {

inline QString ioFilePath;                           // set by the caller before createOutputFile
inline std::unique_ptr<base::AnsiTextStream> ioTextStream; // open from createOutputFile to closeOutputFile
inline bool appendToOutput = false;                  // append to an existing file instead of replacing it

inline constexpr int32_t errCannotWriteOutputFile = 47; // lastLinkError: "Cannot write to output file"

// Opens ioTextStream on ioFilePath. A new file is written beside the path and takes its place only
// when closed. On failure the user has been told, lastLinkError is 47 and no stream is open.
[[nodiscard]] bool createOutputFile();
// Closes ioTextStream and puts a new file in place, flushed to disk: a register may be cleared of
// what the file holds once this returns true. False (lastLinkError 47) when it could not be put in
// place; the file that was there stays.
[[nodiscard]] bool closeOutputFile();

} // namespace linkutil
