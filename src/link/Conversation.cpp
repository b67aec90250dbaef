#include "link/Conversation.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "link/Framing.h"
#include "link/LinkFaults.h"
#include "link/LinkLog.h"
#include "link/LinkOutput.h"
#include "link/LinkTiming.h"
#include "link/LinkWait.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscLog.h"
#include "platform/serial/SerialControl.h"
#include "runstate/LinkFlags.h"

#include "link/TcpConversation.h"

#include <QElapsedTimer>
#include <QFile>

#include <optional>

namespace comms {
namespace {

int attemptsOf(const runstate::comms_t& ct) {
    return std::max(1, ct.retries + 1);
}

void traceSend(const QByteArray& bytes) {
    if (linkTraceOn()) linkutil::logTrace(QStringLiteral("Send: ") + fixComms(bytes));
}

void traceRecv(const QString& what, const QByteArray& bytes) {
    if (linkTraceOn())
        linkutil::logTrace(QStringLiteral("Recv: ") + what + QStringLiteral(" (") + fixComms(bytes) + ')');
}

QByteArray addressBurst(const runstate::comms_t& ct) {
    return QByteArray(3, EOT) + base::toAnsi(base::RNFormat(ct.regno)) + ENQ;
}

// Waits for input on the serial line for what is left of `limitMs` since `clock` started. A lost
// port or a device fault ends it at once; the next use of the control raises the fault.
WaitEnd waitForInput(platform::SerialControl& port, const QElapsedTimer& clock, int limitMs) {
    const int left = limitMs - static_cast<int>(clock.elapsed());
    return waitUntil([&] { return port.faultWaiting() || port.inBufferCount() > 0; }, std::max(0, left),
                     WaitOn{}, {port.device()});
}

bool lineLost(runstate::comms_t& ct) {
    return ct.MSComm && ct.MSComm->portLost();
}

// A fault of the serial control ends a step with 0; a lost port leaves its own reason.
int16_t serialFault(const base::RuntimeError& e) {
    if (e.number() == platform::SerialControl::errPortLost) runstate::lastLinkError = errSerialLineLost;
    return 0;
}

// The same for the steps that record other faults with their number and place.
int16_t caughtSerialFault(const base::RuntimeError& e, const QString& place) {
    if (e.number() == platform::SerialControl::errPortLost) return serialFault(e);
    runstate::setCaughtLinkError(e.number(), place);
    return 0;
}

// A good frame against the one before it: a repeat of the last frame (the register did not get
// our ACK), the next one, or, from a register that numbers its frames, a jump (a frame was lost).
enum class FrameOrder { Next, Repeat, Lost };

FrameOrder orderOf(runstate::comms_t::SerialReceive& rx, const SerialFrameScan& scan) {
    const bool advanced = rx.lastDigit >= 0 && scan.blockDigit == (rx.lastDigit + 1) % 10;
    if (rx.numbered && scan.blockDigit == rx.lastDigit && scan.text == rx.lastText) return FrameOrder::Repeat;
    if (rx.numbered && !advanced) return FrameOrder::Lost;
    rx.numbered = rx.numbered || advanced;
    rx.lastDigit = scan.blockDigit;
    rx.lastText = scan.text;
    return FrameOrder::Next;
}

void writeAnswer(runstate::comms_t& ct, char answer) {
    const QByteArray bytes(1, answer);
    traceSend(bytes);
    serialOf(ct).output(bytes);
    (void)WaitForOutputToFlush(ct);
}

// One serial attempt of sendAck after the answer went out: 1 frame, 2 EOT after ACK, -1 EOT after
// NAK, 3 stopped, 0 no frame yet (bad frame or time-out; `silent` says nothing at all arrived),
// -2 a frame was lost.
int16_t receiveFrame(runstate::comms_t& ct, bool sentNak, QByteArray& buf, bool& silent) {
    constexpr int maxRepeats = 10;
    platform::SerialControl& port = serialOf(ct);
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    silent = false;
    int repeats = 0;
    for (;;) {
        if (waitForInput(port, clock, linkTiming().serialAnswerMs) != WaitEnd::Condition) break;
        QByteArray chunk = port.input();
        base::fixHighBits(chunk);
        got += chunk;
        if (got.contains(EOT)) {
            traceRecv(QStringLiteral("EOT"), got);
            return sentNak ? -1 : 2;
        }
        const SerialFrameScan scan = scanSerialFrame(got);
        switch (scan.check) {
        case FrameCheck::Incomplete:
            continue;
        case FrameCheck::BadPacket:
            traceRecv(QStringLiteral("Bad Packet"), got);
            return 0;
        case FrameCheck::BadChecksum:
            traceRecv(QStringLiteral("Bad Checksum"), got);
            return 0;
        case FrameCheck::Good:
            break;
        }
        const QByteArray frame = got.left(got.indexOf(CR) + 1);
        switch (orderOf(ct.serialRx, scan)) {
        case FrameOrder::Next:
            buf = scan.text;
            if (linkTraceOn()) linkutil::logTrace(QStringLiteral("Recv: ") + fixComms(frame));
            return 1;
        case FrameOrder::Repeat:
            traceRecv(QStringLiteral("Repeat"), frame);
            if (++repeats > maxRepeats) return 0;
            writeAnswer(ct, ACK); // acknowledge it again and take the frame that follows
            got.clear();
            clock.restart();
            continue;
        case FrameOrder::Lost:
            traceRecv(QStringLiteral("Out Of Sequence"), frame);
            runstate::lastLinkError = errMalformedReply;
            return -2;
        }
    }
    traceRecv(QStringLiteral("Timeout"), got);
    silent = got.isEmpty();
    if (runstate::bStopComms) {
        runstate::lastLinkError = runstate::linkerr::stoppedByUser;
        return 3;
    }
    runstate::lastLinkError = runstate::linkerr::serialTimedOut;
    return 0;
}

// Pause, discard the input, write one address burst and wait for it to drain.
void writeAddressBurst(runstate::comms_t& ct) {
    (void)pauseFor(linkTiming().burstPauseMs);
    platform::SerialControl& port = serialOf(ct);
    flushInputBuffer(ct);
    const QByteArray burst = addressBurst(ct);
    traceSend(burst);
    port.output(burst);
    (void)WaitForOutputToFlush(ct);
}

int16_t serialSendIdEnq(runstate::comms_t& ct) {
    int16_t result = 0;
    for (int attempt = 0; attempt < attemptsOf(ct); ++attempt) {
        try {
            writeAddressBurst(ct);
        } catch (const base::RuntimeError& e) {
            return caughtSerialFault(e, QStringLiteral("Send Id Enq"));
        }
        result = wait_for_resp(ct, ACK, linkTiming().serialAnswerMs);
        if (runstate::bStopComms || result == 1 || lineLost(ct)) break;
    }
    if (runstate::bStopComms) {
        runstate::lastLinkError = runstate::linkerr::stoppedByUser;
        return 3;
    }
    return result;
}

int16_t serialSendMsg(runstate::comms_t& ct, runstate::pktType_t pktType, const QByteArray& Text,
                      bool lastFlag) {
    try {
        for (int attempt = 0; attempt < attemptsOf(ct); ++attempt) {
            flushInputBuffer(ct);
            const QByteArray msg = buildPacket(ct, pktType, Text, lastFlag, false);
            traceSend(msg);
            sendDataToLink(ct, msg);
            const int16_t r = wait_for_resp(ct, ACK, linkTiming().serialAnswerMs);
            if (r == 1 || r == 2) return r;
            // After Stop the message is not sent again: the stop's address burst has just addressed
            // the register afresh, and it would take the message as a new job (a clearing job cleared).
            if (r == 3) return 0;
        }
    } catch (const base::RuntimeError& e) {
        return serialFault(e);
    }
    return 0;
}

int16_t serialSendEot(runstate::comms_t& ct, bool wait_for_enq) {
    try {
        for (int attempt = 0; attempt < attemptsOf(ct); ++attempt) {
            const QByteArray eot(1, EOT);
            traceSend(eot);
            serialOf(ct).output(eot);
            (void)WaitForOutputToFlush(ct);
            if (!wait_for_enq) return 0;
            if (wait_for_resp(ct, ENQ, linkTiming().serialAnswerMs) == 1) return 1;
            if (runstate::bStopComms) return 0;
        }
    } catch (const base::RuntimeError& e) {
        return serialFault(e);
    }
    return 0;
}

int16_t serialSendAck(runstate::comms_t& ct, bool wait_for_response, QByteArray& buf) {
    try {
        bool lastSilent = false;
        for (int attempt = 0; attempt < attemptsOf(ct); ++attempt) {
            platform::SerialControl& port = serialOf(ct);
            port.setInputLen(0);
            const bool sendNak = attempt > 0 && !lastSilent;
            writeAnswer(ct, sendNak ? NAK : ACK);
            if (!wait_for_response) return 1;
            const int16_t r = receiveFrame(ct, sendNak, buf, lastSilent);
            if (r == -2) return 0; // a lost frame ends the receive, whatever attempts are left
            if (r != 0) return r;
        }
    } catch (const base::RuntimeError& e) {
        return serialFault(e);
    }
    return 0;
}

int16_t kbdSendJob(runstate::comms_t& ct) {
    if (ct.isRJEJob || ct.isRamSendJob) return 0;
    const QString name = kbdFileName(ct.currentFile, ct.kbdFileNumber);
    if (name.isEmpty()) return 0;
    auto file = std::make_unique<base::AnsiTextStream>();
    if (ct.isSendJob) {
        // Written beside the file it replaces, which stays until the new text is whole on the disk.
        if (!file->open(name, base::AnsiTextStream::Mode::Replace)) {
            runstate::lastLinkError = runstate::linkerr::outputFileFailed;
            return 0;
        }
    } else if (!QFile::exists(name) || !file->open(name, base::AnsiTextStream::Mode::Read)) {
        return 0;
    }
    ct.kbdStream = std::move(file);
    return 1;
}

// A line the disk refused fails the message: the file would be short.
int16_t kbdLineWritten(runstate::comms_t& ct) {
    if (!ct.kbdStream->failed()) return 1;
    runstate::lastLinkError = runstate::linkerr::outputFileFailed;
    return 0;
}

int16_t kbdSendAck(runstate::comms_t& ct, bool wait_for_response, QByteArray& buf) {
    if (!wait_for_response) return 1;
    if (!ct.kbdStream || !ct.kbdStream->isOpen()) return 0;
    if (ct.kbdStream->atEnd()) return 2;
    pumpEventsOnce();
    const std::optional<QString> text = ct.kbdStream->readLine(maxKbdLine);
    if (!text) return 0; // a line longer than any packet: the file is not a keyboard file
    QByteArray line = base::toAnsi(*text);
    if (line.startsWith('"')) line.remove(0, 1);
    if (line.endsWith('"')) line.chop(1);
    buf = line;
    if (linkTraceOn()) linkutil::logTrace(QStringLiteral("Recv: ") + fixComms(buf));
    return 1;
}

} // namespace

int16_t wait_for_resp(runstate::comms_t& ct, int resp_char, int timeoutMs) {
    FS_FUNC("wait_for_resp");
    try {
        platform::SerialControl& port = serialOf(ct);
        QElapsedTimer clock;
        clock.start();
        // The stop flag is looked at before the input: an answer waiting when the user stopped (the
        // register's ACK to the stop's own address burst) must not be taken as this message's ACK.
        while (waitForInput(port, clock, timeoutMs) == WaitEnd::Condition && !runstate::bStopComms) {
            QByteArray got = port.input();
            base::fixHighBits(got);
            if (linkTraceOn()) linkutil::logTrace(QStringLiteral("Recv: ") + fixComms(got));
            for (char c : got) {
                if (c == NAK) return -1;
                if (c == EOT) return 2;
                if (c == static_cast<char>(resp_char)) return 1;
            }
        }
    } catch (const base::RuntimeError& e) {
        return caughtSerialFault(e, QStringLiteral("Wait For Response"));
    }
    if (runstate::bStopComms) {
        runstate::lastLinkError = runstate::linkerr::stoppedByUser;
        return 3;
    }
    runstate::lastLinkError = runstate::linkerr::serialTimedOut;
    return 0;
}

int16_t sendIdEnq(runstate::comms_t& ct) {
    FS_FUNC("sendIdEnq");
    switch (ct.commsType) {
    case runstate::commsFile:
        return 1;
    case runstate::commsSerial:
        return serialSendIdEnq(ct);
    case runstate::commsWeb:
    case runstate::commsMws:
        return tcpSendIdEnq(ct);
    default:
        return 0;
    }
}

int16_t sendJob(runstate::comms_t& ct, const QByteArray& Text) {
    FS_FUNC_ARGS("sendJob", QString::fromLatin1(Text));
    ct.isSendJob = isSendJob(Text);
    ct.isRJEJob = isRJEJob(Text);
    ct.isRamSendJob = isRamSendJob(Text);
    ct.serialRx = {};
    if (ct.commsType == runstate::commsFile) return kbdSendJob(ct);
    return sendMsg(ct, runstate::pktJob, Text, false);
}

int16_t sendMsg(runstate::comms_t& ct, runstate::pktType_t pktType, const QByteArray& Text, bool lastFlag) {
    FS_FUNC("sendMsg");
    switch (ct.commsType) {
    case runstate::commsSerial:
        return serialSendMsg(ct, pktType, Text, lastFlag);
    case runstate::commsFile: {
        if (!ct.kbdStream || !ct.kbdStream->isOpen()) return 0;
        const QByteArray line = buildPacket(ct, pktType, Text, lastFlag, false);
        traceSend(line);
        sendDataToLink(ct, line);
        return kbdLineWritten(ct);
    }
    case runstate::commsWeb:
    case runstate::commsMws:
        return tcpSendMsg(ct, pktType, Text, lastFlag);
    default:
        return 0;
    }
}

int16_t sendEot(runstate::comms_t& ct, bool wait_for_enq) {
    FS_FUNC("sendEot");
    switch (ct.commsType) {
    case runstate::commsFile:
    case runstate::commsMws:
        return 1;
    case runstate::commsSerial:
        return serialSendEot(ct, wait_for_enq);
    case runstate::commsWeb:
        return tcpSendEot(ct, wait_for_enq);
    default:
        return 0;
    }
}

int16_t sendAck(runstate::comms_t& ct, bool wait_for_response, QByteArray& buf, bool flagsOnlyForData) {
    FS_FUNC("sendAck");
    switch (ct.commsType) {
    case runstate::commsFile:
        return kbdSendAck(ct, wait_for_response, buf);
    case runstate::commsSerial:
        return serialSendAck(ct, wait_for_response, buf);
    case runstate::commsWeb:
    case runstate::commsMws:
        return tcpSendAck(ct, wait_for_response, buf, flagsOnlyForData);
    }
    return 0;
}

bool closeKeyboardFile(runstate::comms_t& ct) {
    if (!ct.kbdStream) return true;
    const bool whole = ct.kbdStream->commit();
    ct.kbdStream.reset();
    if (!whole) runstate::lastLinkError = runstate::linkerr::outputFileFailed;
    return whole;
}

void discardKeyboardFile(runstate::comms_t& ct) {
    ct.kbdStream.reset();
}

} // namespace comms
