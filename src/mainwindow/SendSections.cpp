/*
 * Sends the chosen sections of the send panel to the register in TlCt, one after another.
 * TavikSend builds a SendSections, whose run refreshes the directory of a modified register,
 * counts the product, condiment and menu rows, then calls the sections in a fixed order. A section
 * typically starts with begin, checks support, data and room, calls its sender and writes a result
 * row. Returning false ends the register's sections, while a failure that returns true lets the
 * next one go on. The stop flag and lastLinkError in runstate are shared with the senders, and the
 * rows take their reasons from them.
 */
#include "mainwindow/SendSections.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "database/Counts.h"
#include "database/RegisterOps.h"
#include "database/Session.h"
#include "keyboard/Keyboard.h"
#include "link/CommsResult.h"
#include "link/LinkFaults.h"
#include "link/ScanFds.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscFiles.h"
#include "linkutil/TlMiscZot.h"
#include "mainwindow/RegisterLoop.h"
#include "mainwindow/RunWindow.h"
#include "mainwindow/SendRun.h"
#include "platform/Prompter.h"
#include "platform/serial/SerialControl.h"
#include "registers/CommsParams.h"
#include "retrieve/FdsRetrieval.h"
#include "retrieve/RomVersion.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "send/TlSend.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace mainwindow {
namespace {

bool has(int regtype, base::Ability a) {
    return base::modelHas(regtype, a);
}

// The model families of the sections.
bool isEanFileModel(int t) {
    return has(t, base::Ability::eanFile);
}
bool isLogoWidthModel(int t) {
    return has(t, base::Ability::logoWidthSetting);
}
// This and the other "lacks" tests ask for an ability that marks something missing, so a model
// without the mark is taken to support the section.
bool lacksSrvParameters(int t) {
    return has(t, base::Ability::noSrvParameters);
}
bool lacksKeys(int t) {
    return has(t, base::Ability::noFreeOrDirectKeys);
}
bool lacksCondiments(int t) {
    return has(t, base::Ability::noCondiments);
}
bool lacksPluMenus(int t) {
    return has(t, base::Ability::noPluMenus);
}
bool lacksTouchScreen(int t) {
    return has(t, base::Ability::noTouchScreenSent);
}
bool isAllFilesModel(int t) {
    return has(t, base::Ability::allFilesSection);
}
// The file of the EAN-to-PLU links, 0 for a model that keeps none.
int linkFileOf(int t) {
    // File 178 wins for a model that has both abilities. linkedEans turns the 0 into a "Not
    // Supported" row.
    if (has(t, base::Ability::eanLinksB2h)) return 178;
    if (has(t, base::Ability::eanLinks0Dh)) return 13;
    return 0;
}

const QString kNoData = QStringLiteral("No data to send");
const QString kNotSupported = QStringLiteral("Not Supported");

// The reason of a product, department, linked-EAN, direct-key or TCP/IP send that left records out: for
// each reason its text, then the first of its records, so the row says what did not reach the register
// and why.
QString leftOutComment() {
    const QList<QPair<int16_t, QStringList>> byReason = sending::lastLeftOutByReason();
    // The groups are used when one of them carries the current lastLinkError. Otherwise the send
    // failed for some other reason, and the empty text keeps the row from blaming records.
    const bool leftOut = std::any_of(byReason.cbegin(), byReason.cend(),
                                     [](const auto& g) { return g.first == runstate::lastLinkError; });
    if (!leftOut) return {};
    constexpr int named = 10;
    QStringList parts;
    for (const auto& [reason, records] : byReason) {
        // With 13 records for one reason the part names the first 10 and ends in " and 3 more";
        // with exactly 10 there is no such ending.
        QString part = comms::errorReasonText(reason, {}, {}) + QStringLiteral(", not sent: ") +
                       records.mid(0, named).join(QStringLiteral(", "));
        if (records.size() > named) part += QStringLiteral(" and %1 more").arg(records.size() - named);
        parts.append(part);
    }
    return parts.join(QStringLiteral("; "));
}

int countOf(const QString& sql, const platform::dao::Params& params = {}) {
    return database::dbWorking.scalar(sql, params).toInt();
}

// The table name is put into the SQL text, since a parameter cannot stand for a table, so callers
// pass fixed names. The register number is bound as a parameter and must be in the formatted form
// of R.
bool hasRows(const QString& table, const QString& regno) {
    return database::AnyData(database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE RegisterNumber = ?").arg(table), {regno}));
}

// One object serves one register: ct refers to TlCt itself, so the directory reads, the capacity
// checks and the senders work on the same record. The counts are 0 until run fills them, so a
// section that tests them must not be called before that.
class SendSections {
public:
    SendSections() : window(runWindow()), ct(runstate::TlCt), R(base::RNFormat(ct.regno)) {}

    void run();

private:
    // Each section returns false when it ends the register's sections.
    bool refreshDirectory();
    bool plusAndEans();
    bool dateAndTime();
    bool receiptLogo();
    bool departments();
    bool linkedEans();
    bool functionText();
    bool ramImage();
    bool srvParameters();
    bool autoKeys();
    void keyboardCopyRule();
    bool freeKeys();
    bool directKeys();
    bool condiments();
    bool pluMenus();
    bool touchScreen();
    bool tcpConfig();
    bool allFiles();

    void row(const QString& operation, bool ok, QString comment = {}, bool reset = false) {
        comms::RefreshCommsResult(R, operation, ok, comment, reset);
    }
    // The start of a ticked section: a row when the run was stopped, else its progress texts.
    bool begin(const QString& operation, const QString& currentCmd);
    // The caption has to end in a space, because the register number is joined straight onto it.
    void progress(const QString& caption, const QString& currentCmd) {
        runstate::UpdateProgress(caption + R, currentCmd,
                                 QStringLiteral("Establishing ") + registers::GetCommsType(ct) +
                                     QStringLiteral(" Communications . . ."),
                                 true, true);
    }
    // A stop outranks the special reason, so a send broken off by the user is not reported as a
    // fault of the data. The success text and reset reach the row of a good send and are dropped
    // for a failed one.
    void senderResult(const QString& operation, bool ok, const QString& success = {}, bool reset = false,
                      const QString& special = {}) {
        if (ok)
            row(operation, true, success, reset);
        else
            row(operation, false, runstate::bStopComms ? comms::reasonUserAborted : special);
    }
    // Both results are dropped on purpose: callers measure the file again afterwards, and that
    // capacity decides, whether or not the reads worked.
    void rereadDirectory(bool withFirmware) {
        (void)retrieve::GetAndUpdateFDS(ct);
        if (withFirmware) (void)retrieve::getRomVersionInfo(ct);
    }
    // The capacity check of a counted section: false, after the "No room" row, when the register's
    // file cannot hold the rows even after its directory was read again.
    bool hasRoom(int file, int rows, const QString& operation) {
        // The stored directory may be out of date, so a file that looks too small costs one new
        // read before the section is refused. A file that is large enough costs no traffic.
        if (comms::fds_file_size(ct, file) >= rows) return true;
        rereadDirectory(true);
        return roomAfterReread(file, rows, operation);
    }
    bool roomAfterReread(int file, int rows, const QString& operation) {
        // With 500 rows and a capacity of 400 the row reads "No room in file [500 -> 400]"; a
        // capacity of exactly 500 is enough.
        const int capacity = comms::fds_file_size(ct, file);
        if (capacity >= rows) return true;
        row(operation, false, QStringLiteral("No room in file [%1 -> %2]").arg(rows).arg(capacity));
        return false;
    }
    // Departments and links read the directory once more and the firmware only when that fails; a
    // stop then ends the sections without a row.
    enum class Room { Enough, None, Stopped };
    // The callers end the register's sections on None and on Stopped alike. The difference is the
    // row: None has written its "No room" row, Stopped has written nothing.
    Room roomAfterDirectoryOnly(int file, int rows, const QString& operation) {
        if (comms::fds_file_size(ct, file) >= rows) return Room::Enough;
        if (!retrieve::GetAndUpdateFDS(ct)) {
            (void)retrieve::getRomVersionInfo(ct);
            // The stop flag is looked at here after a failed directory read; after a good one the
            // new capacity alone decides.
            if (runstate::bStopComms) return Room::Stopped;
        }
        return roomAfterReread(file, rows, operation) ? Room::Enough : Room::None;
    }

    RunWindow& window;
    runstate::comms_t& ct;
    // Must stay declared after ct: members are initialised in the order of their declaration, and
    // R is formatted from ct's number.
    const QString R;
    int pluCount = 0;
    int modifiedPluCount = 0;
    int eanCount = 0;
    int modifiedEanCount = 0;
    int condimentTableCount = 0;
    int pluMenuCount = 0;
};

// False tells the section to give up its own work, and the callers then return true rather than
// false. After a stop the later ticked sections therefore still come by here and each writes its
// own aborted row.
bool SendSections::begin(const QString& operation, const QString& currentCmd) {
    // The reason of an earlier step never stands for this section's.
    runstate::lastLinkError = runstate::linkerr::unknown;
    if (runstate::bStopComms) {
        row(operation, false, comms::reasonUserAborted);
        return false;
    }
    progress(QStringLiteral("Send to ECR "), currentCmd);
    return true;
}

// A modified register's directory is read again first, then its firmware version when the fresh
// directory lists that file; the mark goes only with a good read.
bool SendSections::refreshDirectory() {
    // Each path returns true and run ignores the result, so a failed refresh does not keep the
    // sections from being sent. With the run already stopped the register keeps its mark and no
    // row is written.
    if (!database::IsRegisterModified(R) || runstate::bStopComms) return true;
    progress(QStringLiteral("Retrieve from ECR "), QStringLiteral("Updating File Data Structure"));
    runstate::lastLinkError = runstate::linkerr::unknown;
    // On failure the mark is left alone, so the next Send tries the refresh again.
    if (!retrieve::GetAndUpdateFDS(ct)) {
        row(QStringLiteral("Update FDS"), false, runstate::bStopComms ? comms::reasonUserAborted : QString());
        return true;
    }
    // The mark goes with the fresh directory, before the refresh is told; a mark the disk refused stays,
    // and the next Send reads the directory again.
    if (const std::optional<platform::dao::DaoError> refused =
            platform::dao::refusalOf([this] { database::MarkRegisterModified(R, false); })) {
        row(QStringLiteral("Update FDS"), false, refused->description());
        return true;
    }
    row(QStringLiteral("Update FDS"), true);
    // Looked up after the refresh, so the answer comes from the directory just read. A failed
    // version read gets its row, but the refresh still counts as done and the mark stays off.
    if (linkutil::GetFDSEntry(ct, 16)) {
        progress(QStringLiteral("Retrieve from ECR "), QStringLiteral("Retrieving ECR Firmware Version"));
        if (retrieve::getRomVersionInfo(ct))
            row(QStringLiteral("Get Firmware Version"), true, retrieve::GetEcrDeveloperVersion(ct));
        else
            row(QStringLiteral("Get Firmware Version"), false);
    }
    return true;
}

bool SendSections::plusAndEans() {
    // Option 3 leaves the section out without a row, 0 sends all products, and 1 and 4 send the
    // modified ones, 4 with the last flag of sendPLUFile set as well.
    const int option = runstate::pluSendOption;
    if (option == 3) return true;
    const QString operation = QStringLiteral("PLU's & EAN's");
    if (!begin(operation, QStringLiteral("Send PLUs && EANs"))) return true;
    // The totals are tested, not the modified counts, so a modified send with no modified products
    // still goes on to the sender.
    if (pluCount == 0 && eanCount == 0) {
        row(operation, false, kNoData);
        return true;
    }
    if (option != 0 && option != 1 && option != 4) return true;
    const bool modifiedOnly = option != 0;
    // Room is checked for a full send; options 1 and 4 go straight to the sender.
    if (option == 0) {
        if (comms::fds_file_size(ct, 17) < pluCount) {
            rereadDirectory(true);
            runstate::FDSEntry entry;
            const bool eansShareFile = comms::fds_label_size(ct, 17) > 6;
            // Labels longer than 6 mean that the EANs go into file 17 too. With 300 PLUs and 200
            // EANs the file must then hold 500 rows, with shorter labels 300.
            const int rows = eansShareFile ? pluCount + eanCount : pluCount;
            // A register that lists no file 17 skips this check, and the outcome is left to
            // sendPLUFile. A listed file that is too small ends the register's sections.
            if (linkutil::getTLFDSEntry(ct.regno, 17, entry) &&
                !roomAfterReread(17, rows, QStringLiteral("PLU")))
                return false;
        } else if (isEanFileModel(ct.regtype)) {
            runstate::FDSEntry entry;
            // File 49 holds the EANs of these models apart from the PLUs and is measured against
            // eanCount alone. A register that does not list it goes on to the sender without a
            // check.
            if (linkutil::getTLFDSEntry(ct.regno, 49, entry) && comms::fds_file_size(ct, 49) < eanCount &&
                !hasRoom(49, eanCount, QStringLiteral("EAN")))
                return false;
        }
    }
    // Both counts cannot be 0 here, so at most one of these two rows appears. It tells of the
    // empty half, and the other half is still sent.
    if (pluCount == 0) row(QStringLiteral("PLU's"), false, kNoData);
    if (isEanFileModel(ct.regtype) && eanCount == 0) row(QStringLiteral("EAN's"), false, kNoData);
    const bool ok = sending::sendPLUFile(ct, modifiedOnly, option == 4);
    if (!ok) {
        // The order of the tests matters: a stop may leave an error code behind and has to be
        // named first, then the two errors with fixed texts, and last the records that were left
        // out.
        row(operation, false,
            runstate::bStopComms                                           ? comms::reasonUserAborted
            : runstate::lastLinkError == comms::errPluFileSetup            ? comms::reasonPluFileSetup
            : runstate::lastLinkError == retrieve::errDatabaseUpdateFailed ? retrieve::dbWriteErrText
                                                                           : leftOutComment());
        return true;
    }
    QString comment;
    if (ct.regtype == base::lzC107) {
        // For this model the row names no more records than file 17 can hold: 1200 rows against a
        // capacity of 1000 give "1000 records (LZ-C107)", against 1500 they give "1200 records". A
        // modified send counts the modified rows. Other models get an empty comment.
        const int rows = modifiedOnly ? modifiedPluCount + modifiedEanCount : pluCount + eanCount;
        const int capacity = comms::fds_file_size(ct, 17);
        comment = capacity >= rows ? QStringLiteral("%1 records").arg(rows)
                                   : QStringLiteral("%1 records (LZ-C107)").arg(capacity);
    }
    row(modifiedOnly ? QStringLiteral("Modified PLU's & EAN's") : operation, true, comment);
    database::UpdatePLUCountDisplay();
    return true;
}

bool SendSections::dateAndTime() {
    const QString operation = QStringLiteral("Date & Time");
    // The box is tested before begin, here and in the sections below, so an unticked section
    // writes no row, even in a stopped run, and leaves the progress texts and lastLinkError alone.
    if (!window.sendBoxTicked(SendBox::Time) ||
        !begin(operation, QStringLiteral("Setting the ECRs Date && Time")))
        return true;
    // The clock is read after begin has updated the progress form, so that work does not make the
    // time sent lag behind.
    senderResult(operation, sending::setDateTime(ct, QDateTime::currentDateTime()));
    return true;
}

bool SendSections::receiptLogo() {
    const QString operation = QStringLiteral("Receipt Logo");
    if (!window.sendBoxTicked(SendBox::Logo) || !begin(operation, QStringLiteral("Send Receipt Logo")))
        return true;
    if (!hasRows(QStringLiteral("tblLogoText"), R)) {
        row(operation, false, kNoData);
        return true;
    }
    // The 0 is written to the shared CommsParams, not to a local copy, so it still stands there
    // after this section.
    if (!isLogoWidthModel(ct.regtype)) registers::CommsParams.logoWidth = 0;
    senderResult(operation, sending::SendLogoFile(ct, registers::CommsParams.logoWidth, false));
    return true;
}

bool SendSections::departments() {
    const QString operation = QStringLiteral("Departments");
    if (!window.sendBoxTicked(SendBox::Dept) || !begin(operation, QStringLiteral("Send Departments")))
        return true;
    // Departments are counted over the whole table, as are products and linked barcodes; the
    // tables tested by hasRows are filtered by register.
    const int deptCount = countOf(QStringLiteral("SELECT count(*) FROM tblDepartments"));
    if (deptCount == 0) {
        row(operation, false, kNoData);
        return true;
    }
    const Room room = roomAfterDirectoryOnly(1, deptCount, operation);
    if (room != Room::Enough) return false;
    // The send needs a statement of its own. C++ does not fix the order in which call arguments
    // are evaluated, so inside the senderResult call leftOutComment might run before the send and
    // report an older state.
    const bool ok = sending::sendDEPTFile(ct, false);
    senderResult(operation, ok, QStringLiteral("%1 records").arg(deptCount), false, leftOutComment());
    return true;
}

bool SendSections::linkedEans() {
    const QString operation = QStringLiteral("PLU Linked EANs");
    if (!window.sendBoxTicked(SendBox::EanLinks) ||
        !begin(operation, QStringLiteral("Sending EAN to PLU Links")))
        return true;
    // The order of the tests picks the reason: a model without a link file is not supported, a
    // register whose directory lacks the file has no FDS, and then an empty table has no data.
    const int file = linkFileOf(ct.regtype);
    if (file == 0) {
        row(operation, false, kNotSupported);
        return true;
    }
    if (!linkutil::GetFDSEntry(ct, static_cast<int16_t>(file))) {
        row(operation, false, comms::reasonNoFds);
        return true;
    }
    const int linkedEanCount = countOf(QStringLiteral("SELECT count(*) FROM tblLinkedBarcodes"));
    if (linkedEanCount == 0) {
        row(operation, false, kNoData);
        return true;
    }
    if (roomAfterDirectoryOnly(file, linkedEanCount, operation) != Room::Enough) return false;
    // The sender runs before the row reads what it left out.
    const bool ok = sending::sendLinkedEanFile(ct, false, false);
    senderResult(operation, ok, QStringLiteral("%1 records").arg(linkedEanCount), false, leftOutComment());
    return true;
}

bool SendSections::functionText() {
    const QString operation = QStringLiteral("Function Text");
    if (!window.sendBoxTicked(SendBox::FunctionText) ||
        !begin(operation, QStringLiteral("Send Function Text")))
        return true;
    if (!hasRows(QStringLiteral("FuncText"), R)) {
        row(operation, false); // the last-error text, not "No data to send"
        return true;
    }
    senderResult(operation, sending::SendFuncTextTable(ct));
    return true;
}

// A RAM image send cannot be stopped half-way: the Stop button is off for it.
bool SendSections::ramImage() {
    const QString operation = QStringLiteral("All RAM Data");
    if (!window.sendBoxTicked(SendBox::AllRam) || !begin(operation, QStringLiteral("Send All Ram Data")))
        return true;
    if (!hasRows(QStringLiteral("allram"), R)) {
        row(operation, false, kNoData);
        return true;
    }
    runstate::ProgressForm& form = runstate::activeProgressForm();
    // The destructor turns the Stop button on again however the function is left, also when the
    // send throws. The object is made before the button goes off and after the early returns,
    // which leave the button untouched.
    struct StopBack {
        runstate::ProgressForm& form;
        ~StopBack() { form.setStopEnabled(true); }
    } stopBack{form};
    form.setStopEnabled(false);
    senderResult(operation, sending::SendAllRamData(ct, true), {}, true);
    return true;
}

bool SendSections::srvParameters() {
    const QString operation = QStringLiteral("Service Parameters");
    if (!window.sendBoxTicked(SendBox::SrvParm) || !begin(operation, QStringLiteral("Send SRV Parameters")))
        return true;
    // Support is tested before data, so a model without these parameters gets "Not Supported" even
    // when rows are stored for it.
    if (lacksSrvParameters(ct.regtype)) {
        row(operation, false, kNotSupported);
        return true;
    }
    if (!hasRows(QStringLiteral("SRVparameter"), R)) {
        row(operation, false, kNoData);
        return true;
    }
    senderResult(operation, sending::SendSRVparmTable(ct));
    return true;
}

bool SendSections::autoKeys() {
    const QString operation = QStringLiteral("Auto Key Table");
    if (!window.sendBoxTicked(SendBox::AutoKeys) ||
        !begin(operation, QStringLiteral("Send Auto Sequencing Keys")))
        return true;
    // No model family is ruled out here, unlike in the key sections below: stored rows for the
    // register are enough to start the send.
    if (!hasRows(QStringLiteral("tblAutoKey"), R)) {
        row(operation, false, kNoData);
        return true;
    }
    senderResult(operation, sending::SendAutoKeys(ct));
    return true;
}

// Direct keys of a copied keyboard need its free keys too: the Free Key Table box is ticked for
// this register and the rest of the run.
void SendSections::keyboardCopyRule() {
    // Both conditions are needed: a copied keyboard whose direct keys are not being sent leaves
    // the free key box as the user set it.
    if (window.sendBoxTicked(SendBox::DirectKey) && database::IsKeyboardCopied(R))
        window.tickSendBox(SendBox::FreeKey);
}

bool SendSections::freeKeys() {
    const QString operation = QStringLiteral("Free Key Table");
    if (!window.sendBoxTicked(SendBox::FreeKey) || !begin(operation, QStringLiteral("Send Free Keys")))
        return true;
    if (lacksKeys(ct.regtype)) {
        row(operation, false, kNotSupported);
        return true;
    }
    if (!hasRows(QStringLiteral("FreeKey"), R)) {
        row(operation, false, kNoData);
        return true;
    }
    const bool ok = sending::SendFreeKeyTable(ct);
    // The copied-keyboard mark goes before the send is told; a mark the disk refused stays, the row
    // fails, and the next Send takes the free keys again.
    std::optional<platform::dao::DaoError> refused;
    // After a failed send the mark is not touched and refused stays empty, so the row below gives
    // the reason of the send itself.
    if (ok) refused = platform::dao::refusalOf([this] { database::MarkKeyboardCopied(R, false); });
    if (refused)
        row(operation, false, refused->description());
    else
        senderResult(operation, ok, {}, false,
                     runstate::lastLinkError == comms::errNoFdsEntry ? comms::reasonNoFds : QString());
    return true;
}

bool SendSections::directKeys() {
    const QString operation = QStringLiteral("Direct Key Table");
    if (!window.sendBoxTicked(SendBox::DirectKey) || !begin(operation, QStringLiteral("Send Direct Keys")))
        return true;
    if (lacksKeys(ct.regtype)) {
        row(operation, false, kNotSupported);
        return true;
    }
    if (!hasRows(QStringLiteral("DirectKey"), R)) {
        row(operation, false, kNoData);
        return true;
    }
    // No mark is cleared here; the copied-keyboard mark belongs to freeKeys, which has run before.
    // As with departments, the send is finished before leftOutComment is read.
    const bool ok = sending::SendDirectKeyTable(ct);
    senderResult(operation, ok, {}, false,
                 runstate::lastLinkError == comms::errNoFdsEntry ? comms::reasonNoFds : leftOutComment());
    return true;
}

bool SendSections::condiments() {
    const QString operation = QStringLiteral("Condiment Table");
    if (!window.sendBoxTicked(SendBox::Condiment) ||
        !begin(operation, QStringLiteral("Send Condiment Tables")))
        return true;
    if (lacksCondiments(ct.regtype)) {
        row(operation, false, kNotSupported);
        return true;
    }
    // The count was taken in run for this register, so the test needs no query and comes before
    // the directory is consulted.
    if (condimentTableCount == 0) {
        row(operation, false, kNoData);
        return true;
    }
    runstate::FDSEntry entry;
    // The entry's contents are not used; the lookup just tells whether the register lists file 20.
    // Without this test a missing file would go on to the capacity check.
    if (!linkutil::getTLFDSEntry(ct.regno, 20, entry)) {
        row(operation, false, QStringLiteral("No FDS"));
        return true;
    }
    // Lack of room ends the register's sections, so menus, touch screen, TCP/IP and all files are
    // not tried. The refusals above let them go on.
    if (!hasRoom(20, condimentTableCount, operation)) return false;
    senderResult(operation, sending::TLSendCondimentFile(ct),
                 QStringLiteral("%1 tables").arg(condimentTableCount));
    return true;
}

bool SendSections::pluMenus() {
    const QString operation = QStringLiteral("PLU Menu Presets");
    if (!window.sendBoxTicked(SendBox::PluMenu) || !begin(operation, QStringLiteral("Send PLU Menus")))
        return true;
    if (lacksPluMenus(ct.regtype)) {
        row(operation, false, kNotSupported);
        return true;
    }
    if (pluMenuCount == 0) {
        row(operation, false, kNoData);
        return true;
    }
    runstate::FDSEntry entry;
    if (!linkutil::getTLFDSEntry(ct.regno, 171, entry)) {
        row(operation, false, QStringLiteral("No FDS"));
        return true;
    }
    // Works like the condiment check: a file 171 that looks too small is measured again after a
    // new directory and firmware read, and if it is still too small the remaining sections are
    // dropped.
    if (!hasRoom(171, pluMenuCount, operation)) return false;
    senderResult(operation, sending::TLSendPluMenuFile(ct), QStringLiteral("%1 menus").arg(pluMenuCount));
    return true;
}

bool SendSections::touchScreen() {
    const QString operation = QStringLiteral("Touch Screen Keyboard");
    if (!window.sendBoxTicked(SendBox::TouchScreen) ||
        !begin(operation, QStringLiteral("Send Touch Screen Keyboard")))
        return true;
    if (lacksTouchScreen(ct.regtype)) {
        row(operation, false, kNotSupported);
        return true;
    }
    if (!hasRows(QStringLiteral("FreeKey5800"), R)) {
        row(operation, false, kNoData);
        return true;
    }
    // The key data goes out through the keyboard unit. As with the RAM image, a good send writes
    // its row with reset set; a failed one does not.
    senderResult(operation, keyboard::SendKeyData(ct, true), {}, true);
    return true;
}

bool SendSections::tcpConfig() {
    const QString operation = QStringLiteral("TCP/IP Configuration");
    if (!window.sendBoxTicked(SendBox::TcpConfig) ||
        !begin(operation, QStringLiteral("Send TCP/IP Configuration")))
        return true;
    runstate::FDSEntry entry;
    // confirmHalcyraTransIds looks for this same file 15 when it decides whether the user has to
    // be asked.
    if (!linkutil::getTLFDSEntry(R, 15, entry)) {
        row(operation, false, comms::reasonNoFds);
        return true;
    }
    if (!hasRows(QStringLiteral("tblTcpConfig"), R)) {
        row(operation, false, kNoData);
        return true;
    }
    // The permission was settled before the register loop started, so the question is not repeated
    // for each register. The sender gets it as an argument and has to keep to it.
    const bool ok = sending::SendTcpConfig(ct, bAllowHalcTransChange);
    senderResult(operation, ok, {}, false, leftOutComment());
    return true;
}

bool SendSections::allFiles() {
    const QString operation = QStringLiteral("All ECR Files");
    // The tick alone is not enough: with the configuration option off the section is passed over
    // without a row.
    if (!window.sendBoxTicked(SendBox::Blow) || !base::optionIsOn(base::cfgEnableGetAllFiles)) return true;
    if (!begin(operation, QStringLiteral("Send All ECR Files"))) return true;
    if (!isAllFilesModel(ct.regtype)) {
        row(operation, false, comms::reasonNoFds);
        return true;
    }
    // Asked again for each register that gets this far, with Cancel as the default button, so
    // pressing Enter by habit sends nothing.
    const int answer = platform::prompter().msgBox(
        QStringLiteral(
            "This operation attempts to send all files, retrieved with this option, to the register "
            "EXCEPT PLUs, EANs and Departments.  The File Structure of the register MUST MATCH the File "
            "Structure of the source register.  "),
        platform::vbOKCancel + platform::vbInformation + platform::vbDefaultButton2,
        QStringLiteral("Please be aware . . ."));
    if (answer == platform::vbCancel) { // no row: the register's sections end here
        // This is the flag begin tests, so the cancel counts as a stop of the run and not just of
        // this section.
        runstate::bStopComms = true;
        return false;
    }
    // The path is handed over in shared state, as blow_Tavik_register receives just ct, so it has
    // to be set before the call. A sales or GLU read of this session may have moved the current
    // folder to where its file was saved, and the dump is then looked for there.
    linkutil::ioFilePath = linkutil::dumpFileName(R); // a bare name: the current folder's
    if (!QFileInfo::exists(linkutil::ioFilePath)) {
        row(operation, false, kNoData);
        return true;
    }
    // Set after the last early return and cleared again at the end, so the flag is on for this
    // send and its row and does not carry over to the next register.
    runstate::stepOverallProgress = true;
    const bool ok = sending::blow_Tavik_register(ct);
    senderResult(operation, ok);
    runstate::stepOverallProgress = false;
    return true;
}

void SendSections::run() {
    // Held in a local so that it lasts until run returns, through the early returns as well; the
    // refresh and all sections work within its lifetime.
    const SectionsConnection connection;
    // Comes before the sections, so that their capacity checks and file lookups work on the fresh
    // directory of a modified register.
    refreshDirectory();
    // The length of the code separates the two kinds: "123456" counts as a PLU, "1234567" as an
    // EAN. The leading spaces here and in modified are needed, because the pieces are joined
    // directly behind WHERE.
    const QString plu = QStringLiteral(" length([Code]) <= 6");
    const QString ean = QStringLiteral(" length([Code]) > 6");
    const QString products = QStringLiteral("SELECT count(*) FROM tblPluRetail WHERE");
    const QString modified = QStringLiteral(" Modified <> 0 AND");
    pluCount = countOf(products + plu);
    modifiedPluCount = countOf(products + modified + plu);
    eanCount = countOf(products + ean);
    modifiedEanCount = countOf(products + modified + ean);
    // Rows with sequence 1 are counted so that a table counts once: one with sequences 1 to 5 adds
    // 1, not 5. The menus below are counted the same way, and these numbers are what hasRoom
    // compares with the file sizes.
    condimentTableCount = countOf(
        QStringLiteral("SELECT count(*) FROM CondimentTables WHERE RegisterNumber = ? AND CondoPluSeq = 1"),
        {R});
    pluMenuCount = countOf(
        QStringLiteral("SELECT count(*) FROM PluMenuPreset WHERE RegisterNumber = ? AND MenuPluSeq = 1"),
        {R});

    // The || chain fixes the order and stops at the first section that returns false; the ones
    // after it are then not called and write no rows.
    if (!plusAndEans() || !dateAndTime() || !receiptLogo() || !departments() || !linkedEans() ||
        !functionText() || !ramImage() || !srvParameters() || !autoKeys())
        return;
    // Has to stand between the two chains: freeKeys reads the box that this rule may tick, so a
    // later call would come too late for this register.
    keyboardCopyRule();
    if (!freeKeys() || !directKeys() || !condiments() || !pluMenus() || !touchScreen() || !tcpConfig())
        return;
    (void)allFiles();
}

} // namespace

// A new object for each call makes the counts and the formatted number those of the register now
// in TlCt. CmdSend hands this function to its register loop, which must have set TlCt before.
void TavikSend() {
    FS_SUB("TavikSend");
    SendSections().run();
}

} // namespace mainwindow
