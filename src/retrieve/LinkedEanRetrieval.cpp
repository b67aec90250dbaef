/*
 * Reads the register's link file and stores each record as one row that ties an EAN to a PLU code.
 * GetEanPluLinks looks up the file, clears the table, sets up the job and starts the conversation,
 * which hands the packets to linked_ean_handler. The row target is therefore set up before the
 * conversation starts.
 */
#include "retrieve/LinkedEanRetrieval.h"

#include "base/FailSafe.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "link/ScanFds.h"
#include "linkutil/TlMiscFds.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/PluRecords.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/ModelGroups.h"
#include "runstate/Progress.h"

#include <QDateTime>

namespace retrieve {

int16_t linkFileOf(int16_t regtype) {
    return comms::layoutGroupOf(regtype) == comms::LayoutGroup::E ? 0xB2 : 0x0D;
}

bool GetEanPluLinks(comms::comms_t& ct) {
    FS_FUNC("GetEanPluLinks");
    const int16_t file = linkFileOf(ct.regtype);
    if (!linkutil::GetFDSEntry(ct, file)) {
        comms::lastLinkError = errNoDirectoryEntry;
        return false;
    }
    // The rows carry no register number, so the whole table goes, whichever register its links
    // came from.
    ct.db.Execute(QStringLiteral("DELETE FROM tblLinkedBarcodes"));
    // These columns match the values that linked_ean_handler passes, in the same order.
    TransferRows rows(ct.db, QStringLiteral("tblLinkedBarcodes"),
                      {QStringLiteral("PluNum"), QStringLiteral("EanNum"), QStringLiteral("LocationNumber"),
                       QStringLiteral("DateUpdated")});
    int records = comms::fds_file_size(ct, file);
    comms::SetProgressBarStartValues(records);
    comms::comms_params_init(ct, false, 0, file, false, false, 1, -1);
    ct.job += "//";
    comms::add_field_list(ct, {1});
    return comms::establishRecvComms(ct, comms::HandlerId::linked_ean_handler, false, true) ==
           comms::LinkResult::done;
}

comms::HandlerVerdict linked_ean_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("linked_ean_handler");
    return eachFileRecord(ct, packet, buf, [&](int16_t base) {
        // Only the EAN is brought to its 14-digit form; the PLU code is kept as received.
        const QString ean = productCodeOf(fieldAtPosition(ct, buf, base, 0)).code14;
        const QString plu = QString::fromLatin1(fieldAtPosition(ct, buf, base, 1));
        if (!addTransferRow({plu, ean, 1, QDateTime::currentDateTime()})) return false;
        showRecordProgress(ct, QStringLiteral("Retrieving EAN to PLU Links"),
                           recordsUploaded(ct) + QStringLiteral(" [EAN: ") + ean + QStringLiteral(" --> ") +
                               plu + QStringLiteral("]"));
        return true;
    });
}

} // namespace retrieve
