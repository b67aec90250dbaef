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
// While one lives, the trace keeps one line per frame but not its text ("Send: " or "Recv: " and a
// note): the frames of the transfer carry a password.
class WithheldTrace {
public:
    WithheldTrace();
    ~WithheldTrace();
    WithheldTrace(const WithheldTrace&) = delete;
    WithheldTrace& operator=(const WithheldTrace&) = delete;
};
inline const QString withheldTraceText = QStringLiteral("(not logged: the data holds a password)");

// A message outside a conversation, through LogNonCommsMessage.
void logNonComms(const QString& message);

} // namespace comms
