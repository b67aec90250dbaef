#include "link/LinkLog.h"

#include "base/ProgramNames.h"
#include "startup/CommsLogPort.h"

namespace comms {
namespace {

bool commsLogIsOpen() {
    const auto& s = linkLogSinks();
    if (s.commsLogOpen) return s.commsLogOpen();
    const auto& log = startup::commsLog();
    return log.isOpen && log.isOpen();
}

int withheld = 0;

void writeTraceLine(const QString& text) {
    const QString line = withheld > 0 ? text.left(6) + withheldTraceText : text;
    const auto& s = linkLogSinks();
    if (s.trace) {
        s.trace(line);
        return;
    }
    const auto& log = startup::commsLog();
    if (log.writeLine) log.writeLine(line);
}

} // namespace

WithheldTrace::WithheldTrace() {
    ++withheld;
}

WithheldTrace::~WithheldTrace() {
    --withheld;
}

LinkLogSinks& linkLogSinks() {
    static LinkLogSinks sinks;
    return sinks;
}

bool linkTraceOn() {
    return startup::bDebugMode && commsLogIsOpen();
}

void linkTrace(const QString& line) {
    if (linkTraceOn()) writeTraceLine(line);
}

void linkTrace(const QByteArray& line) {
    if (linkTraceOn()) writeTraceLine(QString::fromLatin1(line));
}

void logNonComms(const QString& message) {
    if (linkLogSinks().nonCommsMessage)
        linkLogSinks().nonCommsMessage(message);
    else
        startup::LogNonCommsMessage(message);
}

} // namespace comms
