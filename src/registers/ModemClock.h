#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The modem connection clock: when the connection started, and the main window's one-second
// Timer1 that shows how long it has lasted. The time is monotonic: a change of the computer's
// clock does not change a connection's duration.
namespace registers {

// The start of the current connection, in milliseconds of the modem clock.
inline qint64 modemConnectTime = 0;

void StartTiming(); // a connection is up: the clock starts afresh, Timer1 runs
void StopTiming();  // Timer1 stops and the duration label reads "Hanging Up"

// The time since modemConnectTime as "hh:mm:ss", read as a time of day: after 24 hours it
// starts again from 00:00:00.
QString connectionTimeText();
QString durationText(qint64 elapsedMs);

// Milliseconds of a monotonic clock; tests put their own in place (an empty function restores it).
void setModemClock(std::function<qint64()> nowMs);
qint64 modemClockNow();

} // namespace registers
