#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>
#include <cstdint>

// The TCP/IP transports under the conversation procedures: the connect that opens both, the HTTP
// reply-line wait, the socket-protocol frame wait, the wait for a socket send to finish and the
// close. The socket control's events write the record's socket members (bindSocketEvents).
namespace comms {

inline constexpr int httpPort = 80;
inline constexpr int mwsPort = 49152;
inline constexpr int socketConnectedState = 7;

// 1 connected, 0 failed (43 not connected in time, 49 the request was refused), 3 stopped.
int16_t tcpConnect(runstate::comms_t& ct);
int16_t waitForTCPIPResponse(runstate::comms_t& ct, QByteArray& buf, bool waitingForStars = false);
int16_t waitForMWSResponse(runstate::comms_t& ct, QByteArray& buf, bool flagsOnlyForData);
int16_t waitForMWSSendCompletion(runstate::comms_t& ct);
void closeMWSSocket(runstate::comms_t& ct);

// The four events of the socket control write `ct` (the main window binds TlCt).
void bindSocketEvents(platform::SocketControl& socket, runstate::comms_t& ct);

} // namespace comms
