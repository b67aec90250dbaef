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

QString failureComment(const RetrieveSection& section) {
    if (runstate::bStopComms) return userAborted;
    if (section.noFdsCodes.contains(runstate::lastLinkError)) return notSupportedNoFds;
    return {}; // the results window shows the link's reason
}

void commitTimed(platform::dao::Transaction& transaction) {
    QElapsedTimer clock;
    clock.start();
    transaction.commit();
    handlingTime().commitNs += clock.nsecsElapsed();
}

} // namespace

bool runRetrieveSection(runstate::comms_t& ct, const RetrieveSection& section) {
    FS_FUNC_ARGS("runRetrieveSection", section.operation);
    if (runstate::bStopComms) {
        writeRow(ct, section.operation, false, userAborted);
        return false;
    }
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
    runstate::lastLinkError = -1;
    std::optional<platform::dao::Transaction> transaction;
    if (section.useTransaction) transaction.emplace(ct.db.workspace());
    const bool ok = section.procedure(ct);
    if (ok) {
        if (section.onSuccess) section.onSuccess();
        writeRow(ct, section.operation, true, {});
        if (transaction) commitTimed(*transaction);
        return true;
    }
    writeRow(ct, section.operation, false, failureComment(section));
    transaction.reset(); // rolls back
    linkutil::invalidateFdsCache(ct);
    return false;
}

} // namespace retrieve
