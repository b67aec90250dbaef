/*
 * Fetches a register's RAM image and stores it in table allram. GetAllRamData clears the old rows
 * and starts the request; allram_handler then turns each packet into one row.
 */
#include "retrieve/AllRamRetrieval.h"

#include "base/FailSafe.h"
#include "link/ReceiveConversation.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscPackets.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/TransferRows.h"
#include "runstate/Progress.h"

#include <QDateTime>

namespace retrieve {

bool GetAllRamData(comms::comms_t& ct) {
    FS_FUNC("GetAllRamData");
    // The columns stand in the same order as the five values allram_handler passes to
    // addTransferRow; change both together.
    TransferRows rows(ct.db, QStringLiteral("allram"),
                      {QStringLiteral("RegisterNumber"), QStringLiteral("RecordNumber"),
                       QStringLiteral("RegType"), QStringLiteral("data"), QStringLiteral("DateUpdated")});
    // The old image is deleted before the request, so rows of a longer earlier image cannot remain
    // among the new ones.
    ct.db.Execute(QStringLiteral("DELETE FROM allram WHERE RegisterNumber = ?"), {comms::RNFormat(ct.regno)});
    int packets = linkutil::GetPacketsToUpload(QStringLiteral("AllRam"), ct);
    comms::SetProgressBarStartValues(packets);
    ct.job = "/50-00/";
    const bool ok =
        comms::establishRecvComms(ct, comms::HandlerId::allram_handler, false) == comms::LinkResult::done;
    comms::stepOverallProgress = false;
    return ok;
}

comms::HandlerVerdict allram_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("allram_handler");
    // Over the socket a byte 0x0A becomes the text "0A"; other transports' packets are stored as
    // they come.
    const QByteArray data = ct.commsType == comms::commsMws ? buf.toHex().toUpper() : buf;
    ++ct.recordCount;
    if (!addTransferRow({comms::RNFormat(ct.regno), packet, ct.regtype, QString::fromLatin1(data),
                         QDateTime::currentDateTime()}))
        return stopTransfer;
    showRecordProgress(ct, QStringLiteral("Retrieving All Ram Data"), recordsUploaded(ct));
    return goOn;
}

} // namespace retrieve
