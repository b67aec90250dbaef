/*
 * Copies a register's GLU buffer to a file over the link, and clears that buffer in a second,
 * separate job. The two steps are kept apart so that the caller can clear after GetGLUBuffer has
 * returned true and leave the register alone after a false. Both steps report through shared link
 * state, and ZedGLUs shows the description that the read left in mainwindow::readDescription.
 */
#include "sales/GLUhdlr.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "link/CommsResult.h"
#include "link/LinkFaults.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "link/SendSession.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscFiles.h"
#include "linkutil/TlMiscLog.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/ModelGroups.h"
#include "runstate/Progress.h"
#include "sales/SalesModels.h"
#include "sales/SalesState.h"
#include "sales/TlRecvGlu.h"

namespace sales {

namespace {

bool notSupported() {
    comms::lastLinkError = comms::errNotSupportedByEcr;
    linkutil::WriteToTavikLinkCommsLog(QStringLiteral("Info: This ECR doesn't support GLU's"));
    return false;
}

} // namespace

bool hasGluBuffer(int regtype) {
    return comms::modelHas(regtype, comms::Ability::gluBuffer);
}

bool GetGLUBuffer(comms::comms_t& ct, bool zed_to_follow) {
    FS_FUNC("GetGLUBuffer");
    // The ability is tested first, so GetFDSEntry runs only for models that can hold a GLU buffer.
    if (!hasGluBuffer(ct.regtype) || !linkutil::GetFDSEntry(ct, gluBufferFile)) return notSupported();
    if (!linkutil::createOutputFile()) return false;
    mainwindow::readDescription =
        mainwindow::readKind + QStringLiteral(" Read GLU Buffer into file ") + linkutil::ioFilePath;
    comms::UpdateProgress(QStringLiteral("Retrieve from ECR ") + comms::RNFormat(ct.regno),
                          QStringLiteral("Searching for GLU sales . . ."), QString(), true, true);
    comms::stageLabel = QStringLiteral("GLUG GLU BUFFER");
    comms::comms_params_init(ct, zed_to_follow, 0, gluBufferFile, false, false, 0, 0);
    // Zeroed before the conversation because it is tested afterwards; a count left by an earlier
    // read would fail a good one.
    unreadableRecords = 0;
    const bool received =
        comms::establishRecvComms(ct, comms::HandlerId::glu_handler, false, true) == comms::LinkResult::done;
    // The file is put in place whatever happened, keeping the lines that came; but only a whole
    // buffer, every record read and on disk, lets the caller clear the register's copy.
    const bool committed = linkutil::closeOutputFile();
    // Set only when the transfer itself succeeded, so the code left by a failed transfer is not
    // overwritten.
    if (received && unreadableRecords > 0) comms::lastLinkError = comms::errBadFileHeader;
    return received && committed && unreadableRecords == 0;
}

bool ZedGLUs(comms::comms_t& ct, bool doing_progress) {
    FS_FUNC("ZedGLUs");
    (void)doing_progress;
    comms::UpdateProgress(QStringLiteral("Send RJE to ECR ") + comms::RNFormat(ct.regno),
                          mainwindow::readDescription, QStringLiteral("Clearing the GLU Buffer . . ."), true,
                          true);
    comms::stageLabel = QStringLiteral("ZGLU GLU BUFFER");
    QByteArray job = "/32-31/0180/";
    // For these models the job text becomes "/32-31/0180////01/".
    if (isKv360Or380(ct.regtype)) job += "///01/";
    if (comms::establishRptComms(ct, job) != 1) return false;
    // A failed job returns before this line, so the label still names the stage that failed.
    comms::stageLabel.clear();
    return true;
}

} // namespace sales
