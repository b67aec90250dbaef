/*
 * Opens, reads and closes the socket of a comms record for HTTP and the socket protocol. The
 * handlers set by bindSocketEvents append received bytes to rxBuffer and raise flags on the
 * record, and the waits check these while events are pumped, so the binding must be in place
 * before a connect. Each response wait takes lines or frames off the front of rxBuffer and leaves
 * the rest for the next call. Failures leave their code in runstate::lastLinkError.
 */
#include "link/TcpTransport.h"

#include "base/FailSafe.h"
#include "link/LinkFaults.h"
#include "link/LinkLog.h"
#include "link/LinkOutput.h"
#include "link/LinkTiming.h"
#include "link/LinkWait.h"
#include "link/TcpTransportCodec.h"
#include "linkutil/TlMiscLog.h"
#include "platform/socket/SocketControl.h"
#include "runstate/LinkFlags.h"

#include <QElapsedTimer>

namespace comms {

namespace {
void trace(const QString& line) {
    if (linkTraceOn()) linkutil::logTrace(line);
}
void traceRecv(const QByteArray& bytes) {
    if (linkTraceOn()) linkutil::logTrace(QStringLiteral("Recv: ") + fixComms(bytes, false));
}

bool connected(const runstate::comms_t& ct) {
    return ct.Winsock && ct.Winsock->state() == socketConnectedState && !ct.socketError;
}

// Records the code and gives the result to return with it: 0 for a failure, or 3 where the caller
// reports a stop.
int16_t fail(int code, int16_t result = 0) {
    runstate::lastLinkError = code;
    return result;
}

// Pumps events until the socket has something new to say, at most until `deadlineMs` of `clock`.
void waitForSocket(runstate::comms_t& ct, const QElapsedTimer& clock, qint64 deadlineMs,
                   const std::function<bool()>& ready) {
    // One call waits at most a second, so the caller's loop regularly checks the stop flag and its
    // limit again. With 400 ms left it waits 400 ms, and past the deadline 0.
    const qint64 left = qMax<qint64>(0, deadlineMs - clock.elapsed());
    QObject* device = ct.Winsock ? static_cast<QObject*>(ct.Winsock->device()) : nullptr;
    (void)waitUntil([&] { return ready() || !connected(ct); }, int(qMin<qint64>(left, 1000)),
                    WaitOn{true, false}, {device});
}
} // namespace

// The handlers hold ct by reference, so the record must outlive the binding. The socket is its own
// context object, so the disconnect drops only connections received by the socket itself.
void bindSocketEvents(platform::SocketControl& socket, runstate::comms_t& ct) {
    QObject::disconnect(&socket, nullptr, &socket, nullptr); // a second binding replaces the first
    QObject::connect(&socket, &platform::SocketControl::dataArrival, &socket, [&socket, &ct](qint64) {
        // Appended, not assigned: one arrival can bring part of a frame or several frames.
        ct.rxBuffer += socket.getData();
        ct.dataArrived = true;
    });
    QObject::connect(&socket, &platform::SocketControl::errorOccurred, &socket,
                     [&socket, &ct](int, const QString&) {
                         // The socket is already closed when socketError goes up, which is why
                         // tcpConnect skips its own close when it finds the flag set.
                         socket.close();
                         ct.socketError = true;
                     });
    QObject::connect(&socket, &platform::SocketControl::sendComplete, &socket,
                     [&ct] { ct.sendComplete = true; });
    QObject::connect(&socket, &platform::SocketControl::sendProgress, &socket,
                     [&ct](qint64, qint64 remaining) { ct.bytesRemaining = int32_t(remaining); });
}

int16_t tcpConnect(runstate::comms_t& ct) {
    FS_FUNC("tcpConnect");
    // The close comes before the flags and buffer are cleared, since it waits, and events of the
    // old connection can still write them in that time.
    closeMWSSocket(ct);
    platform::SocketControl* socket = ct.Winsock;
    const bool mws = ct.commsType == runstate::commsMws;
    ct.dataArrived = false;
    ct.socketError = false;
    ct.rxBuffer.clear();
    if (!socket) return fail(runstate::linkerr::connectFailed);
    socket->setRemoteHost(ct.regno);
    socket->setRemotePort(mws ? mwsPort : httpPort);
    // Port 0 lets the system choose a free local port.
    socket->setLocalPort(0);
    if (!socket->connectToRemote()) {
        trace(QStringLiteral("Send: ") +
              fixComms(("RunTime " + QByteArray::number(runstate::linkerr::connectFailed) +
                        ", Invalid argument happened trying to connect to " + ct.regno.toLatin1()),
                       false));
        return fail(runstate::linkerr::connectFailed);
    }
    // waitForMWSResponse raises this flag and does not lower it, so each new connection has to
    // start it afresh.
    if (mws) ct.lastPacketSeen = false;
    const WaitEnd end = waitUntil([&] { return socket->state() == socketConnectedState || ct.socketError; },
                                  linkTiming().tcpConnectMs, WaitOn{true, false}, {socket->device()});
    // A stop wins even when the connection was made in the same moment: the socket is closed again
    // and the result is 3.
    if (end == WaitEnd::Stopped || runstate::bStopComms) {
        if (!ct.socketError) closeMWSSocket(ct);
        return fail(runstate::linkerr::stoppedByUser, 3);
    }
    if (socket->state() == socketConnectedState && !ct.socketError) return 1;
    // Reached when the time ran out and also when an error event ended the wait early; both report
    // connectTimedOut.
    if (!ct.socketError) closeMWSSocket(ct);
    return fail(runstate::linkerr::connectTimedOut);
}

// Gives 1 with a line in buf, 2 when "Return=1" closes the exchange, and 0 on failure; a report
// job gets the returned number itself. Buffered lines are taken before the connection is checked,
// so a reply followed at once by the peer's close is still delivered.
int16_t waitForTCPIPResponse(runstate::comms_t& ct, QByteArray& buf, bool waitingForStars) {
    FS_FUNC("waitForTCPIPResponse");
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = linkTiming().httpReplyMs;
    for (;;) {
        if (ct.dataArrived) {
            if (std::optional<QByteArray> line = takeReplyLine(ct.rxBuffer)) {
                // The flag stays up while bytes remain, so the next call reads the following line
                // without waiting for a new arrival.
                if (ct.rxBuffer.isEmpty()) ct.dataArrived = false;
                traceRecv(*line);
                const ReplyLine reply = classifyReplyLine(*line);
                switch (reply.kind) {
                case ReplyKind::Return:
                    buf.clear();
                    if (!reply.returnInRange) return fail(errMalformedReply);
                    if (reply.returnValue != 1) runstate::lastLinkError = errRegisterReturnedFailure;
                    if (ct.isRJEJob) return reply.returnValue;
                    // Only success ends a receive or a send as done. Passed on as it stands, another
                    // value would read as a link result: 2 or 6 as a good end, 5 as one more packet.
                    return reply.returnValue == 1 ? 2 : 0;
                case ReplyKind::Unauthorized:
                    return fail(runstate::linkerr::unauthorized);
                case ReplyKind::Status:
                    return fail(runstate::linkerr::socketDied);
                case ReplyKind::Star:
                case ReplyKind::Data:
                    // A star line is handed over in either mode, any other data line only when the
                    // caller is not waiting for stars.
                    if (!waitingForStars || reply.kind == ReplyKind::Star) {
                        buf = *line;
                        return 1;
                    }
                    break; // a data line while waiting for stars is dropped
                }
            } else if (replyLineOverflows(ct.rxBuffer)) {
                // Such a buffer can give no line, and waiting on would only let it grow until the
                // time limit.
                return fail(errMalformedReply);
            }
        }
        if (!connected(ct)) return fail(runstate::linkerr::socketDied);
        // A stop gives 0 here, not the 3 of the socket-protocol waits; lastLinkError tells it from
        // other failures.
        if (runstate::bStopComms) return fail(runstate::linkerr::stoppedByUser);
        if (clock.elapsed() >= limit) return fail(runstate::linkerr::socketTimedOut);
        // Waits for a whole line, not just new bytes: dataArrived stays up with half a line in the
        // buffer and would make the loop spin.
        waitForSocket(ct, clock, limit, [&] { return ct.dataArrived && ct.rxBuffer.contains("\r\n"); });
    }
}

int16_t waitForMWSResponse(runstate::comms_t& ct, QByteArray& buf, bool flagsOnlyForData) {
    FS_FUNC("waitForMWSResponse");
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = linkTiming().mwsFrameMs;
    for (;;) {
        // The shortest frame has 7 bytes: length 4 plus 3. An incomplete frame falls through to
        // the stop, connection and time checks below.
        if (ct.dataArrived && ct.rxBuffer.size() > 6) {
            MwsFrame frame;
            const FrameTake take = takeMwsFrame(ct.rxBuffer, frame);
            if (take == FrameTake::Malformed) {
                traceRecv(ct.rxBuffer.left(7));
                return fail(errMalformedReply);
            }
            if (take == FrameTake::Frame) {
                if (ct.rxBuffer.isEmpty()) ct.dataArrived = false;
                buf = frame.text;
                if (marksLastPacket(frame.code)) ct.lastPacketSeen = true;
                traceRecv(frame.whole);
                return mwsFrameResult(frame.code, flagsOnlyForData);
            }
        }
        if (runstate::bStopComms) {
            trace(QStringLiteral("Recv: Comms Stopped By User"));
            return fail(runstate::linkerr::stoppedByUser, 3);
        }
        if (!connected(ct)) {
            trace(QStringLiteral("Recv: Socket Died"));
            return fail(runstate::linkerr::socketDied);
        }
        if (clock.elapsed() >= limit) {
            trace(QStringLiteral("Recv: Socket Timed Out"));
            return fail(runstate::linkerr::socketTimedOut);
        }
        // A partial frame leaves dataArrived set, so only growth of the buffer shows that more has
        // come.
        const qsizetype had = ct.rxBuffer.size();
        waitForSocket(ct, clock, limit, [&] { return ct.rxBuffer.size() != had; });
    }
}

// Expects sendComplete to have been cleared before the send. The connection is checked first, so a
// send that finished on a socket since dropped counts as failed.
int16_t waitForMWSSendCompletion(runstate::comms_t& ct) {
    FS_FUNC("waitForMWSSendCompletion");
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        pumpEventsOnce();
        const int state = ct.Winsock ? ct.Winsock->state() : 0;
        if (state != socketConnectedState) {
            trace(QStringLiteral("Send: Socket no longer connected (state = %1)").arg(state));
            return fail(runstate::linkerr::socketDied);
        }
        if (ct.sendComplete) return 1;
        if (runstate::bStopComms) {
            trace(QStringLiteral("Recv: Comms Stopped By User"));
            return fail(runstate::linkerr::stoppedByUser, 3);
        }
        // A peer that stops reading keeps the socket connected with the send never finished, and the
        // all-RAM send runs with Stop disabled: without a limit nothing would end this wait.
        if (clock.elapsed() >= linkTiming().mwsSendCompleteMs) return fail(errSendNotCompleted);
        (void)waitUntil([&] { return ct.sendComplete; }, linkTiming().pollMs * 10, WaitOn{true, false},
                        {ct.Winsock->device()});
    }
}

void closeMWSSocket(runstate::comms_t& ct) {
    FS_SUB("closeMWSSocket");
    // Serial and keyboard-file records return at once, without the closing pause.
    if (ct.commsType != runstate::commsWeb && ct.commsType != runstate::commsMws) return;
    if (ct.Winsock && ct.Winsock->state() != 0) {
        // Closing may take time: the state is watched for up to socketClosePauseMs, then a pause
        // of the same length follows, even when the socket was closed already.
        ct.Winsock->close();
        (void)waitUntil([&] { return ct.Winsock->state() == 0 || ct.socketError; },
                        linkTiming().socketClosePauseMs, WaitOn{false, false});
    }
    (void)pauseFor(linkTiming().socketClosePauseMs);
}

} // namespace comms
