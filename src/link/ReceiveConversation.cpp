/*
 * Runs a whole receive: identify, send the job, turn the line round with EOT, then acknowledge
 * packet after packet and pass each record to the installed dispatch function. Step results travel
 * up as small integers and become a LinkResult in receive. establishRecvComms wraps this, turns
 * exceptions into code 46 and closes the socket and keyboard stream. The status checks at the end
 * set ct.job and their own fields of the record before they call it, since the receive sends
 * whatever job it finds there.
 */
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
// In force until another dispatch is set: known handler numbers accept and drop the packet, and
// numbers from 47 up end the transfer.
HandlerVerdict defaultDispatch(runstate::comms_t&, HandlerId handler, int32_t, const QByteArray&) {
    return handlerNumber(handler) >= handlerCount ? HandlerVerdict::stopTransfer : HandlerVerdict::goOn;
}

RecordHandlerDispatch& dispatcher() {
    static RecordHandlerDispatch d = defaultDispatch;
    return d;
}

// Only step 0 means that the register did not answer; other codes, such as the 3 of a user stop,
// become a plain failure.
LinkResult failureResult(int16_t step) {
    return step == 0 ? LinkResult::noAnswer : LinkResult::failed;
}

void endReceive(runstate::comms_t& ct) {
    closeMWSSocket(ct);
    if (ct.commsType == runstate::commsFile && ct.kbdStream) {
        ct.kbdStream->close();
        ct.kbdStream.reset();
    }
}

// The packet loop after the line is turned round; the step result that ended it.
int16_t receivePackets(runstate::comms_t& ct, HandlerId handler, bool gettingFDS, bool& handlerStopped) {
    for (int32_t index = 0;; ++index) {
        // A stop that came in while the previous step ended well still says why the receive ended.
        if (runstate::bStopComms) {
            runstate::lastLinkError = runstate::linkerr::stoppedByUser;
            return 3;
        }
        QByteArray packet;
        // Each pass acknowledges what came before and fetches the next packet. Results 1, 5 and 6
        // bring one to handle; anything else ends the loop and goes to the caller unchanged.
        int16_t step = sendAck(ct, true, packet, !gettingFDS);
        if (step != 1 && step != 5 && step != 6) return step;
        // An empty end frame carries no record: it only ends the transmission.
        const bool emptyEnd = step == 6 && packet.isEmpty();
        if (!emptyEnd && dispatcher()(ct, handler, index, packet) != HandlerVerdict::goOn) {
            (void)sendEot(ct, false);
            // The flag tells this 0 apart from the 0 of a missing answer, which receive would
            // otherwise report as noAnswer.
            handlerStopped = true;
            return 0;
        }
        // Tested after the dispatch because an end frame may still carry a record. Step 6 needs no
        // further ACK here, while step 5 ends the loop only once lastPacketSeen is set, and then
        // one last ACK goes out.
        if (step == 6) return 2;
        if (step == 5 && ct.lastPacketSeen) {
            QByteArray none;
            (void)sendAck(ct, false, none);
            return 2;
        }
    }
}

LinkResult receive(runstate::comms_t& ct, HandlerId handler, bool gettingFDS) {
    ct.recordCount = 0;
    if (linkTraceOn())
        linkutil::logTrace(QStringLiteral("Send: ") + QString::fromLatin1(ct.job) + " for receive");
    int16_t step = sendIdEnq(ct);
    if (step != 1) return failureResult(step);
    // Set back before the job is sent, so that no block number of an earlier conversation carries
    // over.
    ct.send.block = 0;
    step = sendJob(ct, ct.job);
    // For sendJob a 2 means the register refused the job, whereas a 2 from the packet loop below
    // means the receive is complete.
    if (step == 2) return LinkResult::refused;
    if (step != 1) return failureResult(step);
    step = sendEot(ct, true);
    if (step != 1) return failureResult(step);
    bool handlerStopped = false;
    step = receivePackets(ct, handler, gettingFDS, handlerStopped);
    if (handlerStopped) return LinkResult::handlerStopped;
    return step == 2 ? LinkResult::done : failureResult(step);
}
} // namespace

// An empty function brings the default dispatch back, so the receive loop has a target to call
// after either kind of argument.
void setRecordHandlerDispatch(RecordHandlerDispatch dispatch) {
    dispatcher() = dispatch ? std::move(dispatch) : RecordHandlerDispatch(defaultDispatch);
}

LinkResult establishRecvComms(runstate::comms_t& ct, HandlerId Handler, bool gettingFDS,
                              bool ResetProgressForm) {
    FS_FUNC_ARGS("establishRecvComms", QStringLiteral("%1, %2").arg(handlerNumber(Handler)).arg(gettingFDS));
    (void)ResetProgressForm; // accepted and without effect
    try {
        const LinkResult result = receive(ct, Handler, gettingFDS);
        endReceive(ct);
        // The result is taken before the clean-up, so closing the transport does not alter it.
        return result;
    } catch (const base::RuntimeError& e) {
        runstate::setCaughtLinkError(e.number(), QStringLiteral("Establish Recv Comms"));
    } catch (const std::exception&) {
        // Other exceptions carry no run-time error number, so 0 is passed; the more specific catch
        // has to stay first.
        runstate::setCaughtLinkError(0, QStringLiteral("Establish Recv Comms"));
    }
    endReceive(ct);
    return LinkResult::failed;
}

LinkResult establishLoopBackComms(runstate::comms_t& ct) {
    FS_FUNC("establishLoopBackComms");
    ct.job = ct.commsType == runstate::commsWeb ? QByteArray("ct") : QByteArray("/99-00/");
    return establishRecvComms(ct, HandlerId::status_handler, false, true);
}

// The form is updated after the conversation has ended and its transport is closed; results other
// than done, including a refusal, show as failed.
LinkResult registerCommsTest(runstate::comms_t& ct) {
    FS_FUNC("registerCommsTest");
    const LinkResult result = establishLoopBackComms(ct);
    const bool ok = result == LinkResult::done;
    runstate::ProgressForm& form = runstate::activeProgressForm();
    form.setLedColour(ok ? 65280 : 255);
    form.setCurrentCmd(ok ? QStringLiteral("Comms OK") : QStringLiteral("Comms Failed"));
    form.setInfo(QString());
    Wait(0.5);
    return result;
}

LinkResult CheckOnLineStatus(runstate::comms_t& ct, int16_t discernmentCode) {
    FS_FUNC("CheckOnLineStatus");
    ct.job = "/99-01/";
    // Cleared before the receive, or a match left from an earlier check would count for this one.
    ct.onlineStatusFound = false;
    ct.staticInt1 = discernmentCode;
    const LinkResult result = establishRecvComms(ct, HandlerId::OnLineStatus_handler, false, false);
    // A receive that went through without a match becomes noStatusMatch; link failures keep their
    // own result.
    return result == LinkResult::done && !ct.onlineStatusFound ? LinkResult::noStatusMatch : result;
}

LinkResult registerOnLineStatusCheck(runstate::comms_t& ct, int16_t discernmentCode) {
    FS_FUNC("registerOnLineStatusCheck");
    return CheckOnLineStatus(ct, discernmentCode);
}

} // namespace comms
