#pragma once

#include <QString>

#include <functional>

// The start-up's way into the comms log, which the database layer owns. Until that layer is built
// in, the stand-in appends to commsLogPath in the current folder itself.
namespace startup {

struct CommsLogPort {
    std::function<bool()> isOpen;
    std::function<void()> open;                         // OpenTheLogFile
    std::function<void()> close;                        // CloseTheLogFile
    std::function<void(const QString& line)> writeLine; // one line, CR LF added
    std::function<void(const QString& path)> setPath;   // commsLogPath
};

CommsLogPort& commsLog();
void useStandInCommsLog(); // TODO(database): wire OpenTheLogFile/CloseTheLogFile after the merge

// The separator and date lines that open every block of the log.
QString logSeparatorLine(const QString& versionText);
QString logDateLine(); // "Date/Time: dd/mm/yyyy at hh:mm:ss"

// Writes one free-standing message block. A log that someone else had open stays open.
void LogNonCommsMessage(const QString& logfile_message);

} // namespace startup
