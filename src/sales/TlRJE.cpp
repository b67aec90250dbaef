#include "sales/TlRJE.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "link/CommsResult.h"
#include "link/LinkFaults.h"
#include "link/LinkTiming.h"
#include "link/LinkWait.h"
#include "link/ReceiveConversation.h"
#include "link/SendSession.h"
#include "linkutil/FileDefinitions.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscNumbers.h"
#include "platform/Prompter.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "sales/SalesModels.h"
#include "sales/SalesState.h"

#include <algorithm>

namespace sales {

namespace {

constexpr int16_t pluFile = 0x11, eanFile = 0x31, departmentFile = 0x01, customerFile = 0x92,
                  kv380CustomerFile = 0x5F;
constexpr int printNeither = 3;
constexpr int statusPolls = 10;

const QString skippedReason = QStringLiteral("Skipped - previous job failed");

QString operationOf(ClearKind kind) {
    switch (kind) {
    case ClearKind::Clerk:
        return QStringLiteral("Clearing Clerk Sales");
    case ClearKind::Cashier:
        return QStringLiteral("Clearing Cashier Sales");
    case ClearKind::Plu:
        return QStringLiteral("Clearing PLU Sales");
    case ClearKind::Ean:
        return QStringLiteral("Clearing EAN Sales");
    case ClearKind::Transaction:
        return QStringLiteral("Clearing Transaction Sales");
    case ClearKind::Hourly:
        return QStringLiteral("Clearing Hourly Sales");
    case ClearKind::Customer:
        return QStringLiteral("Clearing Customer Sales");
    case ClearKind::Customer1:
        return QStringLiteral("Clearing Customer Sales 1");
    case ClearKind::Customer2:
        return QStringLiteral("Clearing Customer Sales 2");
    }
    return {};
}

bool fixedJobModel(int regtype) {
    return base::layoutGroupOf(regtype) == base::LayoutGroup::A;
}

// Models whose PLU job (and customer job) names a range of PLU codes.
bool usesPluCodeRange(int regtype) {
    return !fixedJobModel(regtype) && regtype != base::mcB350 && !isKv360Or380(regtype);
}

bool hasEanClearing(int regtype) {
    return !isMcB120Or130(regtype) && !base::isTerminalGroup(regtype);
}

QByteArray head(int printDigit, const QString& reportNumber) {
    return "/32-" + QByteArray::number(printDigit) + "1/" + reportNumber.toLatin1();
}

QByteArray kv380Suffix(ClearKind kind) {
    return "/" + QByteArray::number(discernmentCode(kind, 360)).rightJustified(2, '0') + "/";
}

void pause(int ms) {
    (void)comms::pauseFor(ms, comms::WaitOn{.stopComms = true, .modemAbort = true});
}

// The rows that are always written: a skipped or left-out kind, and the open-GLU refusal.
void writeRow(const comms_t& ct, const QString& operation, bool ok, QString reason = {}) {
    comms::RefreshCommsResult(base::RNFormat(ct.regno), operation, ok, reason);
}

// The row of a section that ran, written only while the comms log is open; a failure without a stop
// shows the text of the last link error.
void writeSectionRow(const comms_t& ct, const QString& operation, bool ok) {
    if (!database::logComms) return;
    writeRow(ct, operation, ok, ok || !runstate::bStopComms ? QString() : comms::reasonUserAborted);
}

void showProgress(const comms_t& ct, ClearKind kind) {
    runstate::UpdateProgress(QStringLiteral("Send RJE to ECR ") + base::RNFormat(ct.regno),
                             runstate::readDescription, operationOf(kind) + QStringLiteral(" . . ."), true,
                             true);
}

void setCurrentCommand(const QString& text) {
    if (runstate::progressForm) runstate::progressForm->setCurrentCmd(text);
}

// True when the user closed the GLUs and asks for the clerk job again.
bool retryWithGlusClosed(const comms_t& ct) {
    setCurrentCommand(QStringLiteral("Waiting for user response . . ."));
    const QString text = QStringLiteral("Register ") + ct.regno + QStringLiteral(", an MC-B") +
                         QString::number(ct.regtype) + QStringLiteral(", appears to ") +
                         QStringLiteral("have some open GLU's.  ") + base::programDisplayName +
                         QStringLiteral(" cannot clear the Clerk Sales ") +
                         QStringLiteral("while GLU's are open.  ") +
                         QStringLiteral("If you wish to continue, please close the GLU's and press Retry, ") +
                         QStringLiteral("else press Cancel, and Clerk Sales won't be cleared.");
    const int answer = platform::prompter().msgBox(text, platform::vbRetryCancel + platform::vbQuestion,
                                                   QStringLiteral("Error Clearing Clerk Sales"));
    if (answer == platform::vbRetry) {
        setCurrentCommand(operationOf(ClearKind::Clerk));
        return true;
    }
    writeRow(ct, operationOf(ClearKind::Clerk), false, QStringLiteral("Not Cleared - Open GLU's"));
    runstate::bStopComms = true;
    return false;
}

// Sends the job until the register accepts it or the attempts run out; Retry in the open-GLU question
// brings the next attempt only while one remains. Stop ends the loop at once: nothing more is sent,
// nothing is asked and there is no pause. Left to go on, every attempt left would fail on the stopped
// link after its own pause, and the clerk's would ask about open GLUs on each, a Stop that never stops.
int16_t attemptLoop(comms_t& ct, const QByteArray& job, int attempts, bool askAboutOpenGlus) {
    int16_t result = 0;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (runstate::bStopComms) return 0;
        result = comms::establishRptComms(ct, job);
        if (result == 1 || runstate::bStopComms) return result;
        if (askAboutOpenGlus && result == 0 && !retryWithGlusClosed(ct)) return result;
        pause(comms::linkTiming().rjeRetryPauseMs);
    }
    return result;
}

// Polls a KV-360 or KV-380 until it reports the job of `code` done, at most ten times; the job's
// result as the polls leave it. A poll that fails (a stop among them) makes it 0; polls that only
// found the code not yet done, or got no answer, leave it as the job left it.
int16_t afterStatusPolls(comms_t& ct, int16_t code, int16_t jobResult) {
    for (int poll = 0; poll < statusPolls; ++poll) {
        if (runstate::bStopComms) return 0;
        const comms::LinkResult r = comms::registerOnLineStatusCheck(ct, code);
        if (r == comms::LinkResult::done) break;
        if (r == comms::LinkResult::noStatusMatch || r == comms::LinkResult::noAnswer)
            pause(comms::linkTiming().statusPollPauseMs);
        else
            jobResult = 0;
    }
    return jobResult;
}

// One clearing call: the print digits, the PLU code digits and the outcome of the sections so far.
class Clearing {
public:
    explicit Clearing(comms_t& c) : ct(c) {
        P = base::getConfig(base::cfgReportPrintControl).toInt();
        Q = P == printNeither ? base::getConfig(base::cfgPluReportPrintControl).toInt() : P;
        E = P == printNeither ? base::getConfig(base::cfgEanReportPrintControl).toInt() : P;
        attempts = isKv360Or380(ct.regtype) ? 1 : 10;
    }

    int printDigit(ClearKind kind) const {
        return kind == ClearKind::Plu ? Q : kind == ClearKind::Ean ? E : P;
    }

    // Progress, attempts, the status poll where the model has one, and the row: the clerk's row shows
    // the job as it ended, the others' rows the outcome of the poll. `minusOneIsOk` for the customer
    // job of the models other than the KV-360 and KV-380.
    void runSection(ClearKind kind, const QString& reportNumber, bool minusOneIsOk = false) {
        showProgress(ct, kind);
        const QByteArray job = clearingJobText(kind, ct.regtype, printDigit(kind), reportNumber, d);
        lastResult = attemptLoop(ct, job, attempts, kind == ClearKind::Clerk);
        const auto accepted = [&] { return lastResult == 1 || (minusOneIsOk && lastResult == -1); };
        if (kind == ClearKind::Clerk) writeSectionRow(ct, operationOf(kind), accepted());
        const int16_t code = discernmentCode(kind, ct.regtype);
        // The poll follows a failed job too: it can only leave it failed.
        if (code != 0) lastResult = afterStatusPolls(ct, code, lastResult);
        if (kind != ClearKind::Clerk) writeSectionRow(ct, operationOf(kind), accepted());
        if (!accepted()) allAccepted = false;
    }

    // The section's skipped row when an earlier one failed; true when the section may run.
    bool mayRun(ClearKind kind) {
        if (lastResult == 1) return true;
        writeRow(ct, operationOf(kind), false, skippedReason);
        return false;
    }

    comms_t& ct;
    int P = printNeither, Q = printNeither, E = printNeither;
    int d = 0; // digits of a PLU code
    int attempts = 10;
    int16_t lastResult = 1;
    // Every section that was due ran and the register accepted it: the totals are cleared. A -1 from
    // a middle section skips the later ones as any refusal does, and their totals stay in the register;
    // a refused KV-360 or KV-380 customer part leaves its totals too. Telling either as a clearing
    // done would report a failure as success.
    bool allAccepted = true;
};

QString z(comms_t& ct, int16_t value, int16_t file) {
    return linkutil::z2modeParam(ct, value, file);
}

// Both files of a clerk or cashier kind are in the register's directory.
bool hasFiles(comms_t& ct, int16_t presetFile) {
    return presetFile != 0 && linkutil::GetFDSEntry(ct, int16_t(presetFile + 1)) &&
           linkutil::GetFDSEntry(ct, presetFile);
}

void clearClerksAndCashiers(Clearing& c, int16_t clerkFile, int16_t cashierFile) {
    comms_t& ct = c.ct;
    if (hasFiles(ct, clerkFile)) c.runSection(ClearKind::Clerk, z(ct, 140, int16_t(clerkFile + 1)));
    if (hasFiles(ct, cashierFile) && c.mayRun(ClearKind::Cashier))
        c.runSection(ClearKind::Cashier, z(ct, 150, int16_t(cashierFile + 1)));
}

void clearCustomers(Clearing& c) {
    comms_t& ct = c.ct;
    if (!c.mayRun(ClearKind::Customer)) return;
    if (isKv360Or380(ct.regtype)) {
        // Without the customer file neither part is due; the second is due once the first went through.
        if (linkutil::GetFDSEntry(ct, kv380CustomerFile) &&
            !(Clear380CustomerSales1(ct) && Clear380CustomerSales2(ct)))
            c.allAccepted = false;
        return;
    }
    if (linkutil::GetFDSEntry(ct, customerFile))
        c.runSection(ClearKind::Customer, z(ct, 120, customerFile), true);
}

bool clear380CustomerPart(comms_t& ct, ClearKind part) {
    const int P = base::getConfig(base::cfgReportPrintControl).toInt();
    if (!linkutil::GetFDSEntry(ct, kv380CustomerFile)) return false;
    showProgress(ct, part);
    int16_t r = 0;
    if (!runstate::bStopComms) r = comms::establishRptComms(ct, clearingJobText(part, ct.regtype, P, {}, 0));
    if (r != 1 && !runstate::bStopComms) pause(comms::linkTiming().rjeRetryPauseMs);
    r = afterStatusPolls(ct, discernmentCode(part, ct.regtype), r);
    writeSectionRow(ct, operationOf(part), r == 1);
    return r == 1;
}

} // namespace

QByteArray pluCodeRange(int pluCodeDigits) {
    const int d = std::max(pluCodeDigits, 1);
    return "//" + QByteArray(d - 1, '0') + "1-" + QByteArray(d, '9') + "/";
}

int16_t discernmentCode(ClearKind kind, int regtype) {
    if (!isKv360Or380(regtype)) return 0;
    switch (kind) {
    case ClearKind::Clerk:
        return 7;
    case ClearKind::Cashier:
        return 2;
    case ClearKind::Plu:
    case ClearKind::Customer1:
    case ClearKind::Customer2:
        return 3;
    case ClearKind::Transaction:
        return 5;
    case ClearKind::Hourly:
        return 6;
    case ClearKind::Ean:
    case ClearKind::Customer:
        return 0;
    }
    return 0;
}

QByteArray clearingJobText(ClearKind kind, int regtype, int printDigit, const QString& reportNumber,
                           int pluCodeDigits) {
    const bool kv380 = isKv360Or380(regtype);
    const QByteArray job = head(printDigit, reportNumber);
    switch (kind) {
    case ClearKind::Clerk:
        if (regtype == base::lzC107) return "/32-11/0150/";
        return job + "/" + (kv380 ? "//" + kv380Suffix(kind) : QByteArray());
    case ClearKind::Cashier:
        if (regtype == base::mcB160) return "/32-11/0150/";
        return job + "/" + (kv380 ? "//" + kv380Suffix(kind) : QByteArray());
    case ClearKind::Plu:
        if (regtype == base::lzC107) return "/32-11/0120///";
        if (regtype == base::mcB160) return "/32-11/0120//0001-0500/";
        if (regtype == base::mcB350) return job + "//0001-9999/";
        if (kv380) return job + "///" + kv380Suffix(kind);
        return job + pluCodeRange(pluCodeDigits);
    case ClearKind::Ean:
        return job + "/";
    case ClearKind::Transaction:
        if (fixedJobModel(regtype)) return "/32-11/0100/";
        return job + "/" + (kv380 ? "//" + kv380Suffix(kind) : QByteArray());
    case ClearKind::Hourly:
        if (fixedJobModel(regtype)) return "/32-11/0160/";
        return head(printDigit, QStringLiteral("0160")) + "/" +
               (kv380 ? "//" + kv380Suffix(kind) : QByteArray());
    case ClearKind::Customer:
        return job + pluCodeRange(pluCodeDigits);
    case ClearKind::Customer1:
        return head(printDigit, QStringLiteral("028A")) + "///" + kv380Suffix(kind);
    case ClearKind::Customer2:
        return head(printDigit, QStringLiteral("028B")) + "///" + kv380Suffix(kind);
    }
    return {};
}

bool ZedTheRegister(comms_t& ct, bool include_clerks) {
    FS_FUNC_ARGS("ZedTheRegister", include_clerks ? QStringLiteral("True") : QStringLiteral("False"));
    if (base::getConfig(base::cfgSkipDuzuzZric).toBool()) return true;
    int16_t clerkFile = 0, cashierFile = 0;
    linkutil::setClerkFileDefinitions(ct.regtype, clerkFile, cashierFile);
    if (!linkutil::GetFDSEntry(ct, pluFile)) return false; // nothing sent, no row
    Clearing c(ct);
    c.d = 2 * ct.fds.labelSize;
    if (c.d <= 0 && usesPluCodeRange(ct.regtype)) {
        // Without a PLU key size there is no PLU code range to name: nothing is cleared.
        runstate::lastLinkError = comms::errPluFileSetup;
        writeRow(ct, QStringLiteral("Clear ECR Sales"), false, comms::reasonPluFileSetup);
        return false;
    }

    if (include_clerks)
        clearClerksAndCashiers(c, clerkFile, cashierFile);
    else
        writeRow(ct, QStringLiteral("Clearing Clerk/Cashier Sales"), false,
                 QStringLiteral("User Skipped Clerk/Cashier"));
    if (c.mayRun(ClearKind::Plu)) c.runSection(ClearKind::Plu, z(ct, 120, pluFile));
    if (c.mayRun(ClearKind::Ean) && linkutil::GetFDSEntry(ct, eanFile) && hasEanClearing(ct.regtype))
        c.runSection(ClearKind::Ean, z(ct, 109, eanFile));
    if (c.mayRun(ClearKind::Transaction)) c.runSection(ClearKind::Transaction, z(ct, 100, departmentFile));
    if (c.mayRun(ClearKind::Hourly)) c.runSection(ClearKind::Hourly, QStringLiteral("0160"));
    clearCustomers(c);
    return c.allAccepted;
}

bool Clear380CustomerSales1(comms_t& ct) {
    FS_FUNC("Clear380CustomerSales1");
    return clear380CustomerPart(ct, ClearKind::Customer1);
}

bool Clear380CustomerSales2(comms_t& ct) {
    FS_FUNC("Clear380CustomerSales2");
    return clear380CustomerPart(ct, ClearKind::Customer2);
}

} // namespace sales
