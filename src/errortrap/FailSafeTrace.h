#pragma once

#include <QString>

// Trace lines and the three trace sinks: the log file, the circular trace log and the outside
// trace monitor.
//
// The monitor is a local socket named after its title. Each request is one byte of kind
// (0 a trace line, 1 and 2 the two pause polls), a 32-bit little-endian length and that many
// bytes of the line; each reply is a 32-bit little-endian number. A reply of 128 to a line
// pauses the program until the monitor answers 0 to poll 1 or non-zero to poll 2.
namespace errortrap {

inline constexpr char kMonitorTitle[] = "FailSafeMonitor";
inline constexpr int kMonitorLine = 0;
inline constexpr int kMonitorPoll1 = 1;
inline constexpr int kMonitorPoll2 = 2;
inline constexpr int kMonitorPause = 128;

double tickNow(); // milliseconds of a monotonic clock

QString fsFormatTraceLine(double overhead, bool isExit);
QString fsFormatSeconds(double seconds);
QString fsTraceUserText();
void fsTraceOut(const QString& line);
void fsWriteLogLine(const QString& line);

// Run by fsSTART.
void openCircularLog();
void findMonitor();

bool traceSinkActive();
void startOverheadMeasurement();
void endOverheadMeasurement(double& into);

} // namespace errortrap
