#pragma once

#include "runstate/comms_t.h"

// The GLU buffer of a register (file 91h): read into a GLU CSV file, one line per GLU record, and
// cleared by a report job once the file is safely on disk.
namespace sales {

inline constexpr int16_t gluBufferFile = 0x91;

// Reads the whole buffer into the file at linkutil::ioFilePath, created anew. True only when the
// register sent the whole buffer, every record was read and the file was put in place: only then may
// the caller clear the buffer with ZedGLUs. False with lastLinkError 30 on a model without a GLU
// buffer or without a directory entry for it (no file is made), 47 when the file cannot be written.
// zed_to_follow: a Z read, whose job is "/21-00/91/" (except over the socket protocol).
[[nodiscard]] bool GetGLUBuffer(runstate::comms_t& ct, bool zed_to_follow);

// Clears the register's GLU buffer with one report job; True when the register accepted it.
// doing_progress has no effect.
[[nodiscard]] bool ZedGLUs(runstate::comms_t& ct, bool doing_progress);

// The models that keep a GLU buffer.
bool hasGluBuffer(int regtype);

} // namespace sales
