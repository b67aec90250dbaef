/*
 * Retrieves from one register what the Get panel asks for and reports the outcome in result rows.
 * TavikRetrieve builds a RetrieveSections object, whose run() opens the second database connection
 * and takes the steps in a fixed order: file directory, GLU buffer, sales, RAM image, all-files
 * dump, tables. The RAM image, the dump and the tables are described as RetrieveSection values and
 * handed to retrieve::runRetrieveSection, while the earlier steps write rows of their own. The
 * steps share runstate::TlCt and the stop flag bStopComms, which one step may set and a later one
 * tests.
 */
#include "mainwindow/RetrieveSections.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "base/NumberTexts.h"
#include "database/Counts.h"
#include "database/Descriptions.h"
#include "database/RegisterOps.h"
#include "keyboard/Keyboard.h"
#include "link/CommsResult.h"
#include "link/LinkFaults.h"
#include "linkutil/TlMiscFds.h"
#include "mainwindow/RegisterLoop.h"
#include "mainwindow/RunWindow.h"
#include "mainwindow/SalesReads.h"
#include "platform/Prompter.h"
#include "platform/dao/Dao.h"
#include "registers/CommsParams.h"
#include "retrieve/AllFilesDump.h"
#include "retrieve/AllRamRetrieval.h"
#include "retrieve/DeptRetrieval.h"
#include "retrieve/EanRetrieval.h"
#include "retrieve/FdsRetrieval.h"
#include "retrieve/KeyRetrieval.h"
#include "retrieve/LinkedEanRetrieval.h"
#include "retrieve/MenuRetrieval.h"
#include "retrieve/PluRetrieval.h"
#include "retrieve/RetrieveSection.h"
#include "retrieve/RomVersion.h"
#include "retrieve/TcpConfigRetrieval.h"
#include "retrieve/TextRetrieval.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "sales/TlRJE.h"

#include <QList>

#include <optional>
#include <utility>

namespace mainwindow {
namespace {

using retrieve::RetrieveSection;

// The model sets of the sections, by register type code.
using base::Ability;
using base::modelsWith;
// These lists are filled during static initialisation, before main runs, so modelsWith must not
// depend on a global of another source file that may not be constructed yet.
const QList<int> kGluModels = modelsWith(Ability::gluSection);
const QList<int> kWithoutSrvParameters = modelsWith(Ability::noSrvParameters);
const QList<int> kWithoutKeys = modelsWith(Ability::noFreeOrDirectKeys);
const QList<int> kTouchScreenModels = modelsWith(Ability::touchScreenKeyboard);
const QList<int> kWithoutEans = modelsWith(Ability::noEanRead);
const QList<int> kWithoutLinkedEans = modelsWith(Ability::noLinkedEanRead);
// Two sets joined; a model in both would be listed twice, which contains() does not mind. table()
// uses the list to tell models that can be asked for linked EANs from those passed over.
const QList<int> kLinkedEanModels = modelsWith(Ability::eanLinksB2h) + modelsWith(Ability::eanLinks0Dh);

// Fills only the fields that the sections have in common. Offered and refused types, the refusal
// comment and the success step keep their defaults until the caller sets them.
RetrieveSection section(QString operation, QString progressText,
                        std::function<bool(runstate::comms_t&)> procedure, QList<int> noFdsCodes = {}) {
    RetrieveSection s;
    s.operation = std::move(operation);
    s.progressText = std::move(progressText);
    s.procedure = std::move(procedure);
    s.noFdsCodes = std::move(noFdsCodes);
    return s;
}

// Takes the section by value and returns the changed copy, so that it can be wrapped around
// section() inside the list of tableSections.
RetrieveSection refusing(RetrieveSection s, QList<int> refused) {
    s.refusedTypes = std::move(refused);
    return s;
}

// The table sections after the all-files dump, in their order, with the box that asks for each.
struct TableSection {
    GetBox box;
    RetrieveSection frame;
};

// Built anew for each register. The order of the list is the order of retrieval, so moving an
// entry changes when its table is read, for example departments before PLUs, and PLUs before EANs
// and their links.
QList<TableSection> tableSections() {
    const auto counts = [] { database::UpdatePLUCountDisplay(); };
    // A lambda is needed because GetFreeKeyTable5800 takes a second argument, for which a
    // section's procedure has no place.
    RetrieveSection touch =
        section(QStringLiteral("Touch Screen Keyboard"), QStringLiteral("Retrieving Touch Screen Keyboard"),
                [](runstate::comms_t& ct) { return keyboard::GetFreeKeyTable5800(ct, true); });
    // Names the models that do get the section, the opposite of refusing(), which names those that
    // do not.
    touch.offeredTypes = kTouchScreenModels;
    touch.refusalComment = comms::reasonNoFds;
    RetrieveSection plus =
        section(QStringLiteral("PLUs"), QStringLiteral("Retrieving PLUs"), retrieve::GetPLUs, {26});
    plus.onSuccess = counts;
    RetrieveSection eans =
        refusing(section(QStringLiteral("EANs"), QStringLiteral("Retrieving EANs"), retrieve::GetEANs, {26}),
                 kWithoutEans);
    eans.onSuccess = counts;
    return {
        {GetBox::Logo, section(QStringLiteral("Receipt Logo"), QStringLiteral("Retrieving Receipt Logo"),
                               retrieve::GetLogo)},
        {GetBox::FunctionText,
         section(QStringLiteral("Function Text"), QStringLiteral("Retrieving Function Text"),
                 retrieve::GetFuncText, {26})},
        {GetBox::SrvParm,
         refusing(section(QStringLiteral("Service Parameters"), QStringLiteral("Retrieving SRV Parameters"),
                          retrieve::GetSRVparameters),
                  kWithoutSrvParameters)},
        {GetBox::Condiment,
         section(QStringLiteral("Condiment Tables"), QStringLiteral("Retrieving Condiment Tables"),
                 retrieve::GetCondimentFile, {26, 30})},
        {GetBox::PluMenu, section(QStringLiteral("PLU Menu Presets"), QStringLiteral("Retrieving PLU Menus"),
                                  retrieve::GetPluMenuFile, {26, 30})},
        {GetBox::FreeKey, refusing(section(QStringLiteral("Free Key Table"),
                                           QStringLiteral("Retrieving Free Keys"), retrieve::GetFreeKeyTable),
                                   kWithoutKeys)},
        {GetBox::DirectKey,
         refusing(section(QStringLiteral("Direct Key Table"), QStringLiteral("Retrieving Direct Keys"),
                          retrieve::GetDirectKeyTable, {26}),
                  kWithoutKeys)},
        {GetBox::AutoKeys, section(QStringLiteral("Auto Key Table"),
                                   QStringLiteral("Retrieving Auto Sequencing Keys"), retrieve::GetAutoKeys)},
        {GetBox::TouchScreen, touch},
        {GetBox::TcpConfig,
         section(QStringLiteral("TCP/IP Configuration Data"),
                 QStringLiteral("Retrieving TCP/IP Configuration"), retrieve::GetTcpConfig, {30})},
        {GetBox::Dept, section(QStringLiteral("Departments"), QStringLiteral("Retrieving Departments"),
                               retrieve::getDepts, {26})},
        {GetBox::Plu, plus},
        {GetBox::Ean, eans},
        {GetBox::EanLinks,
         refusing(section(QStringLiteral("PLU Linked EANs"), QStringLiteral("Retrieving EAN to PLU Links"),
                          retrieve::GetEanPluLinks, {26}),
                  kWithoutLinkedEans)},
    };
}

class RetrieveSections {
public:
    RetrieveSections() : window(runWindow()), ct(runstate::TlCt), R(base::RNFormat(ct.regno)) {}

    void run();

private:
    void directory();
    std::optional<QString> commitDirectory(platform::dao::Transaction& transaction);
    void gluBuffer();
    void salesReadOrClearing();
    void ramImage();
    bool allFiles();
    void table(const TableSection& s);

    // The comment is taken by value, so callers can give a literal, a temporary or nothing.
    void row(const QString& operation, bool ok, QString comment = {}) {
        comms::RefreshCommsResult(R, operation, ok, comment);
    }
    void progress(const QString& currentCmd) {
        runstate::UpdateProgress(QStringLiteral("Retrieve from ECR ") + R, currentCmd,
                                 QStringLiteral("Establishing ") + registers::GetCommsType(ct) +
                                     QStringLiteral(" Communications . . ."),
                                 true, true);
    }
    static void progressBarToStart() {
        int one = 1;
        runstate::SetProgressBarStartValues(one);
    }

    RunWindow& window;
    // Must stay declared before R: members are initialised in the order of declaration, and R is
    // computed from ct.regno.
    runstate::comms_t& ct;
    const QString R;
};

// The directory of a ticked or modified register, then its firmware version when the fresh
// directory lists that file. The modified mark goes in the transaction that writes the directory, so
// a failed read keeps both; the rows tell what the commit kept.
void RetrieveSections::directory() {
    if (runstate::bStopComms) return;
    // The modified mark forces the read even with the box unticked; only an unticked and
    // unmodified register is passed over.
    if (!window.getBoxTicked(GetBox::Fds) && !database::IsRegisterModified(R)) return;
    progress(QStringLiteral("Updating File Data Structure"));
    // Forgets the error of an earlier step or register, so that it cannot pass for the reason of a
    // failure here.
    runstate::lastLinkError = runstate::linkerr::unknown;
    platform::dao::Transaction transaction(ct.db.workspace());
    if (!retrieve::GetAndUpdateFDS(ct)) {
        row(QStringLiteral("Update FDS"), false, runstate::bStopComms ? comms::reasonUserAborted : QString());
        return; // rolled back; the directory's cached entry was forgotten by the read
    }
    progressBarToStart();
    // Three outcomes: unset when the directory does not list file 16, which gives no firmware row;
    // false with an empty text after a failed read; true with the version after a good one. It is
    // kept back until the commit, so no firmware row appears for a directory that was then
    // refused.
    std::optional<std::pair<bool, QString>> firmware; // read, and the version it gave
    // Has to follow GetAndUpdateFDS, since the question is whether the fresh directory lists the
    // file, not the old one.
    if (linkutil::GetFDSEntry(ct, 16)) {
        progress(QStringLiteral("Retrieving ECR Firmware Version"));
        const bool read = retrieve::getRomVersionInfo(ct);
        if (read) progressBarToStart();
        // A failed firmware read does not undo the directory: the code still goes on to the commit
        // and reports the two results in separate rows.
        firmware.emplace(read, read ? retrieve::GetEcrDeveloperVersion(ct) : QString());
    }
    if (const std::optional<QString> refusal = commitDirectory(transaction)) {
        // The fresh directory went with the transaction: the section failed, and the flag stays.
        row(QStringLiteral("Update FDS"), false, *refusal);
        // The lookup of file 16 came after the read, so the cache may hold an entry of the
        // directory that has just been undone. Without this, later sections could work from it.
        linkutil::invalidateFdsCache(ct);
        return;
    }
    row(QStringLiteral("Update FDS"), true);
    if (firmware) row(QStringLiteral("Get Firmware Version"), firmware->first, firmware->second);
}

// Clears the modified mark and commits the directory; the engine's text when the disk refused either (a
// write of the firmware read that it refused ended the whole transaction before).
std::optional<QString> RetrieveSections::commitDirectory(platform::dao::Transaction& transaction) {
    try {
        database::MarkRegisterModified(R, false);
    } catch (const platform::dao::DaoError& e) {
        // Only a disk refusal becomes a text for the result row. Another database error is passed
        // on, and the caller's uncommitted transaction rolls back as the stack unwinds.
        if (!platform::dao::isDiskRefusal(e)) throw;
        return e.description();
    }
    // A refused commit comes back as a value here, so it needs no catch; the empty result below
    // means that both the mark and the directory were kept.
    if (const std::optional<platform::dao::DaoError> refused = transaction.tryCommit())
        return refused->description();
    return std::nullopt;
}

void RetrieveSections::gluBuffer() {
    const auto choice = static_cast<GluOption>(window.gluBufferOption());
    // Nothing asked for, or a stop, leaves no row, whereas an unsupported model gets a failed one
    // below.
    if (choice == GluOption::DontRead || runstate::bStopComms) return;
    if (!kGluModels.contains(ct.regtype)) {
        row(QStringLiteral("GLU Buffer"), false,
            QStringLiteral("Not Supported on ") + database::EcrDescription(ct.regtype));
        return;
    }
    // DontRead has already returned, so a choice other than XRead is taken as a Z read. The kind
    // and the description are set before the call because they are shared run state, not
    // arguments.
    runstate::readKind = choice == GluOption::XRead ? QStringLiteral("X") : QStringLiteral("Z");
    runstate::readDescription = runstate::readKind + QStringLiteral(" Read the GLU Buffer");
    // Success needs no row from here. After a failure, the stop flag is tested before the link
    // error, so an aborted read is named as such even when both are set; a failure of another kind
    // adds no row here.
    if (CallInGLUBuffer(R)) return;
    const QString operation = runstate::readKind + QStringLiteral(" Read of GLU Buffer");
    if (runstate::bStopComms)
        row(operation, false, comms::reasonUserAborted);
    else if (runstate::lastLinkError == comms::errNotSupportedByEcr)
        row(operation, false, comms::reasonNoFds);
}

// A stopped register is not cleared: the clearing says so instead.
void RetrieveSections::salesReadOrClearing() {
    // Cleared before the read and again at the end, so that a cancel belongs to this register's
    // sales only and is not reported for another step or register.
    runstate::bUserCancelled = false;
    const auto choice = static_cast<SalesOption>(window.callingSalesOption());
    if (choice == SalesOption::XRead || choice == SalesOption::ZRead) {
        if (!runstate::bStopComms) {
            // For a failed read the user's cancel is looked at first, then the stop flag; with
            // neither set the row gets an empty comment.
            if (MainGetSales())
                row(runstate::readKind + QStringLiteral(" Read to File"), true, runstate::readFileTitle);
            else
                row(runstate::readKind + QStringLiteral(" Read"), false,
                    runstate::bUserCancelled ? QStringLiteral("User Cancelled")
                    : runstate::bStopComms   ? comms::reasonUserAborted
                                             : QString());
        }
    } else if (choice == SalesOption::Clear) {
        if (runstate::bStopComms) {
            row(QStringLiteral("Clear ECR Sales"), false, comms::reasonUserAborted);
        } else {
            runstate::readDescription = QStringLiteral("Z the register, sales not read - you were warned!");
            runstate::lastLinkError =
                runstate::linkerr::unknown; // its rows name this register's reasons only
            (void)sales::ZedTheRegister(ct, runstate::includeClerks);
        }
    }
    runstate::bUserCancelled = false;
    // Emptied on each way through this step, before the RAM image and the all-files dump start.
    retrieve::dumpStepText.clear();
}

void RetrieveSections::ramImage() {
    // A Cancel in warnAboutRamImage unticks this box before the loop starts, so the image is then
    // left out for each picked register. The section's result is dropped on purpose: a failed
    // image does not hold back the steps after it.
    if (!window.getBoxTicked(GetBox::AllRam)) return;
    (void)retrieve::runRetrieveSection(ct, section(QStringLiteral("All RAM Data"),
                                                   QStringLiteral("Retrieving All Ram Data"),
                                                   retrieve::GetAllRamData));
}

// The dump, after the user agreed to it. A Cancel ends the register's sections without a row; false
// then.
bool RetrieveSections::allFiles() {
    // True here means "go on": with the option off or the box unticked there is no dump, but the
    // tables must still be read.
    if (!base::optionIsOn(base::cfgEnableGetAllFiles) || !window.getBoxTicked(GetBox::Suck)) return true;
    RetrieveSection dump = retrieve::allFilesSection();
    // The question is put only when the dump could really start. After a stop, or on a model
    // outside offeredTypes, the user is not asked and the section goes straight to
    // runRetrieveSection.
    if (!runstate::bStopComms && dump.offeredTypes.contains(ct.regtype)) {
        progress(dump.progressText);
        const int answer = platform::prompter().msgBox(
            QStringLiteral("This operation attempts to get all files from the register EXCEPT PLUs, EANs and "
                           "Departments.  The File Structure of the target register MUST MATCH the File "
                           "Structure of the source register.  \r\n\r\nNB. THIS DATA IS NOT EDITABLE!"),
            platform::vbOKCancel + platform::vbInformation + platform::vbDefaultButton2,
            QStringLiteral("Please be aware . . ."));
        if (answer == platform::vbCancel) {
            // Counts as a stop for this register alone: serveRegister clears the flag for the next
            // one, where the question is asked again.
            runstate::bStopComms = true;
            return false;
        }
    }
    // Replaces the procedure that allFilesSection supplied, to add a row of its own. Capturing
    // this is sound because the lambda lives in the local dump, which ends before the object does.
    dump.procedure = [this](runstate::comms_t& c) {
        if (retrieve::dumpAllFiles(c)) return true;
        // A stopped dump has its own failed row before the "User Aborted" one.
        if (runstate::bStopComms) row(QStringLiteral("All ECR Files"), false);
        return false;
    };
    (void)retrieve::runRetrieveSection(ct, dump);
    // Also true after a failed dump; only the Cancel above keeps run() from the tables.
    return true;
}

void RetrieveSections::table(const TableSection& s) {
    // Linked EANs then have three cases: a model in kWithoutLinkedEans goes on to be refused, one
    // in kLinkedEanModels goes on to be read, and one in neither returns with no row. After a stop
    // the model test is skipped, so a ticked box still reaches runRetrieveSection.
    if (!window.getBoxTicked(s.box)) return;
    // The linked EANs are neither asked for nor refused on the models outside both of their sets.
    if (s.box == GetBox::EanLinks && !runstate::bStopComms && !kWithoutLinkedEans.contains(ct.regtype) &&
        !kLinkedEanModels.contains(ct.regtype))
        return;
    (void)retrieve::runRetrieveSection(ct, s.frame);
}

void RetrieveSections::run() {
    // Has to come first, since directory() takes its transaction from ct.db, which this opens. As
    // a local object it also covers the early return after allFiles().
    const SectionsConnection connection;
    directory();
    gluBuffer();
    salesReadOrClearing();
    ramImage();
    if (!allFiles()) return;
    // The steps before this do not report failure to run(), so a failed directory or sales read
    // still leads here, and one failed table does not stop the next.
    for (const TableSection& s : tableSections())
        table(s);
}

} // namespace

// Passed by CmdRetrieve as the sections of its RunKind, so serveRegister calls it after a good
// comms test, when TlCt already describes the register. The temporary object lives for this one
// statement, which suits the references it holds to shared state.
void TavikRetrieve() {
    FS_SUB("TavikRetrieve");
    RetrieveSections().run();
}

} // namespace mainwindow
