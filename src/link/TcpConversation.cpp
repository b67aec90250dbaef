/*
 * Runs the send side of a conversation over TCP/IP, branching on commsType between HTTP, answered
 * in text lines, and the socket protocol, answered in frames. Packets come from buildPacket, go
 * out through sendDataToLink, and replies are awaited in TcpTransport. The connect has to come
 * first: without a connected socket tcpSendMsg fails with socketDied.
 */
#include "link/TcpConversation.h"

#include "base/FailSafe.h"
#include "link/Framing.h"
#include "link/LinkLog.h"
#include "link/LinkOutput.h"
#include "link/LinkWait.h"
#include "link/TcpTransport.h"
#include "linkutil/TlMiscLog.h"
#include "platform/socket/SocketControl.h"
#include "runstate/LinkFlags.h"

namespace comms {

namespace {
void traceSend(const QByteArray& bytes) {
    if (linkTraceOn())
        linkutil::logTrace(QStringLiteral("Send: ") + fixComms(maskedCredentials(bytes), false));
}

// A record without a socket gives 0, which is not socketConnectedState, so callers need no null
// check of their own.
int socketState(const runstate::comms_t& ct) {
    return ct.Winsock ? ct.Winsock->state() : 0;
}

int16_t notConnected(const runstate::comms_t& ct) {
    if (linkTraceOn())
        linkutil::logTrace(
            QStringLiteral("Send: Socket no longer connected (state = %1)").arg(socketState(ct)));
    runstate::lastLinkError = runstate::linkerr::socketDied;
    return 0;
}

// What the socket protocol awaits after a frame: every reply of a report job, and the register's
// answer to the job frame and to the last frame of a send.
bool awaitsMwsReply(const runstate::comms_t& ct, runstate::pktType_t pktType, bool lastFlag) {
    return ct.isRJEJob || (ct.isSendJob && (lastFlag || pktType == runstate::pktJob));
}
} // namespace

// "Authorization: Basic abc" followed by CR LF and more headers becomes "Authorization: Basic
// ****" with the rest kept. Without a CR LF everything after the key is masked.
QByteArray maskedCredentials(const QByteArray& request) {
    static const QByteArray key = "Authorization: Basic ";
    const qsizetype at = request.indexOf(key);
    if (at < 0) return request;
    const qsizetype start = at + key.size();
    qsizetype end = request.indexOf("\r\n", start);
    if (end < 0) end = request.size();
    return request.left(start) + "****" + request.mid(end);
}

int16_t tcpSendIdEnq(runstate::comms_t& ct) {
    return tcpConnect(ct);
}

int16_t tcpSendMsg(runstate::comms_t& ct, runstate::pktType_t pktType, const QByteArray& Text,
                   bool lastFlag) {
    FS_FUNC("tcpSendMsg");
    const QByteArray msg = buildPacket(ct, pktType, Text, lastFlag, false);
    if (socketState(ct) != socketConnectedState) return notConnected(ct);
    if (ct.commsType == runstate::commsWeb) {
        sendDataToLink(ct, msg);
        traceSend(msg);
        if (!ct.isRJEJob) return 1;
        QByteArray reply;
        return waitForTCPIPResponse(ct, reply, false);
    }
    // Cleared before the send, because the socket's event raises it: a value left from an earlier
    // frame would end waitForMWSSendCompletion at once.
    ct.sendComplete = false;
    sendDataToLink(ct, msg);
    traceSend(msg);
    int16_t result = 1;
    if (awaitsMwsReply(ct, pktType, lastFlag)) {
        // The last frame must have left the socket before the reply wait starts its clock, so a
        // slow send does not use up the reply's time.
        if (ct.isSendJob && lastFlag) {
            const int16_t sent = waitForMWSSendCompletion(ct);
            if (sent != 1) return sent;
        }
        QByteArray reply;
        result = waitForMWSResponse(ct, reply, false);
    }
    pumpEventsOnce();
    return result;
}

int16_t tcpSendEot(runstate::comms_t& ct, bool wait_for_enq) {
    FS_FUNC("tcpSendEot");
    if (ct.commsType == runstate::commsMws) return 1;
    if (ct.isSendJob) {
        if (socketState(ct) != socketConnectedState) return notConnected(ct);
        const QByteArray end = "!!EOF\r\n";
        sendDataToLink(ct, end);
        traceSend(end);
    }
    if (wait_for_enq) return 1;
    QByteArray reply;
    const int16_t result = waitForTCPIPResponse(ct, reply, false);
    // Outside a report job "Return=1" arrives as 2, the end of a transfer; for this step it is
    // plain success, so it becomes 1.
    return result == 2 ? 1 : result;
}

int16_t tcpSendAck(runstate::comms_t& ct, bool wait_for_response, QByteArray& buf, bool flagsOnlyForData) {
    FS_FUNC("tcpSendAck");
    if (ct.commsType == runstate::commsWeb) return waitForTCPIPResponse(ct, buf, false);
    // No acknowledgement frame goes out on this path; it is sent only when no response is awaited.
    if (wait_for_response) return waitForMWSResponse(ct, buf, flagsOnlyForData);
    sendDataToLink(ct, buildPacket(ct, runstate::pktAck, QByteArray(), false, true));
    pumpEventsOnce();
    return 1;
}

} // namespace comms
