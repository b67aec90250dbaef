/*
 * Replaces the rows of tblPluRetail with the records of the register's PLU file. GetPLUs looks up
 * the directory entry, settles how many descriptions a record holds, empties the table and opens
 * the row writer; getPLUsCommon then sets up the read job and runs the receive with plu_handler as
 * its record handler. The handler turns each record of a packet into one row. pluRow and
 * pluColumns are matched by position alone, so a change to one needs the same change in the other.
 * Between the steps, ct carries the job, directory entry and record count, and pluDescriptionCount
 * the description layout.
 */
#include "retrieve/PluRetrieval.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "link/ScanFds.h"
#include "linkutil/TcpConfigLayout.h"
#include "linkutil/TlMiscFds.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/PluRecords.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <QDateTime>

namespace retrieve {

namespace {

// Tells whether the number of descriptions per record has to be worked out from field widths in
// the directory entry.
bool countsDescriptions(int16_t regtype) {
    return base::modelHas(regtype, base::Ability::descriptionsByWidth);
}

// Field 20 holds the display descriptions, field 47 the points.
void addPluFieldList(runstate::comms_t& ct) {
    // The case with both abilities is tested first: either of the single tests would also accept
    // such a model and leave one of its fields out of the request.
    const bool display = base::modelHas(ct.regtype, base::Ability::kv5800Family);
    const bool points = base::modelHas(ct.regtype, base::Ability::pluPointsRead);
    if (display && points) return comms::add_field_list(ct, {1, 3, 4, 7, 20, 47});
    if (points) return comms::add_field_list(ct, {1, 3, 4, 7, 47});
    if (display) return comms::add_field_list(ct, {1, 3, 4, 7, 20});
    comms::add_field_list(ct, {1, 3, 4, 7});
}

// The values stand in the order of pluColumns: 22 single values, three per slot, nine more single
// values, then the descriptions, the points, two single values, the pint prices and the closing
// group with the time.
QVariantList pluRow(const PluRecord& r) {
    const PluStatus& s = r.status;
    // code14 is given twice on purpose: it fills both the code14 and the PluString column.
    QVariantList row{r.code.code,
                     r.code.code14,
                     r.code.code14,
                     s.DeptNum,
                     s.BaseQty,
                     s.ProgramPrintOnClerkReport,
                     s.ProgramPriceShift,
                     s.Program3to4,
                     s.ProgramNonAccessedRecord,
                     s.ProgramAmountEntry,
                     s.ProgramTax,
                     s.PS2PrintOnReceipt,
                     s.PS21to7,
                     s.CommissionNo,
                     s.TareTableTareNo,
                     s.TareTableScaleEntry,
                     s.TareTable6to7,
                     s.CondimentProgram,
                     s.CondimentTableNo,
                     s.LinkSetType,
                     s.LinkSetTableNo,
                     s.MixMatchTableNo};
    // The three values of a slot stay together, so slot 0 fills Price1, RecipeTableNo1 and
    // DisplayDesc1 before slot 1 starts.
    for (int n = 0; n < rowSlots; ++n)
        row << r.prices[n] << s.RecipeTableNo[n] << r.displayDescriptions[n];
    row << s.HourlyGroup[0] << s.HourlyGroup[1] << s.HourlyGroup[2] << s.GroupNumber << s.KP1 << s.KP2
        << s.HappyHour << s.PintQty << s.PromoGroup;
    // This loop and those for points and pint prices run over the whole container, while
    // pluColumns names rowSlots columns for each. The containers must therefore hold exactly
    // rowSlots elements, used or not, or every later value lands in the wrong column.
    for (const QString& d : r.descriptions)
        row << d;
    for (int16_t p : r.points)
        row << p;
    row << s.KeyAttribute << s.PromotionTableNo;
    for (double p : r.pintPrices)
        row << p;
    // The time is taken for each row, so DateUpdated can differ between rows of one transfer.
    row << s.PointsX << s.GamingAllowAccrue << s.GamingAllowRedeem << s.GamingUseMultiplier
        << QDateTime::currentDateTime();
    return row;
}

} // namespace

// With the bits the sender writes back besides the documented columns (see PluStatus).
const QStringList& pluColumns() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("code"),
                      QStringLiteral("code14"),
                      QStringLiteral("PluString"),
                      QStringLiteral("DeptNum"),
                      QStringLiteral("BaseQty"),
                      QStringLiteral("ProgramPrintOnClerkReport"),
                      QStringLiteral("ProgramPriceShift"),
                      QStringLiteral("Program3to4"),
                      QStringLiteral("ProgramNonAccessedRecord"),
                      QStringLiteral("ProgramAmountEntry"),
                      QStringLiteral("ProgramTax"),
                      QStringLiteral("PS2PrintOnReceipt"),
                      QStringLiteral("PS21to7"),
                      QStringLiteral("CommissionNo"),
                      QStringLiteral("TareTableTareNo"),
                      QStringLiteral("TareTableScaleEntry"),
                      QStringLiteral("TareTable6to7"),
                      QStringLiteral("CondimentProgram"),
                      QStringLiteral("CondimentTableNo"),
                      QStringLiteral("LinkSetType"),
                      QStringLiteral("LinkSetTableNo"),
                      QStringLiteral("MixMatchTableNo")};
        // Column names count from 1 and the arrays in pluRow from 0: Price1 takes prices[0].
        for (int n = 1; n <= rowSlots; ++n)
            c << QStringLiteral("Price%1").arg(n) << QStringLiteral("RecipeTableNo%1").arg(n)
              << QStringLiteral("DisplayDesc%1").arg(n);
        c << QStringLiteral("HourlyGroup1") << QStringLiteral("HourlyGroup2")
          << QStringLiteral("HourlyGroup3") << QStringLiteral("GroupNumber") << QStringLiteral("KP1")
          << QStringLiteral("KP2") << QStringLiteral("HappyHour") << QStringLiteral("PintQty")
          << QStringLiteral("PromoGroup");
        for (int n = 1; n <= rowSlots; ++n)
            c << QStringLiteral("Description%1").arg(n);
        for (int n = 1; n <= rowSlots; ++n)
            c << QStringLiteral("Points%1").arg(n);
        c << QStringLiteral("KeyAttribute") << QStringLiteral("PromotionTableNo");
        for (int n = 1; n <= rowSlots; ++n)
            c << QStringLiteral("PintPrice%1").arg(n);
        c << QStringLiteral("PointsX") << QStringLiteral("GamingAllowAccrue")
          << QStringLiteral("GamingAllowRedeem") << QStringLiteral("GamingUseMultiplier")
          << QStringLiteral("DateUpdated");
        return c;
    }();
    return columns;
}

bool GetPLUs(runstate::comms_t& ct) {
    FS_FUNC("GetPLUs");
    // This lookup must come before the one for pluFile: the field sizes read from ct.fds further
    // down have to be those of the PLU file, not of the TCP configuration file.
    ct.hasTcpConfig = linkutil::GetFDSEntry(ct, linkutil::tcpConfigFile);
    if (!linkutil::GetFDSEntry(ct, pluFile)) {
        runstate::lastLinkError = errNoDirectoryEntry;
        return false;
    }
    // Other models skip this step, and pluDescriptionCount keeps its previous value for them.
    if (countsDescriptions(ct.regtype)) {
        // Widths that fit no rule: the link's last code stands, and the product list is untouched.
        const int16_t count = pluDescriptionCountFor(ct.fds.sizeByField[3], ct.fds.sizeByField[4]);
        // Returning before the assignment also keeps the previous count intact.
        if (count < 0) return false;
        pluDescriptionCount = count;
    }
    // From here on a failure leaves the table empty or partly filled, and nothing in this function
    // puts the old rows back. That is left to the transaction runRetrieveSection holds around the
    // procedure.
    ct.db.Execute(QStringLiteral("DELETE FROM tblPluRetail"));
    // Not passed on by name: plu_handler adds its rows through addTransferRow. The object has to
    // exist before the receive starts and live until it has ended.
    TransferRows rows(ct.db, QStringLiteral("tblPluRetail"), pluColumns());
    return getPLUsCommon(ct) == comms::LinkResult::done;
}

// Neither deletes rows nor opens a row writer, so the caller must have done both before calling.
comms::LinkResult getPLUsCommon(runstate::comms_t& ct) {
    FS_FUNC("getPLUsCommon");
    comms::comms_params_init(ct, false, 0, pluFile, false, false, 1, -1);
    // The suffix and the field list extend the job that comms_params_init has set up, so they must
    // follow it.
    ct.job += "//";
    addPluFieldList(ct);
    // The record count only scales the progress bar; the receive is not given it.
    int records = comms::fds_file_size(ct, pluFile);
    runstate::SetProgressBarStartValues(records);
    return comms::establishRecvComms(ct, comms::HandlerId::plu_handler, false, true);
}

// Handles one packet per call. The file header is passed on and yields no row; a data packet
// yields one row for each record it holds.
comms::HandlerVerdict plu_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("plu_handler");
    if (isFileHeader(packet, buf)) return takeFileHeader(ct, buf);
    const std::optional<DataPacket> p = readDataPacket(ct, buf);
    if (!p) return stopTransfer;
    // Built anew for each packet from what GetPLUs settled before the receive, so hasTcpConfig and
    // pluDescriptionCount must not change during a transfer.
    const PluContext context{ct.regtype, ct.hasTcpConfig, configuredGamingSupport(), pluDescriptionCount};
    for (int32_t k = 0; k < p->count; ++k) {
        // Counted before decoding, so a record whose row is then refused is included in the count.
        ++ct.recordCount;
        const int16_t base = recordBase(ct, *p, k);
        // Fetches a field of the current record by its number. All seven fields are asked for on
        // every model, though addPluFieldList requests 20 and 47 only where the model has them;
        // the decoder takes them in this fixed order.
        auto field = [&](int16_t number) { return fieldByNumber(ct, buf, base, number); };
        const PluRecord r = decodePluRecord(
            {field(0), field(1), field(3), field(4), field(7), field(20), field(47)}, context);
        if (recordTraceOn()) recordTrace(QStringLiteral("From Handler, PLU # is ") + r.code.code14);
        // A refused row ends the transfer at once; rows added earlier are not removed here.
        if (!addTransferRow(pluRow(r))) return stopTransfer;
        showRecordProgress(ct, QStringLiteral("Retrieving PLUs"),
                           recordsUploaded(ct) + QStringLiteral(" [PLU: ") + r.code.code14 +
                               QStringLiteral(" - ") + r.descriptions[0].trimmed() + QStringLiteral("]"));
    }
    return goOn;
}

} // namespace retrieve
