#pragma once

#include "link/LinkWait.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The lowest layer of the sending side: hand a finished message to the transport, wait for a
// serial port to drain, discard unread input; plus the job classifiers and the log rendering.
namespace comms {

// The record's serial control; a record without one raises the control's "port not open" error.
platform::SerialControl& serialOf(runstate::comms_t& ct);

void sendDataToLink(runstate::comms_t& ct, const QByteArray& msg);
void flushInputBuffer(runstate::comms_t& ct);
// Pumps events until the serial output has drained, a flag of `on` is set (the stop flag unless
// the caller says otherwise), or the drain limit of the timing record passes; false when it did
// not drain. The port writes only while events run, so what has not drained is lost if the port
// is closed next.
bool WaitForOutputToFlush(runstate::comms_t& ct, WaitOn on = {});

bool isRJEJob(QByteArrayView job);
bool isSendJob(QByteArrayView job);
bool isRamSendJob(QByteArrayView job);

// Link text as one printable line: control characters by name, other bytes as "<xHH>".
QString fixComms(QByteArrayView s, bool decodeControlChars = true);

} // namespace comms
