/*
 * Renders the comms record as labelled lines for an error report and writes them to a log the
 * caller has already opened. The text is built apart from the writing, so it can be had without a
 * device.
 */
#include "link/CommsTrace.h"

#include "errortrap/FailSafe.h"
#include "link/RegisterNumbers.h"
#include "platform/serial/SerialControl.h"

#include <QIODevice>

namespace comms {
namespace {

// Pads the label to 20 columns so that the quoted values line up; the quotes make an empty value
// or trailing blanks visible.
QByteArray line(const char* label, const QString& value) {
    return QByteArray(label).leftJustified(20, ' ') + '\'' + toLinkBytes(value) + "'\r\n";
}

} // namespace

QByteArray commsTraceText(const comms_t& ct) {
    // Without a serial control the port line shows 0.
    const int port = ct.MSComm ? ct.MSComm->commPort() : 0;
    return line("Register Number:", ct.regno) + line("Register Name:", ct.regname) +
           line("Register Type:", QString::number(ct.regtype)) +
           line("Comms Type:", QString::number(ct.commsType)) + line("Comms Port:", QString::number(port)) +
           line("Comms Baud Rate:", ct.baudRateText) +
           line("Comms Parameters:", QString::fromLatin1(ct.job)) +
           line("Static Int1:", QString::number(ct.staticInt1)) +
           line("Static Int2:", QString::number(ct.staticInt2)) + line("Static String:", ct.staticString);
}

int fsCommsTrace(const comms_t& ct, QIODevice& file) {
    FS_FUNC("fsCommsTrace");
    (void)file.write(commsTraceText(ct));
    return 0;
}

} // namespace comms
