/*
 * Runs one retrieval section for one register and writes its result row, Ok or Failed.
 * runRetrieveSection first turns away a stopped run or an unsupported model, then opens the
 * transaction and lets runAndCommit call the procedure and commit. The outcome travels back as an
 * optional comment: a text means failure and nothing means success. runstate::lastLinkError and
 * runstate::bStopComms are shared with the link code and decide which comment a failure gets.
 */
#include "retrieve/RetrieveSection.h"

#include "base/FailSafe.h"
#include "link/CommsResult.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "platform/dao/Dao.h"
#include "registers/CommsParams.h"
#include "retrieve/HandlerDispatch.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <QElapsedTimer>

#include <optional>

namespace retrieve {

namespace {

void writeRow(const runstate::comms_t& ct, const QString& operation, bool ok, QString comment) {
    comms::RefreshCommsResult(base::RNFormat(ct.regno), operation, ok, comment);
}

// The stop flag is checked first, so a run the user ended is reported as aborted even if the link
// also left a code listed in noFdsCodes.
QString failureComment(const RetrieveSection& section) {
    if (runstate::bStopComms) return comms::reasonUserAborted;
    if (section.noFdsCodes.contains(runstate::lastLinkError)) return comms::reasonNoFds;
    return {}; // the results window shows the link's reason
}

// The time is added before the result is returned, so a refused commit counts too, and the sum
// grows over all sections.
std::optional<platform::dao::DaoError> commitTimed(platform::dao::Transaction& transaction) {
    QElapsedTimer clock;
    clock.start();
    std::optional<platform::dao::DaoError> refused = transaction.tryCommit();
    handlingTime().commitNs += clock.nsecsElapsed();
    return refused;
}

// The comment of the section's Failed row, or nothing once its rows are committed. A write or a commit
// that the disk refused fails the section with the engine's text, and the old rows stay.
std::optional<QString> runAndCommit(runstate::comms_t& ct, const RetrieveSection& section,
                                    std::optional<platform::dao::Transaction>& transaction) {
    try {
        if (!section.procedure(ct)) return failureComment(section);
    } catch (const platform::dao::DaoError& e) {
        // Only a disk refusal becomes a Failed row; any other database error goes on to the
        // caller.
        if (!platform::dao::isDiskRefusal(e)) throw;
        return e.description();
    }
    // Without a transaction there is nothing to commit, and the procedure's success is the
    // section's success.
    if (!transaction) return std::nullopt;
    if (const std::optional<platform::dao::DaoError> refused = commitTimed(*transaction))
        return refused->description();
    return std::nullopt;
}

} // namespace

bool runRetrieveSection(runstate::comms_t& ct, const RetrieveSection& section) {
    FS_FUNC_ARGS("runRetrieveSection", section.operation);
    if (runstate::bStopComms) {
        writeRow(ct, section.operation, false, comms::reasonUserAborted);
        return false;
    }
    // An empty offeredTypes admits every model. refusedTypes is tested as well, so a type in both
    // lists is refused.
    const bool offered = section.offeredTypes.isEmpty() || section.offeredTypes.contains(ct.regtype);
    if (!offered || section.refusedTypes.contains(ct.regtype)) {
        writeRow(ct, section.operation, false, section.refusalComment);
        return false;
    }
    runstate::UpdateProgress(QStringLiteral("Retrieve from ECR ") + base::RNFormat(ct.regno),
                             section.progressText,
                             QStringLiteral("Establishing ") + registers::GetCommsType(ct) +
                                 QStringLiteral(" Communications . . ."),
                             true, true);
    // Cleared so that failureComment cannot take a code left by an earlier section, such as 26,
    // for this one's.
    runstate::lastLinkError = -1;
    std::optional<platform::dao::Transaction> transaction;
    if (section.useTransaction) transaction.emplace(ct.db.workspace());
    if (const std::optional<QString> failure = runAndCommit(ct, section, transaction)) {
        writeRow(ct, section.operation, false, *failure);
        transaction.reset(); // rolls back what a failed procedure left
        // The cached directory entry may come from rows that were just rolled back, so the next
        // lookup has to read afresh. This also runs for sections without a transaction.
        linkutil::invalidateFdsCache(ct);
        return false;
    }
    // Runs after the commit, so counts taken here include the new rows.
    if (section.onSuccess) section.onSuccess();
    writeRow(ct, section.operation, true, {});
    return true;
}

} // namespace retrieve
