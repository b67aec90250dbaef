#include "base/FailSafe.h"
#include "link/LinkFaults.h"
#include "link/SendSession.h"
#include "linkutil/RegisterNumbers.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"
#include "send/TlSendFrame.h"
#include "send/TlSendLayouts.h"

// The register's clock and its SRV (service) parameters: raw jobs into the areas retrieval reads.
namespace sending {

namespace {
constexpr int areaClock = 0xD0;
constexpr int areaSrvParameters = 0xC1;
} // namespace

bool setDateTime(comms_t& ct, const QDateTime& theDate) {
    FS_FUNC_ARGS("setDateTime", theDate.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    SenderExit exit(ct);
    // The entry stays cached: the raw header lists as many (zero) field sizes as file 17 has fields.
    if (!lookUpPluFile(ct)) {
        runstate::lastLinkError = comms::errNoFdsEntry;
        return false;
    }
    showSendProgress(ct, QStringLiteral("Setting the ECRs Date && Time . . ."), QString());
    const QByteArray record = clockRecord(theDate, ct.regtype);
    const Transfer t = rawTarget(areaClock);
    int16_t result = comms::sendFDSRecord(ct, t.sendtype, t.file, t.maxrecno, t.labelsize, t.dsizes, record,
                                          0, int32_t(record.size() / 2));
    if (result == 1) result = comms::flushFDS(ct);
    return result == 1;
}

bool SendSRVparmTable(comms_t& ct) {
    FS_FUNC("SendSRVparmTable");
    SenderExit exit(ct);
    const std::optional<SenderRows> rows =
        openSenderTable(ct, QStringLiteral("SRVparameter"), QStringLiteral("SRVjob"));
    if (!rows) return false;
    QList<Record> records;
    for (; !ct.rs.eof(); ct.rs.MoveNext()) {
        // Sent as stored: the word exactly as retrieval wrote it, four hex digits.
        const QVariant value = ct.rs.value(QStringLiteral("SRVvalue"));
        const QByteArray text = value.isNull() ? QByteArray() : value.toString().toLatin1();
        if (!isHexText(text, 4)) return refuseTableData();
        records.append({text, 2});
    }
    return sendRecords(ct, rawTarget(areaSrvParameters), records,
                       {QStringLiteral("Sending SRV Parameters"), rows->count, true});
}

} // namespace sending
