/*
 * Retrieves the settings file and gathers its records into a single table row. GetTcpConfig
 * deletes the register's old row, opens the table for writing and runs the receive, during which
 * gamconfig_handler builds rowInProgress from the start record on and writes it at the end record.
 * The two share ct.staticInt1, since a normal end of the link alone does not prove that a row was
 * stored.
 */
#include "retrieve/TcpConfigRetrieval.h"

#include "base/FailSafe.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscLog.h"
#include "retrieve/FieldReaders.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/TcpConfigRecords.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"

#include <QDateTime>

#include <optional>

namespace retrieve {

namespace {

// The completion marker in ct.staticInt1: before the transfer, while a data packet is handled, and
// once the end record stored the row.
constexpr int32_t notStarted = -1, inPacket = 42, stored = 0;

// The row between the start record and the end record.
std::optional<TcpColumns> rowInProgress;

void setColumns(TcpColumns& row, const TcpColumns& columns) {
    for (const auto& column : columns) {
        // An INSERT must not name a column twice, so a later value replaces the earlier one in
        // place; names differing only in case count as the same.
        auto same = [&](const auto& c) { return c.first.compare(column.first, Qt::CaseInsensitive) == 0; };
        if (auto it = std::find_if(row.begin(), row.end(), same); it != row.end())
            it->second = column.second;
        else
            row.append(column);
    }
}

bool storeRow(const TcpColumns& row) {
    QStringList names;
    dao::Params values;
    for (const auto& [name, value] : row) {
        names << name;
        values << value;
    }
    // The INSERT names just the columns gathered, so a setting that no record brought is left out
    // of it.
    return addTransferRowOf(names, values);
}

} // namespace

bool GetTcpConfig(comms::comms_t& ct) {
    FS_FUNC("GetTcpConfig");
    if (!linkutil::GetFDSEntry(ct, tcpConfigFile)) {
        comms::lastLinkError = errNotOnThisModel;
        return false;
    }
    deleteRegistersRows(ct, QStringLiteral("tblTcpConfig"));
    // The handler reaches the table through this object, so it must live until the receive
    // returns. Its own column list is not used for the insert, as storeRow names the columns.
    TransferRows rows(ct.db, QStringLiteral("tblTcpConfig"), {QStringLiteral("RegisterNumber")});
    comms::comms_params_init(ct, false, 0, tcpConfigFile, false, false, 1, -1);
    ct.staticInt1 = notStarted;
    rowInProgress.reset();
    bool ok = false;
    {
        const linkutil::WithheldTrace secret; // record 6 holds the internet provider's password
        ok = comms::establishRecvComms(ct, comms::HandlerId::gamconfig_handler, false, true) ==
                 comms::LinkResult::done &&
             ct.staticInt1 == stored;
    }
    rowInProgress.reset();
    return ok;
}

comms::HandlerVerdict gamconfig_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("gamconfig_handler");
    // The header is told by its marker, which the socket transport sends as text too.
    if (buf.startsWith("/HDR1/")) return takeFileHeader(ct, buf);
    (void)packet;
    // Takes back an earlier `stored`, so that success needs the end record in the last data
    // packet.
    ct.staticInt1 = inPacket;
    const std::optional<DataPacket> p = readDataPacket(ct, buf);
    if (!p) return stopTransfer;
    return eachRecord(ct, *p, [&](int16_t base) {
        // Field 0 is the key and its first two hex digits the type: 14 is 20, the end record.
        const int type = hexByteAt(fieldAtPosition(ct, buf, base, 0), 1);
        if (type == tcpStartRecord) {
            rowInProgress = TcpColumns{{QStringLiteral("RegisterNumber"), comms::RNFormat(ct.regno)}};
            return true;
        }
        if (!rowInProgress) return true; // before the start record or after the end record
        if (type == tcpEndRecord) {
            setColumns(*rowInProgress, {{QStringLiteral("DateUpdated"), QDateTime::currentDateTime()}});
            const bool added = storeRow(*rowInProgress);
            // Closed even when the insert was refused; later records are ignored until another
            // start record.
            rowInProgress.reset();
            if (!added) return false;
            ct.staticInt1 = stored;
            return true;
        }
        QByteArray data;
        // Layout positions run on across the fields, so all fields after the key are joined
        // without separators.
        for (int16_t part = 1; part < ct.packedCount; ++part)
            data += fieldAtPosition(ct, buf, base, part);
        setColumns(*rowInProgress, tcpRecordColumns(type, data, fieldAtPosition(ct, buf, base, 1)));
        return true;
    });
}

} // namespace retrieve
