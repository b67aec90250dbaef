#include "link/ReceiveConversation.h"

#include "base/FailSafe.h"
#include "link/Conversation.h"
#include "link/LinkLog.h"
#include "link/StopRequest.h"
#include "link/TcpTransport.h"
#include "linkutil/TlMiscLog.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

namespace comms {

namespace {
constexpr int16_t loopBackHandler = 19, onlineStatusHandler = 46;

int16_t defaultDispatch(comms_t&, int16_t handler, int32_t, const QByteArray&) {
    return handler > 46 ? 1 : 0;
}

RecordHandlerDispatch& dispatcher() {
    static RecordHandlerDispatch d = defaultDispatch;
    return d;
}

int16_t failureResult(int16_t step) {
    return step == 0 ? -2 : 0;
}

void endReceive(comms_t& ct) {
    closeMWSSocket(ct);
    if (ct.commsType == commsFile && ct.kbdStream) {
        ct.kbdStream->close();
        ct.kbdStream.reset();
    }
}

// The packet loop after the line is turned round; the step result that ended it.
int16_t receivePackets(comms_t& ct, int16_t handler, bool gettingFDS, bool& handlerStopped) {
    for (int32_t index = 0;; ++index) {
        // A stop that came in while the previous step ended well still says why the receive ended.
        if (bStopComms) {
            lastLinkError = linkerr::stoppedByUser;
            return 3;
        }
        QByteArray packet;
        int16_t step = sendAck(ct, true, packet, !gettingFDS);
        if (step != 1 && step != 5 && step != 6) return step;
        // An empty end frame carries no record: it only ends the transmission.
        const bool emptyEnd = step == 6 && packet.isEmpty();
        if (!emptyEnd && dispatcher()(ct, handler, index, packet) != 0) {
            (void)sendEot(ct, false);
            handlerStopped = true;
            return 0;
        }
        if (step == 6) return 2;
        if (step == 5 && ct.lastPacketSeen) {
            QByteArray none;
            (void)sendAck(ct, false, none);
            return 2;
        }
    }
}

int16_t receive(comms_t& ct, int16_t handler, bool gettingFDS) {
    ct.recordCount = 0;
    if (linkTraceOn())
        linkutil::logTrace(QStringLiteral("Send: ") + QString::fromLatin1(ct.job) + " for receive");
    int16_t step = sendIdEnq(ct);
    if (step != 1) return failureResult(step);
    ct.send.block = 0;
    step = sendJob(ct, ct.job);
    if (step == 2) return -1;
    if (step != 1) return failureResult(step);
    step = sendEot(ct, true);
    if (step != 1) return failureResult(step);
    bool handlerStopped = false;
    step = receivePackets(ct, handler, gettingFDS, handlerStopped);
    if (handlerStopped) return -4;
    return step == 2 ? 1 : failureResult(step);
}
} // namespace

void setRecordHandlerDispatch(RecordHandlerDispatch dispatch) {
    dispatcher() = dispatch ? std::move(dispatch) : RecordHandlerDispatch(defaultDispatch);
}

int16_t establishRecvComms(comms_t& ct, int16_t Handler, bool gettingFDS, bool ResetProgressForm) {
    FS_FUNC_ARGS("establishRecvComms", QStringLiteral("%1, %2").arg(Handler).arg(gettingFDS));
    (void)ResetProgressForm; // accepted and without effect
    try {
        const int16_t result = receive(ct, Handler, gettingFDS);
        endReceive(ct);
        return result;
    } catch (const fs::RuntimeError& e) {
        setCaughtLinkError(e.number(), QStringLiteral("Establish Recv Comms"));
    } catch (const std::exception&) {
        setCaughtLinkError(0, QStringLiteral("Establish Recv Comms"));
    }
    endReceive(ct);
    return 0;
}

int16_t establishLoopBackComms(comms_t& ct) {
    FS_FUNC("establishLoopBackComms");
    ct.job = ct.commsType == commsWeb ? QByteArray("ct") : QByteArray("/99-00/");
    return establishRecvComms(ct, loopBackHandler, false, true);
}

int16_t registerCommsTest(comms_t& ct) {
    FS_FUNC("registerCommsTest");
    const int16_t result = establishLoopBackComms(ct);
    if (comms::progressForm) {
        comms::progressForm->setLedColour(result == 1 ? 65280 : 255);
        comms::progressForm->setCurrentCmd(result == 1 ? QStringLiteral("Comms OK")
                                                       : QStringLiteral("Comms Failed"));
        comms::progressForm->setInfo(QString());
    }
    Wait(0.5);
    return result;
}

int16_t CheckOnLineStatus(comms_t& ct, int16_t discernmentCode) {
    FS_FUNC("CheckOnLineStatus");
    ct.job = "/99-01/";
    ct.onlineStatusFound = false;
    ct.staticInt1 = discernmentCode;
    const int16_t result = establishRecvComms(ct, onlineStatusHandler, false, false);
    return result == 1 && !ct.onlineStatusFound ? -6 : result;
}

int16_t registerOnLineStatusCheck(comms_t& ct, int16_t discernmentCode) {
    FS_FUNC("registerOnLineStatusCheck");
    return CheckOnLineStatus(ct, discernmentCode);
}

} // namespace comms
