#include "base/Config.h"
#include "base/FailSafe.h"
#include "database/CommsLog.h"
#include "link/Conversation.h"
#include "link/LinkFaults.h"
#include "link/SendSession.h"
#include "link/StopRequest.h"
#include "link/TcpTransport.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscLog.h"
#include "runstate/LinkFlags.h"
#include "runstate/ModelGroups.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"
#include "send/TlSendFrame.h"
#include "send/TlSendLayouts.h"

// The RAM image of table allram back to its register, message by message under the all-RAM send job.
namespace sending {

namespace {

constexpr comms::pktType_t pktRamMessage = comms::pktType_t(5);
const QByteArray allRamSendJob = "/40-00/";
constexpr int messagesBetweenReplyWaits = 10;

void logWhenLogging(const QString& line) {
    if (database::logComms) linkutil::WriteToTavikLinkCommsLog(line);
}

// The text a message travels as: hex on every transport but the socket protocol, which takes bytes.
QByteArray linkText(const comms_t& ct, const QByteArray& hex) {
    return ct.commsType == comms::commsMws ? QByteArray::fromHex(hex) : hex;
}

// The image's messages, each one the register can take: hex of whole bytes, and on the models that
// split them, long enough to split.
std::optional<QList<QByteArray>> imageMessages(comms_t& ct) {
    QList<QByteArray> messages;
    for (; !ct.rs.eof(); ct.rs.MoveNext()) {
        const QVariant data = ct.rs.value(QStringLiteral("data"));
        const QByteArray text = data.isNull() ? QByteArray() : data.toString().toLatin1();
        if (text.isEmpty() || !isHexText(text) || ramMessagePieces(text, ct.regtype).isEmpty())
            return std::nullopt;
        messages.append(text);
    }
    return messages;
}

} // namespace

int16_t sendAllRamMsg(comms_t& ct, const QByteArray& data, bool endFlag) {
    FS_FUNC("sendAllRamMsg");
    const QList<QByteArray> pieces = ramMessagePieces(data, ct.regtype);
    int16_t result = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool lastPiece = i + 1 == pieces.size();
        result = comms::sendMsg(ct, pktRamMessage, linkText(ct, pieces[i]), lastPiece && endFlag);
        comms::incrementCommsBlock(ct);
        if (result != 1) break;
    }
    return result;
}

bool SendAllRamData(comms_t& ct, bool Progress) {
    FS_FUNC_ARGS("SendAllRamData",
                 Progress ? QStringLiteral("Progress=True") : QStringLiteral("Progress=False"));
    SenderExit exit(ct);
    comms::stepOverallProgress = Progress;
    int32_t N = 0;
    const bool sameType = openSenderRows(
        ct, QStringLiteral("SELECT * FROM allram WHERE RegisterNumber = ? ORDER BY RecordNumber"),
        {comms::RNFormat(ct.regno)}, N);
    int32_t barMaximum = N;
    comms::SetProgressBarStartValues(barMaximum);
    if (N == 0) {
        logWhenLogging(QStringLiteral("Recv: Bad #2"));
        return false;
    }
    if (!sameType) return false;
    const std::optional<QList<QByteArray>> messages = imageMessages(ct);
    if (!messages) return refuseTableData();

    int16_t last = comms::sendIdEnq(ct);
    if (last == 1) last = comms::sendJob(ct, allRamSendJob);
    if (last == 1) {
        if (comms::modelHas(ct.regtype, comms::Ability::mc240sSeries)) comms::Wait(1.5);
        ct.send.block = 0;
        const bool waitForStars =
            ct.commsType == comms::commsWeb && startup::getConfig(startup::cfgSynchronousTcpipComms).toBool();
        int sinceReplyWait = 0;
        for (qsizetype m = 0; m < messages->size(); ++m) {
            showSendProgress(ct, QStringLiteral("Sending All Ram Data"),
                             QStringLiteral("Record %1 of %2 records").arg(m + 1).arg(N));
            comms::Step_Progress(comms::activeProgressBar());
            last = sendAllRamMsg(ct, messages->at(m), m + 1 == messages->size());
            if (last != 1) break;
            if (waitForStars && ++sinceReplyWait == messagesBetweenReplyWaits) {
                sinceReplyWait = 0;
                QByteArray reply;
                (void)comms::waitForTCPIPResponse(ct, reply, true); // the next message's own result decides
            }
        }
        if (last == 1) {
            const int16_t ended = comms::sendEot(ct, false);
            // Over HTTP the end is the register's verdict on the whole image: "Return=0" is no success.
            if (ct.commsType == comms::commsWeb && ended != 1) last = ended;
        }
    }
    comms::closeMWSSocket(ct);
    const bool ok = last == 1 || last == 6;
    if (!ok) logWhenLogging(QStringLiteral("Recv: Bad #1"));
    return ok;
}

} // namespace sending
