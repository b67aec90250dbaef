/*
 * Replaces one register's rows in table fds with a directory read afresh from that register.
 * GetAndUpdateFDS runs readAndCommit, which deletes the old rows and lets readByModel choose how
 * to read, all inside one transaction. Most of the work then goes one of two ways: fds_handler
 * adds a row per directory packet, or the small models' capacity files are read first and the rows
 * built from them afterwards. Only a finished read with the stop flag clear is committed.
 */
#include "retrieve/FdsRetrieval.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "link/LinkFaults.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "link/ScanFds.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscFdsSmallModels.h"
#include "linkutil/TlMiscPackets.h"
#include "platform/dao/Dao.h"
#include "retrieve/FdsRows.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/SmallModelFds.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

namespace retrieve {

namespace {

constexpr int16_t capacityFile = 0xF4, memoryTypeFile = 0xF3;

// Rows the link helpers build go through the comms record's recordset on table fds: opened on the
// register's rows, which were just deleted, so nothing of the table is read.
class FdsRecordset {
public:
    // Uses the single recordset slot ct.rs, so two of these must not be open on the same ct. The
    // destructor closes it on every way out of the scope, and ct has to outlive the object.
    explicit FdsRecordset(runstate::comms_t& c) : ct(c) {
        ct.rs = ct.db.OpenRecordset(QStringLiteral("SELECT * FROM fds WHERE RegisterNumber = ?"),
                                    {base::RNFormat(ct.regno)});
    }
    ~FdsRecordset() { ct.rs.Close(); }

private:
    runstate::comms_t& ct;
};

// Prepares the job anew for each file, so one read does not carry on with the parameters of the
// one before.
comms::LinkResult readCapacityFile(runstate::comms_t& ct, int16_t file, comms::HandlerId handler) {
    comms::comms_params_init(ct, false, 0, file, false, false, 1, -1);
    return comms::establishRecvComms(ct, handler, true);
}

// Save107FdsData runs only after both files were read. A read that did not finish passes its own
// link result on, while rows that could not be built count as failed.
comms::LinkResult readLzc107(runstate::comms_t& ct) {
    comms::LinkResult result = readCapacityFile(ct, capacityFile, comms::HandlerId::MaxDepartment107_handler);
    if (result != comms::LinkResult::done) return result;
    result = readCapacityFile(ct, memoryTypeFile, comms::HandlerId::MemoryType107_handler);
    if (result != comms::LinkResult::done) return result;
    FdsRecordset rows(ct);
    return linkutil::Save107FdsData(ct) ? comms::LinkResult::done : comms::LinkResult::failed;
}

comms::LinkResult readMcb130(runstate::comms_t& ct) {
    const comms::LinkResult result =
        readCapacityFile(ct, capacityFile, comms::HandlerId::MaxNumbers130_handler);
    if (result != comms::LinkResult::done) return result;
    // Opened after the read and before the save, which writes through ct.rs; it closes once the
    // return value is worked out.
    FdsRecordset rows(ct);
    return linkutil::Save130FdsData(ct) ? comms::LinkResult::done : comms::LinkResult::failed;
}

comms::LinkResult readDirectory(runstate::comms_t& ct) {
    // Stays open during the conversation because fds_handler adds its rows here. The job is
    // assigned whole, not extended as for a data file.
    TransferRows rows(ct.db, QStringLiteral("fds"), fdsColumns());
    ct.job = "/90-00/";
    return comms::establishRecvComms(ct, comms::HandlerId::fds_handler, true);
}

// The link result of the model's method; for the small models failed also when their rows were not built.
comms::LinkResult readByModel(runstate::comms_t& ct) {
    // The two single types are tested before the series, so each keeps its own method whatever
    // abilities it has. A type matching none of the three reads the directory itself.
    if (ct.regtype == base::lzC107) return readLzc107(ct);
    if (ct.regtype == base::mcB160)
        return get160FDS(ct) == 1 ? comms::LinkResult::done : comms::LinkResult::failed;
    if (base::modelHas(ct.regtype, base::Ability::mc130Series)) return readMcb130(ct);
    return readDirectory(ct);
}

bool readAndCommit(runstate::comms_t& ct) {
    // Opened before the delete, so that leaving without commit brings the old rows back.
    platform::dao::Transaction transaction(ct.db.workspace());
    ct.db.Execute(QStringLiteral("DELETE FROM fds WHERE RegisterNumber = ?"), {base::RNFormat(ct.regno)});
    int packets = linkutil::GetPacketsToUpload(QStringLiteral("FDS"), ct);
    runstate::SetProgressBarStartValues(packets);
    // The stop flag is tested after the read, so a stop during it discards even a result of done.
    if (readByModel(ct) != comms::LinkResult::done || runstate::bStopComms) return false;
    transaction.commit();
    return true;
}

} // namespace

bool GetAndUpdateFDS(runstate::comms_t& ct) {
    FS_FUNC("GetAndUpdateFDS");
    // Stays false when readAndCommit throws, since the assignment is then never reached.
    bool ok = false;
    // A write or a commit the disk refused keeps the old directory: the read failed as a refused row
    // does, also where no section's transaction surrounds it (the Send run's re-reads).
    if (const std::optional<platform::dao::DaoError> refused =
            platform::dao::refusalOf([&] { ok = readAndCommit(ct); }))
        ok = databaseRefused(refused->number(), refused->description());
    // Done after success and failure alike, and only when the transaction has ended, so that no
    // entry cached earlier outlives the change.
    linkutil::invalidateFdsCache(ct);
    return ok;
}

comms::HandlerVerdict fds_handler(runstate::comms_t& ct, int32_t, const QByteArray& buf) {
    FS_FUNC("fds_handler");
    // Each packet is itself a directory record in file header form, so there is no separate header
    // to take first. The layout to parse depends on whether the link is of type commsMws.
    const std::optional<comms::FdsHeader> record =
        comms::parseFdsHeader(ct.commsType == runstate::commsMws, buf);
    if (!record) {
        runstate::lastLinkError = comms::errBadFileHeader;
        return stopTransfer;
    }
    ++ct.recordCount;
    const QVariantList row = fdsRow(base::RNFormat(ct.regno), ct.regtype, record->file, record->numRecords,
                                    record->labelSize, record->fieldSizes);
    if (!addTransferRow(row)) return stopTransfer;
    showRecordProgress(ct, QStringLiteral("Retrieving File Data Structure"),
                       recordsUploaded(ct) + QStringLiteral(" [File #: ") + QString::number(record->file) +
                           QStringLiteral("]"));
    return goOn;
}

} // namespace retrieve
