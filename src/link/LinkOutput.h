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
// Pumps events until the serial output has drained, the stop flag is set, or the drain limit of the
// timing record passes; false when it did not drain. On the stop flag it first hands the device what
// it takes at once; what the device could not take yet is lost if the port is closed next.
bool WaitForOutputToFlush(runstate::comms_t& ct);

bool isRJEJob(QByteArrayView job);
bool isSendJob(QByteArrayView job);
bool isRamSendJob(QByteArrayView job);

// Link text as one printable line: control characters by name, other bytes as "<xHH>".
QString fixComms(QByteArrayView s, bool decodeControlChars = true);

} // namespace comms
