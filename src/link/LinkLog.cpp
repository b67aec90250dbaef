#include "link/LinkLog.h"

#include "startup/ProgramNames.h"

namespace comms {

LinkLogSinks& linkLogSinks() {
    static LinkLogSinks sinks;
    return sinks;
}

bool linkTraceOn() {
    const auto& s = linkLogSinks();
    return startup::bDebugMode && s.commsLogOpen && s.commsLogOpen() && s.trace;
}

void linkTrace(const QString& line) {
    if (linkTraceOn()) linkLogSinks().trace(line);
}

void linkTrace(const QByteArray& line) {
    if (linkTraceOn()) linkLogSinks().trace(QString::fromLatin1(line));
}

void logNonComms(const QString& message) {
    if (linkLogSinks().nonCommsMessage) linkLogSinks().nonCommsMessage(message);
}

} // namespace comms
