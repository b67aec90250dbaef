/*
 * Formats the comms record as labelled text and streams it into an error report. It only reads the
 * record, so a dump leaves the conversation's state as it was.
 */
#include "runstate/CommsTrace.h"

#include "base/FailSafe.h"
#include "platform/serial/SerialControl.h"

#include <QTextStream>

namespace runstate {
namespace {

// Pads the label to 20 columns: "Register Number:" has 16 characters and gets 4 spaces. The quotes
// make empty values and trailing blanks visible.
QString line(const char* label, const QString& value) {
    return QString::fromLatin1(label).leftJustified(20, u' ') + u'\'' + value + QStringLiteral("'\r\n");
}

} // namespace

QString commsTraceText(const comms_t& ct) {
    // Without a serial control (no serial register used yet) the port line shows 0.
    const int port = ct.MSComm ? ct.MSComm->commPort() : 0;
    // The job bytes are read as Latin-1, which maps each byte to one character.
    return line("Register Number:", ct.regno) + line("Register Name:", ct.regname) +
           line("Register Type:", QString::number(ct.regtype)) +
           line("Comms Type:", QString::number(ct.commsType)) + line("Comms Port:", QString::number(port)) +
           line("Comms Baud Rate:", ct.baudRateText) +
           line("Comms Parameters:", QString::fromLatin1(ct.job)) +
           line("Static Int1:", QString::number(ct.staticInt1)) +
           line("Static Int2:", QString::number(ct.staticInt2)) + line("Static String:", ct.staticString);
}

int fsCommsTrace(const comms_t& ct, QTextStream& out) {
    FS_FUNC("fsCommsTrace");
    out << commsTraceText(ct);
    return 0;
}

} // namespace runstate
