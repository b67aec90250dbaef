#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>
#include <cstdint>

// The HTTP and socket-protocol branches of the conversation procedures.
namespace comms {

int16_t tcpSendIdEnq(runstate::comms_t& ct);
int16_t tcpSendMsg(runstate::comms_t& ct, runstate::pktType_t pktType, const QByteArray& Text, bool lastFlag);
int16_t tcpSendEot(runstate::comms_t& ct, bool wait_for_enq);
int16_t tcpSendAck(runstate::comms_t& ct, bool wait_for_response, QByteArray& buf, bool flagsOnlyForData);

// The request as the comms log may show it: the Basic credentials replaced by four asterisks.
QByteArray maskedCredentials(const QByteArray& request);

} // namespace comms
