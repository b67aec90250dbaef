/*
 * Carries out a copy request. runCopy insists on targets, on a known shape for the source tables
 * that need one and on the user's consent before any target is changed; then one Run takes the
 * targets in turn and goes through the ticked things in number order. copyTo points the shared
 * runstate::TlCt at the target before any copying, because the copy operations and the PLU file
 * check take the target from there. The RegTypeTable passed in must already reflect the request's
 * source and ticks, as it is only queried here. A failed thing is logged and the run goes on.
 */
#include "copydata/CopyRun.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "base/TlMiscNullSafe.h"
#include "copydata/CopyOperations.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "linkutil/TlMiscFds.h"
#include "platform/Prompter.h"
#include "registers/RegSelect.h"
#include "runstate/comms_t.h"

#include <optional>

namespace copydata {

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString copyDataError = QStringLiteral("Copy Data Error");

// Only builds the name shown in the closing message; the lines themselves go through
// AppendCommsLogLine.
QString logFileName() {
    return base::programShortName + QStringLiteral("Log.txt");
}

// Drops the line silently while logComms is off, so callers need not test the flag.
void logLine(const QString& line) {
    if (database::logComms) database::AppendCommsLogLine(line);
}

// For the logo from 01 to 02 with the suffix " - Failed" this gives "Copy: Logo - ECR 01 to 02 -
// Failed". The log text already ends in a space, so none is added before the source.
QString thingLine(int thing, const QString& source, const QString& target, const QString& suffix = {}) {
    return thingInfo(thing).logText + source + QStringLiteral(" to ") + target + suffix;
}

// Anything but the condiment tables is named as PLU menus, so it may be called for those two
// things only.
QString thingNoun(int thing) {
    return thing == thingCondiments ? QStringLiteral("Condiment Tables") : QStringLiteral("PLU Menu Presets");
}

// The thing number is the index itself, without the minus one that thingInfo applies; callers pass
// 1 to thingCount.
bool ticked(const CopyRunRequest& r, int thing) {
    return r.ticked[size_t(thing)];
}

// The second button is the default, so pressing Enter without reading cancels the run. Anything
// but OK counts as a refusal.
bool confirmed() {
    const QString text = QStringLiteral("You are about to overwrite data stored in the ") +
                         QStringLiteral("database for the Target ECR's.  It may be a good ") +
                         QStringLiteral("idea to backup your database before doing this ") +
                         QStringLiteral("operation, as the original Target ECR Data cannot ") +
                         QStringLiteral("be restored if you continue!");
    return platform::prompter().msgBox(
               text, platform::vbOKCancel + platform::vbExclamation + platform::vbDefaultButton2,
               QStringLiteral("Copy Keyboard Data Warning")) == platform::vbOK;
}

// The condiment tables and PLU menus are shaped by the source's file directory: without it, or with a
// PLU code size of 0, nothing could be shaped, so the run does not start.
bool sourceShapesKnown(const CopyRunRequest& r) {
    for (int thing : {int(thingCondiments), int(thingPluMenus)}) {
        if (!ticked(r, thing)) continue;
        if (copyShape(r.sourceRegno, thing == thingCondiments ? condimentFile : pluMenuFile)) continue;
        platform::prompter().msgBox(
            base::programShortName +
                QStringLiteral(" requires FDS Data for the source register before copying the ") +
                thingNoun(thing) + QStringLiteral("."),
            platform::vbExclamation, copyDataError);
        // The first missing shape stops the whole run, including ticked things that need no shape.
        // With both missing, only the message for the condiment tables appears.
        return false;
    }
    return true;
}

struct TargetRegister {
    QString regno; // as RegisterParameters holds it
    int16_t regtype = 0;
};

// Hands back the number as stored rather than as marked, and the later updates and log lines use
// that form. No value means the register list holds no such number.
std::optional<TargetRegister> targetRegister(const QString& regno) {
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT RegisterNumber, RegType FROM RegisterParameters WHERE RegisterNumber = ?"),
        {regno});
    if (rs.eof()) return std::nullopt;
    return TargetRegister{base::NullSafeStr(rs.value(0)).toString(),
                          int16_t(base::NullSafeNum(rs.value(1)).toInt())};
}

// After its things, a target's grid tick is cleared and, with the free and direct keys ticked, its
// copied-keyboard mark set, whatever their copy returned. False when the disk refused that: the closing
// message counts it among the run's errors and sends the user to the log, which holds its failed line.
bool markTargetDone(const QString& regno, bool keysTicked) {
    const std::optional<platform::dao::DaoError> refused = platform::dao::refusalOf([&] {
        // Two statements are used so that a run without the free and direct keys leaves
        // RegisterKbdCopied as it is, instead of clearing a mark set earlier.
        if (keysTicked)
            database::dbWorking.Execute(QStringLiteral("UPDATE RegisterParameters SET RegisterTicked = ?, "
                                                       "RegisterKbdCopied = ? WHERE RegisterNumber = ?"),
                                        {platform::dao::No, platform::dao::Yes, regno});
        else
            database::dbWorking.Execute(
                QStringLiteral("UPDATE RegisterParameters SET RegisterTicked = ? WHERE RegisterNumber = ?"),
                {platform::dao::No, regno});
    });
    if (refused)
        logLine(QStringLiteral("Copy: Clear Select Tick - ECR ") + regno + QStringLiteral(" - Failed [") +
                refused->description() + u']');
    return !refused;
}

// Lives for one run and serves all its targets, which is what lets the System ID answer carry over
// from one target to the next. It holds references to the request, the type table and the progress
// object, so these must outlive it.
class Run {
public:
    Run(const CopyRunRequest& request, const RegTypeTable& types, CopyProgress& progress)
        : r(request), types(types), progress(progress) {}

    // Copies every ticked thing to one target, each in its own transaction; false when one failed
    // or the target could not take them.
    bool copyTo(const QString& marked);

private:
    bool targetAccepted(const std::optional<TargetRegister>& target, const QString& marked);
    bool hasPluFileEntry(int thing, const TargetRegister& target);
    bool copyThing(int thing, const TargetRegister& target);
    void logEveryTicked(const QString& target, const QString& suffix);

    const CopyRunRequest& r;
    const RegTypeTable& types;
    CopyProgress& progress;
    std::optional<bool> blankSystemId; // asked once per run
};

// A refused target gets one line for each ticked thing, the same lines it would have had if each
// copy had been tried and failed.
void Run::logEveryTicked(const QString& target, const QString& suffix) {
    for (int thing = 1; thing <= thingCount; ++thing)
        if (ticked(r, thing)) logLine(thingLine(thing, r.sourceRegno, target, suffix));
}

// A target gone from the register list, the source itself (its rows would be deleted before they are
// read) or a type the family and the ticks do not allow is left alone.
bool Run::targetAccepted(const std::optional<TargetRegister>& target, const QString& marked) {
    // The lookup result is tested first, since the other two conditions read it. Both numbers pass
    // through RNFormat, so the source is recognised even when the two are written differently but
    // format alike.
    if (target && base::RNFormat(target->regno) != base::RNFormat(r.sourceRegno) &&
        types.isAllowedRegType(target->regtype))
        return true;
    logEveryTicked(target ? target->regno : marked, QStringLiteral(" - Failed"));
    return false;
}

// The condiment tables and PLU menus need the target's PLU file entry: without it the thing is
// skipped, with its message and line, and that alone is no error of the run.
bool Run::hasPluFileEntry(int thing, const TargetRegister& target) {
    // Reads the entry of whichever register TlCt names, so copyTo must have set TlCt to this
    // target beforehand.
    if (linkutil::GetFDSEntry(runstate::TlCt, pluFile)) return true;
    platform::prompter().msgBox(
        base::programShortName +
            QStringLiteral(" requires FDS Data for the target register before copying the ") +
            thingNoun(thing) + QStringLiteral("."),
        platform::vbExclamation, copyDataError);
    logLine(thingLine(thing, r.sourceRegno, target.regno, QStringLiteral(" - Failed [No FDS]")));
    return false;
}

// Only the condiment tables and PLU menus are given the target's number and type; the other
// operations know the target through TlCt alone. A number without a case returns false and so
// counts as a failed copy.
bool Run::copyThing(int thing, const TargetRegister& target) {
    switch (thing) {
    case thingFreeKeys:
        return CopyFreeKeys(r.sourceRegno, progress);
    case thingAutoKeys:
        return CopyAutoKeys(r.sourceRegno, progress);
    case thingCondiments:
        return CopyCondiments(r.sourceRegno, r.sourceRegtype, target.regno, target.regtype, progress);
    case thingPluMenus:
        return CopyPluMenus(r.sourceRegno, r.sourceRegtype, target.regno, target.regtype, progress);
    case thingTouchScreen:
        return CopyTouchScreen(r.sourceRegno, progress);
    case thingSrvParameters:
        return CopySrvParameters(r.sourceRegno, progress);
    case thingFunctionText:
        return CopyFunctionText(r.sourceRegno, progress);
    case thingTcpConfig:
        // The question waits until a target actually reaches this thing, so a run whose targets
        // are all refused never asks it. The first answer, yes or no, is stored and applied to the
        // remaining targets.
        if (!blankSystemId) {
            const QString text = QStringLiteral("Some Gaming Servers require a unique 'System ID' ") + crlf +
                                 QStringLiteral("for each register.  To blank the System ID in the ") + crlf +
                                 QStringLiteral("target registers select YES. ") + crlf + crlf +
                                 QStringLiteral("Blank System ID?");
            blankSystemId =
                platform::prompter().msgBox(text, platform::vbYesNo + platform::vbQuestion,
                                            QStringLiteral("TCP/IP Copy Settings")) == platform::vbYes;
        }
        return CopyTcpConfig(r.sourceRegno, *blankSystemId, progress);
    case thingLogo:
        return CopyLogo(r.sourceRegno, progress);
    default:
        return false;
    }
}

bool Run::copyTo(const QString& marked) {
    const std::optional<TargetRegister> target = targetRegister(marked);
    // TlCt is set even for a target that is refused just below, and it is not put back afterwards:
    // after the run it names the last target found in the register list.
    if (target) {
        runstate::TlCt.regno = target->regno;
        runstate::TlCt.regtype = target->regtype;
    }
    if (!targetAccepted(target, marked)) {
        // The result is ignored because the target already counts as failed. A target missing from
        // the register list has no row to update.
        if (target) (void)markTargetDone(target->regno, ticked(r, thingFreeKeys));
        return false;
    }
    bool allCopied = true;
    for (int thing = 1; thing <= thingCount; ++thing) {
        if (!ticked(r, thing)) continue;
        if ((thing == thingCondiments || thing == thingPluMenus) && !hasPluFileEntry(thing, *target))
            continue;
        // The copy runs before its result is combined with allCopied, so a failed thing does not
        // keep later ones from being tried. If thing 2 fails and thing 6 succeeds, both are logged
        // and the target still counts as failed.
        const bool copied = copyThing(thing, *target);
        logLine(
            thingLine(thing, r.sourceRegno, target->regno, copied ? QString() : QStringLiteral(" - Failed")));
        allCopied = allCopied && copied;
    }
    // markTargetDone stands first on purpose: with allCopied in front, a failed copy would skip
    // the call and leave the target ticked in the grid.
    return markTargetDone(target->regno, ticked(r, thingFreeKeys)) && allCopied;
}

// Both versions point to the log, since the message does not say which target or thing failed.
void finalMessage(bool errors) {
    const QString details = QStringLiteral("  The Log File (") + logFileName() +
                            QStringLiteral("), contains details of the copy operation.");
    if (!errors)
        platform::prompter().msgBox(QStringLiteral("Copy completed.") + details, platform::vbInformation,
                                    QStringLiteral("Copy Keyboard Data"));
    else
        platform::prompter().msgBox(QStringLiteral("Copy completed, but there were some errors.") + details,
                                    platform::vbExclamation, QStringLiteral("Copy Keyboard Data"));
}

} // namespace

QString copyWarningText() {
    return QStringLiteral("Warning - use this option with caution.  Usage implies ") + crlf +
           QStringLiteral("your understanding of the capabilities of the target ECR.");
}

// The checks go from cheap to final, and each early return comes before the log header is written,
// so a refused or cancelled run adds nothing to the log from here. result.errors is set only by
// targets that were attempted.
CopyRunResult runCopy(const CopyRunRequest& request, const RegTypeTable& types, CopyProgress& progress) {
    FS_SUB("cmdCopy_Click");
    CopyRunResult result;
    if (request.targets.isEmpty()) {
        registers::selectedRegisters = {registers::SelectedRegister{}};
        platform::prompter().msgBox(
            QStringLiteral("It helps to select at least one register before pressing Copy!"),
            platform::vbExclamation);
        return result;
    }
    // The shared selection is replaced before the remaining checks, so it holds the request's
    // targets, each with type 0, even if the run is then refused or cancelled.
    registers::selectedRegisters.clear();
    for (const QString& regno : request.targets)
        registers::selectedRegisters.push_back({regno, 0});
    if (!sourceShapesKnown(request)) {
        result.end = CopyRunEnd::SourceRefused;
        return result;
    }
    if (!confirmed()) {
        result.end = CopyRunEnd::Cancelled;
        return result;
    }
    result.end = CopyRunEnd::Ran;
    database::AppendHeaderToLogFile(false, true);
    Run run(request, types, progress);
    // A failed target only sets the flag; the targets after it are still copied, and those done
    // before it keep their new data.
    for (const QString& target : request.targets)
        if (!run.copyTo(target)) result.errors = true;
    finalMessage(result.errors);
    progress.reset();
    // The file is closed before the flag is cleared, because the flag decides whether there is a
    // log to close. From then on logLine writes nothing until logComms is set again.
    if (database::logComms) database::CloseTheLogFile();
    database::logComms = false;
    return result;
}

} // namespace copydata
