#pragma once

#include <QString>

// A log (the comms log, the error log, the trace) is a record beside the work, not the work: a write the
// disk refuses loses that line only. The user is told once per file which log could not be written and
// why; the notice waits until the command that wrote the line has ended, so that it never stands in the
// middle of a register conversation or between a question and its answer.
namespace platform {

// `log` names the log as the user knows it ("comms log"), `reason` is the system's word for the refusal.
void logNotWritten(const QString& log, const QString& path, const QString& reason);

// Shows the notices held so far; the procedure bracket calls it when the outermost procedure has ended.
void tellHeldLogNotices();

} // namespace platform
