#pragma once

#include "database/Descriptions.h"

#include <QString>

#include <functional>

// The comms log: one text file appended in blocks (single-byte code page, CR LF). It lies in the
// current directory at the moment it is opened, since commsLogPath holds no folder.
namespace database {

inline QString commsLogPath;   // programShortName + "Log.Txt"
inline int commsLogFileNo = 0; // taken afresh at each opening
inline bool commsLogOpen = false;
inline bool logComms = false;
inline bool WantToCommsLog = false;

void OpenTheLogFile();
void CloseTheLogFile();
void AppendHeaderToLogFile(bool include_ecr_details, bool ignore_WantToCommsLog);

// Writes one line (the text and CR LF) to the open log; nothing when it is closed. A line the disk
// refuses is lost, the user told once which log and why, and the next line tries the file again: the
// log never ends a command.
void AppendCommsLogLine(const QString& line);
// Writes a block of whole lines (each ended by CR LF) as one write; the log is open for the block alone
// when nobody had it open.
void AppendCommsLogBlock(const QString& lines);

// The register the header names. The comms record sits above this layer: the start-up sets the
// source once (runstate::commsLogRegister); without one the register line describes an empty record.
void setCurrentRegisterSource(std::function<RegisterConnection()> source);

// The header's separator line: 55 characters ending "Ver:" and the version text.
QString logSeparatorLine(const QString& versionText);

} // namespace database
