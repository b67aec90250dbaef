#pragma once

#include "base/FailSafe.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// Error capture: what happens when a run-time error reaches a procedure's error branch.
//
// An error that leaves an event handler ends here: the application's notify() and main() call
//     errortrap::fsERROR(error);      // base::RuntimeError, std::exception, or nothing for anything else
// which captures the error, writes and mails the report, shows the fatal message during the splash
// stage and ends the program through platform::EndProgram::now (throwing platform::ProgramEnded).
namespace errortrap {

// The current run-time error as a procedure's error branch sees it.
struct TrappedError {
    qint32 number = 0;
    qint32 lineNumber = 0;
    QString description;
    QString source; // empty: the program's own code
    QString helpFile;
    qint32 helpContext = 0;
};

// Captures the error into the error list, logs and mails it; returns the action (empty when none).
// `file` and `signature` name the trapping procedure, `stack` the call stack (levels 1..depth) of
// the moment of the error. Never throws.
std::optional<int> fsERROR(const QString& file, const QString& signature, const TrappedError& error,
                           const QStringList& stack);

// The error branch: fsERROR, the fatal message while the splash stage runs, then the end.
[[noreturn]] void fsErrorBranch(const QString& file, const QString& signature, const TrappedError& error,
                                const QStringList& stack);
[[noreturn]] void fsERROR(const base::RuntimeError& error);
[[noreturn]] void fsERROR(const std::exception& error);
[[noreturn]] void fsERROR();

// For an event dispatcher: runs the error branch for the exception and absorbs the end of the
// program it causes (platform::ProgramEnded), so nothing propagates through the event loop.
void fsHandleException(std::exception_ptr error);

int fsErrorCategory(qint64 number);
QString fsCategoryName(int code);
QString standardDescription(qint64 number);

// The recipient of reports when there is no error-layer settings file (site setting).
QString supportRecipient();
// The text of the fatal-error message, saying where the report went.
QString fatalMessageText();

} // namespace errortrap
