#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Where the link's trace lines go: the program's comms log, unless a sink is installed here
// (tests capture the lines).
namespace comms {

struct LinkLogSinks {
    std::function<bool()> commsLogOpen;                  // logComms: the comms log is open
    std::function<void(const QString&)> trace;           // logTrace: one line to the comms log
    std::function<void(const QString&)> nonCommsMessage; // LogNonCommsMessage
};

LinkLogSinks& linkLogSinks();

// True while the "Send: "/"Recv: " lines are written: the comms log is open and debugging is on.
bool linkTraceOn();
// Writes "Send: "/"Recv: " lines; the caller renders the link text with fixComms first.
void linkTrace(const QString& line);
void linkTrace(const QByteArray& line);
// A message outside a conversation, through LogNonCommsMessage.
void logNonComms(const QString& message);

} // namespace comms
