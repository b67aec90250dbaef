/*
 * Replaces the rows of tblDepartments with the departments read from the register. getDepts
 * empties the table, opens a TransferRows on it and starts the receive conversation with
 * dept_handler as the receiver of its packets. The handler cuts each data packet into records, has
 * decodeDeptRecord turn their fields into values and adds one row per record. The two share ct and
 * the open transfer, so the handler depends on getDepts having prepared both.
 */
#include "retrieve/DeptRetrieval.h"

#include "base/FailSafe.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "link/ScanFds.h"
#include "linkutil/TcpConfigLayout.h"
#include "linkutil/TlMiscFds.h"
#include "retrieve/DeptRecords.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/ModelGroups.h"
#include "runstate/Progress.h"

#include <QDateTime>

namespace retrieve {

namespace {

// Decides whether getDepts asks for field 20, which arrives as packed position 4 and becomes
// displayDescription.
bool hasDisplayDescriptionField(int16_t regtype) {
    return comms::modelHas(regtype, comms::Ability::kv5800Family);
}

// The values carry no column names, so their order must stay that of deptColumns: DEPTDispDesc,
// for example, is 22nd in both lists although it stands third in DeptRecord. The time is taken per
// row, so the rows of one transfer can differ in DateUpdated.
QVariantList deptRow(const DeptRecord& r) {
    return {r.DeptNum,
            r.DEPTDescription,
            r.Price,
            r.halo,
            r.ProgramSICS,
            r.ProgramAmountEntry,
            r.ProgramReceiptType,
            r.Program3,
            r.ProgramPrintOnClerkReport,
            r.PS2PrintOnReceipt,
            r.PS21to7,
            r.ProgramItemVP,
            r.ProgramTax,
            r.TareTableTareNo,
            r.TareTableScaleEntry,
            r.TareTable6to7,
            r.CommissionNo,
            r.KP1,
            r.KP2,
            r.PromoGroup,
            r.KeyAttribute,
            r.DEPTDispDesc,
            r.Discount,
            r.Group,
            r.PointsX,
            r.GamingAllowAccrue,
            r.GamingAllowRedeem,
            r.GamingUseMultiplier,
            QDateTime::currentDateTime()};
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A new column needs its value at the same place in deptRow.
const QStringList& deptColumns() {
    static const QStringList columns{QStringLiteral("DeptNum"),
                                     QStringLiteral("DEPTDescription"),
                                     QStringLiteral("Price"),
                                     QStringLiteral("halo"),
                                     QStringLiteral("ProgramSICS"),
                                     QStringLiteral("ProgramAmountEntry"),
                                     QStringLiteral("ProgramReceiptType"),
                                     QStringLiteral("Program3"),
                                     QStringLiteral("ProgramPrintOnClerkReport"),
                                     QStringLiteral("PS2PrintOnReceipt"),
                                     QStringLiteral("PS21to7"),
                                     QStringLiteral("ProgramItemVP"),
                                     QStringLiteral("ProgramTax"),
                                     QStringLiteral("TareTableTareNo"),
                                     QStringLiteral("TareTableScaleEntry"),
                                     QStringLiteral("TareTable6to7"),
                                     QStringLiteral("CommissionNo"),
                                     QStringLiteral("KP1"),
                                     QStringLiteral("KP2"),
                                     QStringLiteral("PromoGroup"),
                                     QStringLiteral("KeyAttribute"),
                                     QStringLiteral("DEPTDispDesc"),
                                     QStringLiteral("Discount"),
                                     QStringLiteral("Group"),
                                     QStringLiteral("PointsX"),
                                     QStringLiteral("GamingAllowAccrue"),
                                     QStringLiteral("GamingAllowRedeem"),
                                     QStringLiteral("GamingUseMultiplier"),
                                     QStringLiteral("DateUpdated")};
    return columns;
}

bool getDepts(comms::comms_t& ct) {
    FS_FUNC("getDepts");
    // Kept in ct because dept_handler passes it to decodeDeptRecord; a missing entry is no error
    // here. The department file is looked up second, so its entry is the last one fetched before
    // the transfer.
    ct.hasTcpConfig = linkutil::GetFDSEntry(ct, linkutil::tcpConfigFile);
    if (!linkutil::GetFDSEntry(ct, departmentFile)) {
        comms::lastLinkError = errNoDirectoryEntry;
        return false;
    }
    // No transaction is opened here, so getting the old rows back after a failed transfer depends
    // on one held by the caller.
    ct.db.Execute(QStringLiteral("DELETE FROM tblDepartments"));
    // Has to live until establishRecvComms returns: addTransferRow in the handler names no table
    // and relies on this open transfer.
    TransferRows rows(ct.db, QStringLiteral("tblDepartments"), deptColumns());
    int records = comms::fds_file_size(ct, departmentFile);
    comms::SetProgressBarStartValues(records);
    comms::comms_params_init(ct, false, 0, departmentFile, false, false, 1, -1);
    ct.job += "//";
    // The record's number comes at packed position 0 without being listed. Fields 1, 3, 4 and 20
    // then follow as positions 1 to 4, so the order of this list must agree with DeptFields.
    if (hasDisplayDescriptionField(ct.regtype))
        comms::add_field_list(ct, {1, 3, 4, 20});
    else
        comms::add_field_list(ct, {1, 3, 4});
    return comms::establishRecvComms(ct, comms::HandlerId::dept_handler, false, true) ==
           comms::LinkResult::done;
}

comms::HandlerVerdict dept_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("dept_handler");
    // The file header holds no department records, so it is taken out before the buffer is read as
    // a data packet.
    if (isFileHeader(packet, buf)) return takeFileHeader(ct, buf);
    const std::optional<DataPacket> p = readDataPacket(ct, buf);
    if (!p) return stopTransfer;
    const DeptContext context{ct.regtype, ct.hasTcpConfig, configuredGamingSupport()};
    for (int32_t k = 0; k < p->count; ++k) {
        ++ct.recordCount;
        // The base moves with k, which lets at() use the same positions 0 to 4 for each record of
        // the packet.
        const int16_t base = recordBase(ct, *p, k);
        auto at = [&](int16_t position) { return fieldAtPosition(ct, buf, base, position); };
        const DeptRecord r = decodeDeptRecord({at(0), at(1), at(2), at(3), at(4)}, context);
        if (recordTraceOn())
            recordTrace(QStringLiteral("From Handler, Dept # is ") + QString::number(r.DeptNum));
        // A refused row ends the transfer at once; the records left in this packet are not
        // decoded.
        if (!addTransferRow(deptRow(r))) return stopTransfer;
        showRecordProgress(ct, QStringLiteral("Retrieving Departments"),
                           recordsUploaded(ct) + QStringLiteral(" [Dept: ") + QString::number(r.DeptNum) +
                               QStringLiteral(" - ") + r.DEPTDescription.trimmed() + QStringLiteral("]"));
    }
    return goOn;
}

} // namespace retrieve
