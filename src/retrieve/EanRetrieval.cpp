/*
 * Replaces the EAN rows of tblPluRetail with the records of the register's EAN file. GetEANs
 * checks that the file can be read, deletes the old EAN rows, opens a TransferRows and runs the
 * receive conversation. For each packet ean_handler lets eachFileRecord walk the records, decodes
 * each with decodeEanRecord and adds the result of eanRow to the open transfer. The table is
 * shared with shorter product codes, which the delete leaves in place.
 */
#include "retrieve/EanRetrieval.h"

#include "base/FailSafe.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "link/ScanFds.h"
#include "linkutil/TlMiscFds.h"
#include "retrieve/EanRecords.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/ModelGroups.h"
#include "runstate/Progress.h"

#include <QDateTime>

namespace retrieve {

namespace {

// The values must stand in the order of eanColumns, as they carry no names. code14 appears twice
// because it fills both the code14 and the PluString column. The literal zeros fill columns for
// which EanRecord has no value: four for the condiment and link set columns, seven from
// RecipeTableNo1 to GroupNumber, and one for PintQty. Adding or dropping a zero would shift the
// later values into the wrong columns.
QVariantList eanRow(const EanRecord& r) {
    return {r.code.code,
            r.code.code14,
            r.code.code14,
            r.DeptNum,
            r.BaseQty,
            r.ProgramPrintOnClerkReport,
            r.ProgramPriceShift,
            r.Program3to4,
            r.ProgramAmountEntry,
            r.ProgramNonAccessedRecord,
            r.ProgramTax,
            r.CommissionNo,
            r.TareTableTareNo,
            r.TareTableScaleEntry,
            r.TareTable6to7,
            0,
            0,
            0,
            0,
            r.MixMatchTableNo,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            r.KP1,
            r.KP2,
            0,
            r.PromoGroup,
            r.PS2PrintOnReceipt,
            r.PS21to7,
            r.prices[0],
            r.prices[1],
            r.prices[2],
            r.description,
            r.points[0],
            r.points[1],
            QDateTime::currentDateTime()};
}

} // namespace

// Holds 40 names, matched one to one by the values of eanRow. The list is built on the first call
// and lives until the program ends, so the reference can be kept.
const QStringList& eanColumns() {
    static const QStringList columns{QStringLiteral("code"),
                                     QStringLiteral("code14"),
                                     QStringLiteral("PluString"),
                                     QStringLiteral("DeptNum"),
                                     QStringLiteral("BaseQty"),
                                     QStringLiteral("ProgramPrintOnClerkReport"),
                                     QStringLiteral("ProgramPriceShift"),
                                     QStringLiteral("Program3to4"),
                                     QStringLiteral("ProgramAmountEntry"),
                                     QStringLiteral("ProgramNonAccessedRecord"),
                                     QStringLiteral("ProgramTax"),
                                     QStringLiteral("CommissionNo"),
                                     QStringLiteral("TareTableTareNo"),
                                     QStringLiteral("TareTableScaleEntry"),
                                     QStringLiteral("TareTable6to7"),
                                     QStringLiteral("CondimentProgram"),
                                     QStringLiteral("CondimentTableNo"),
                                     QStringLiteral("LinkSetType"),
                                     QStringLiteral("LinkSetTableNo"),
                                     QStringLiteral("MixMatchTableNo"),
                                     QStringLiteral("RecipeTableNo1"),
                                     QStringLiteral("RecipeTableNo2"),
                                     QStringLiteral("RecipeTableNo3"),
                                     QStringLiteral("HourlyGroup1"),
                                     QStringLiteral("HourlyGroup2"),
                                     QStringLiteral("HourlyGroup3"),
                                     QStringLiteral("GroupNumber"),
                                     QStringLiteral("KP1"),
                                     QStringLiteral("KP2"),
                                     QStringLiteral("PintQty"),
                                     QStringLiteral("PromoGroup"),
                                     QStringLiteral("PS2PrintOnReceipt"),
                                     QStringLiteral("PS21to7"),
                                     QStringLiteral("Price1"),
                                     QStringLiteral("Price2"),
                                     QStringLiteral("Price3"),
                                     QStringLiteral("Description1"),
                                     QStringLiteral("Points1"),
                                     QStringLiteral("Points2"),
                                     QStringLiteral("DateUpdated")};
    return columns;
}

bool GetEANs(comms::comms_t& ct) {
    FS_FUNC("GetEANs");
    // This lookup comes first, so a model without an EAN file whose directory also lacks the entry
    // reports errNoDirectoryEntry, not errNotOnThisModel. It also has to precede the field list
    // below, which uses ct.fds.numFields.
    if (!linkutil::GetFDSEntry(ct, eanFile)) {
        comms::lastLinkError = errNoDirectoryEntry;
        return false;
    }
    if (!hasEanFile(ct.regtype)) {
        comms::lastLinkError = errNotOnThisModel;
        return false;
    }
    // The length of the code tells the two kinds of row apart: a code of 6 characters stays, one
    // of 7 is deleted. Both checks above come before this, so their failures leave the table
    // untouched.
    ct.db.Execute(QStringLiteral("DELETE FROM tblPluRetail WHERE Length(code) > 6"));
    // Must stay open for the whole conversation, because ean_handler adds its rows to it through
    // addTransferRow.
    TransferRows rows(ct.db, QStringLiteral("tblPluRetail"), eanColumns());
    int records = comms::fds_file_size(ct, eanFile);
    comms::SetProgressBarStartValues(records);
    comms::comms_params_init(ct, false, 0, eanFile, false, false, 1, -1);
    ct.job += "//";
    // The variants also ask for the file's last field: their points.
    if (comms::modelHas(ct.regtype, comms::Ability::eanPromoGroup))
        comms::add_field_list(ct, {1, 3, 4, ct.fds.numFields});
    else
        comms::add_field_list(ct, {1, 3, 4});
    return comms::establishRecvComms(ct, comms::HandlerId::ean_handler, false, true) ==
           comms::LinkResult::done;
}

comms::HandlerVerdict ean_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("ean_handler");
    // The callback gets the base of one record and answers whether to go on: false after a refused
    // row ends the transfer, true moves to the next record.
    return eachFileRecord(ct, packet, buf, [&](int16_t base) {
        auto at = [&](int16_t position) { return fieldAtPosition(ct, buf, base, position); };
        // A points field shorter than 4 characters leaves both point values 0, and one of 4 to 7
        // characters sets only the first.
        const EanRecord r = decodeEanRecord({at(0), at(1), at(2), at(3), at(4)}, ct.regtype);
        if (!addTransferRow(eanRow(r))) return false;
        // Shown only once the row was accepted. The description is trimmed for the display alone;
        // the row keeps any leading blanks.
        showRecordProgress(ct, QStringLiteral("Retrieving EANs"),
                           recordsUploaded(ct) + QStringLiteral(" [EAN: ") + r.code.code14 +
                               QStringLiteral(" - ") + r.description.trimmed() + QStringLiteral("]"));
        return true;
    });
}

} // namespace retrieve
