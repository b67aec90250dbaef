#pragma once

#include <QString>

namespace database {

// "Date/Time: dd/mm/yyyy at hh:mm:ss", the date line that opens every block of the comms log.
QString logDateLine();

// Writes one free-standing message block into the comms log. A log that someone else had open
// stays open: closed here, a run's later lines (its trace in debugging mode) were silently lost.
void LogNonCommsMessage(const QString& logfile_message);

} // namespace database
