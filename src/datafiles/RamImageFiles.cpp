/*
 * Reads a register's RAM image from an .are text file and stores it in place of that register's
 * data. The import command takes the type and register from the file name, asks for a target and
 * for consent to overwrite, then hands over to ImportAllRamData. That function parses and checks
 * the whole file before it changes the register, so a refused file leaves the stored data alone.
 * The accepted records go in under a single transaction. Lines left out are kept with their line
 * and field numbers for the closing message. A further command deletes the export files.
 */
#include "datafiles/RamImageFiles.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/FileRefusal.h"
#include "base/ModelGroups.h"
#include "base/ProgramNames.h"
#include "base/csv.h"
#include "database/CommsLog.h"
#include "database/Counts.h"
#include "database/Descriptions.h"
#include "database/RegisterOps.h"
#include "database/Session.h"
#include "datafiles/CsvImport.h"
#include "datafiles/DataFilesFlags.h"
#include "datafiles/DataFilesProgress.h"
#include "datafiles/FileDeletion.h"
#include "link/LinkWait.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscLog.h"
#include "linkutil/TlMiscZot.h"
#include "platform/Prompter.h"
#include "platform/dao/Dao.h"
#include "registers/RegSelect.h"
#include "retrieve/TextRecords.h"
#include "runstate/Progress.h"
#include "startup/LocalNames.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace datafiles {

namespace {

// Raised by importAllRam when the type in the file name is not a number, and recognised by
// mnuImportAllRam_Click, which has a message of its own for it.
constexpr int errTypeMismatch = 13;

const QString crlf2 = QStringLiteral("\r\n\r\n");

// The lines of a file, without their line ends (CR LF, LF or CR); nothing after a last line end.
QList<QByteArrayView> linesOf(QByteArrayView bytes) {
    // The views point into the caller's bytes, which must outlive the list.
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char b = bytes[i];
        if (b != '\r' && b != '\n') continue;
        // A blank line is added as an empty view, so that the line numbers counted by readRamImage
        // match those of the file.
        lines << bytes.sliced(start, i - start);
        // Steps over the LF of a CR LF pair, which would otherwise count as a second, blank line:
        // "a", CR, LF, "b" gives two lines, not three.
        if (b == '\r' && i + 1 < size && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < size) lines << bytes.sliced(start);
    return lines;
}

// True for an empty text as well, so readRamImage tests for that separately.
bool isHexText(const QString& s) {
    for (const QChar ch : s)
        if (!ch.isDigit() && !(ch >= u'A' && ch <= u'F') && !(ch >= u'a' && ch <= u'f')) return false;
    return true;
}

// The upper limit is the largest int32_t, so the cast cannot overflow. A value of 12.5 fails the
// comparison with its truncated self, and a negative one is refused too.
std::optional<int32_t> wholeRecordNumber(const QString& text) {
    const auto n = readNumber(text);
    if (!n || *n != std::trunc(*n) || *n < 0 || *n > 2147483647.0) return std::nullopt;
    return int32_t(*n);
}

void logLine(const QString& line) {
    if (database::logComms) linkutil::WriteToTavikLinkCommsLog(line);
}

// The comms log, opened by the import's header block, is closed on every way out.
class ImportLog {
public:
    ImportLog() { database::AppendHeaderToLogFile(false, true); }
    ~ImportLog() { database::CloseTheLogFile(); }
    // A copy would close the log a second time when it is destroyed.
    ImportLog(const ImportLog&) = delete;
    ImportLog& operator=(const ImportLog&) = delete;
};

QString problemDetail(const RamLineProblem& problem) {
    const QString where = problem.field > 0
                              ? QStringLiteral("Line %1, field %2: ").arg(problem.line).arg(problem.field)
                              : QStringLiteral("Line %1: ").arg(problem.line);
    return where + ramImageProblemText(problem.kind);
}

// The lines a successful import skipped, as the product import lists its bad lines. A register image
// short of a record is not told as a whole success.
QString skippedLines(const QList<RamLineProblem>& skipped) {
    if (skipped.isEmpty()) return {};
    QString lines;
    for (const RamLineProblem& p : skipped)
        lines += QString::number(p.line) + u' ';
    return crlf2 + QStringLiteral("The data on the following lines could not be imported") + crlf2 +
           QStringLiteral("Lines: ") + lines + crlf2 + problemDetail(skipped.first());
}

void importFailed(const QString& text) {
    platform::prompter().msgBox(text, platform::vbInformation, QStringLiteral("Error Importing AllRam"));
}

// The RegisterParameters row of a register the import creates: the comms settings of a new register.
void addRegisterRow(platform::dao::Database& db, const QString& target, int type) {
    // A register that is already there keeps its own comms settings instead of getting these
    // defaults. storeImage calls this after its deletion step, so a row removed by that step is
    // made anew.
    if (database::CheckIfRegisterExists(target)) return;
    // Port, baud rate, data bits, stop bits and the empty modem number are written into the
    // statement itself. The nine values below fill only the question marks, so their order follows
    // the columns that have one.
    db.Execute(
        QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType, RegisterName, RegisterPort, "
                       "RegisterBaudRate, RegisterParity, RegisterDataBits, RegisterStopBits, "
                       "RegisterModified, RegisterLogoWidth, RegisterCommsLog, RegisterCommsRetries, "
                       "RegisterModemNumber, DateUpdated) VALUES (?, ?, ?, 1, 19200, ?, 7, 1, ?, ?, ?, ?, "
                       "NULL, ?)"),
        {target, type, QStringLiteral("Register ") + target, QStringLiteral("Odd"), platform::dao::Yes,
         QString::number(logoWidthForType(type)), QStringLiteral("Yes"), QStringLiteral("2"),
         QDateTime::currentDateTime()});
}

// The register is replaced in one transaction; its dump file goes only with the commit, so that an
// import that fails leaves the register as it was, dump included.
void storeImage(const QString& target, int type, const RamImage& image, const QString& fileName) {
    auto& db = database::dbWorking;
    linkutil::ZotTransaction transaction(database::dbWorkspace);
    // The exception leaves the function before the commit, and nothing of the new image has been
    // inserted by then.
    if (!linkutil::ZotRegisterFromDatabase(target, false))
        base::raise(platform::dao::errc::Reserved,
                    QStringLiteral("Register ") + target + QStringLiteral(" could not be deleted."));
    addRegisterRow(db, target, type);
    platform::dao::Statement insert = db.Prepare(QStringLiteral(
        "INSERT INTO allram (RegisterNumber, RecordNumber, RegType, data) VALUES (?, ?, ?, ?)"));
    const QString caption = QStringLiteral("Import to ECR ") + target;
    const QString doing = QStringLiteral("Importing All Ram Data from file ") + fileName;
    const int count = int(image.lines.size());
    ProgressPacer pacer;
    for (int n = 0; n < count; ++n) {
        // Relies on readRamImage having dropped repeated record numbers, since the record number
        // is part of the row's key.
        insert.execute({target, image.lines[n].recordNumber, type, image.lines[n].data});
        // The pacer limits how often the display is updated; the second condition makes sure that
        // the last record is shown, so the count ends at its full value.
        if (pacer.due() || n + 1 == count) {
            hideStopButton();
            showProgress(caption, doing, QStringLiteral("Record %1 of %2 records").arg(n + 1).arg(count),
                         n + 1);
        }
    }
    // Done before the commit, so the mark belongs to the same transaction as the records.
    database::MarkRegisterModified(target, true);
    transaction.commit();
}

// The register the image goes to: the file's one, or another the user types; empty when cancelled.
QString askTargetRegister(const QString& fileRegister, int type) {
    auto& ask = platform::prompter();
    // Only the kind of the file's register matters here, for comparison with the kind of the
    // answer, so the returned result is dropped.
    linkutil::regno_type_t fileKind = linkutil::regnoInvalid;
    (void)linkutil::verifyRegisterNumber(fileRegister, fileKind);
    const QString prompt =
        QStringLiteral("The AllRam file you selected was created for ECR ") + fileRegister +
        QStringLiteral(", ") + database::EcrDescription(type) +
        QStringLiteral(
            ".  If you wish to select a different target ECR Number please enter it here, then press "
            "OK.  Note that if you don't select a different ECR, then ALL DATA for an existing ECR ") +
        fileRegister + QStringLiteral(" will be DELETED!");
    // Asks again until there is a valid number or a blank answer. A valid number of another kind
    // than the file's needs a further Yes; No leads back to the question.
    for (;;) {
        bool ok = false;
        const QString answer =
            ask.inputBox(prompt, QStringLiteral("Select ECR Number for AllRam Import"), fileRegister, &ok);
        linkutil::regno_type_t kind = linkutil::regnoInvalid;
        if (linkutil::verifyRegisterNumber(answer, kind)) {
            if (kind == fileKind) return answer;
            if (ask.msgBox(QStringLiteral(
                               "Warning - you may be trying to import All Ram Data retrieved via RS232 to "
                               "a TCP/IP Register (or vice versa).") +
                               crlf2 +
                               QStringLiteral("Do you wish to continue the import as the result may not be "
                                              "usable?"),
                           platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
                           QStringLiteral("Import All Ram")) == platform::vbYes)
                return answer;
        } else if (answer.trimmed().isEmpty()) {
            // Only blank text counts as a cancel; other text that is no register number gets the
            // entry error and a new question.
            ask.msgBox(QStringLiteral(
                           "All Ram Import cancelled. Either the Register Number was blank or you selected "
                           "Cancel."),
                       platform::vbInformation);
            return {};
        } else {
            ask.msgBox(QStringLiteral("Please enter a valid Register Number!"), platform::vbExclamation,
                       QStringLiteral("Entry Error"));
        }
    }
}

void importAllRam() {
    auto& ask = platform::prompter();
    const QString& shortName = base::programShortName;
    const QString path = ask.openFileName(
        {QStringLiteral("Open ") + shortName + QStringLiteral(" Files"), base::databaseFolder, QString(),
         fileFilter(QStringLiteral("AllRam Export Files"), {QStringLiteral("are")})});
    // Stands before the test for an empty path, so it runs after a cancelled dialog too.
    startup::ChangeDriveAndPath(base::databaseFolder);
    if (path.isEmpty()) return;

    const QString name = QFileInfo(path).fileName().toUpper();
    // The checks go from the shape of the name, through a type that is a number, to a type the
    // program supports. The user is asked for a target only after all three.
    const AreName are = readAreName(name);
    if (are.check == AreName::NotAnExportFile) {
        ask.msgBox(QStringLiteral("Sorry, the file you selected, ") + name +
                       QStringLiteral(", doesn't appear to be a valid AllRam Export File created by ") +
                       shortName + u'.',
                   platform::vbExclamation, QStringLiteral("File Selection Error"));
        return;
    }
    // Goes to the handler in mnuImportAllRam_Click, which shows the message for an invalid number
    // or type.
    if (are.check == AreName::BadType) base::raise(errTypeMismatch);
    if (!isAcceptedRamImageType(are.type)) {
        ask.msgBox(
            QStringLiteral("Sorry, the file you selected [") + name +
                QStringLiteral("] had an invalid Register Type [") + QString::number(are.type) +
                QStringLiteral("] in it.") + crlf2 +
                QStringLiteral(
                    "The format of the filename is XTttttRrrrrrr.ARE where the tttt is the 4 digit "
                    "type and rrrrrr is the 6 digit On-Line Number or valid IP Address.") +
                crlf2 +
                QStringLiteral("Modifying the filename is not recommended unless you are sure what Register "
                               "Type the All Ram Data came from.  The import cannot continue."),
            platform::vbCritical, QStringLiteral("Import Failure"));
        return;
    }
    const OverallProgressStepping stepping;
    const QString target = askTargetRegister(are.regno, are.type);
    if (target.isEmpty()) return;
    // A target that does not exist yet has nothing to lose and is not asked about. For an existing
    // one No is the default button, and any answer but Yes ends the import before the data is
    // touched.
    if (database::CheckIfRegisterExists(target) &&
        ask.msgBox(
            QStringLiteral("Register ") + target +
                QStringLiteral(" exists and all data for this register will be overwritten if you continue."),
            platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
            QStringLiteral("Import All RAM Data")) != platform::vbYes)
        return;

    const database::BusyPointer busy;
    const ImportProgressClosed closed;
    runstate::ShowProgressForm(false);
    runstate::UpdateProgress(QStringLiteral("Import to ECR ") + target,
                             QStringLiteral("Preparing to import All Ram Data . . ."), QString(), false,
                             false);
    comms::pumpEventsOnce();
    (void)ImportAllRamData(target, are.type, path);
    // The result of ImportAllRamData is not looked at, because that function tells the user about
    // success and refusal itself. These last steps therefore follow a refused file as well, but
    // not an exception.
    runstate::ResetProgressForm(true);
    registers::lastRegisterNumberUsed = target;
}

} // namespace

AreName readAreName(const QString& name) {
    AreName are;
    // "XT", four type characters, "R", then at least ".ARE": eleven characters and the register between.
    // Compared without case and without upper-casing the whole name, whose length can change ("ß" gives
    // "SS") and would move the register's characters.
    if (name.size() < 11 || !name.startsWith(QLatin1String("XT"), Qt::CaseInsensitive) ||
        name[6].toUpper() != u'R' || !name.endsWith(QLatin1String("ARE"), Qt::CaseInsensitive))
        return are;
    // XT1234R000001.ARE has 17 characters, so six are taken from position 7: 000001. At the
    // minimum length of 11 the register is empty.
    are.regno = name.mid(7, name.size() - 11);
    for (QChar& ch : are.regno)
        ch = ch.toUpper();
    bool numeric = false;
    // Reads the four characters as a decimal number: 1234 is accepted, 12A4 gives BadType. Whether
    // the program supports that type is left to isAcceptedRamImageType.
    are.type = name.mid(2, 4).toInt(&numeric);
    are.check = numeric ? AreName::Ok : AreName::BadType;
    return are;
}

bool isAcceptedRamImageType(int type) {
    return base::modelHas(type, base::Ability::supportedModel);
}

// A fixed line width of the type's logo file comes first; without one, the width is 30 for models
// that have the logo width setting and 0 for others.
int logoWidthForType(int type) {
    if (const int fixed = retrieve::logoFileOf(type).lineWidth) return fixed;
    return base::modelHas(type, base::Ability::logoWidthSetting) ? 30 : 0;
}

// Two kinds of failure are kept apart: a line that cannot be read rejects the whole file, while a
// line with a bad field is skipped and noted and reading goes on.
RamImage readRamImage(const QByteArray& bytes) {
    RamImage image;
    QSet<int32_t> seen;
    const base::ImportDecoder file(bytes);
    int lineNumber = 0;
    // Captures the line counter by reference, so each problem is noted with the line being read at
    // that moment.
    const auto skip = [&](RamLineProblem::Kind kind, int field) {
        image.skipped.append({kind, lineNumber, field});
    };
    for (const QByteArrayView line : linesOf(file.text())) {
        // Counted before any test, so blank and skipped lines are included and the numbers told to
        // the user start from 1.
        ++lineNumber;
        // The length is tested first, so an overlong line is neither decoded nor scanned. ScanCSV
        // leaves its result in the shared csvFields, which have to be read before the next scan.
        if (line.size() > maxRamRecordHexChars + 64 || !base::ScanCSV(file.decode(line))) {
            image.unreadable = {RamLineProblem::Unreadable, lineNumber, 0};
            // Drops the records collected so far, so the caller cannot store part of a file that
            // was rejected.
            image.lines.clear();
            return image;
        }
        // A blank line is neither stored nor reported as skipped.
        if (line.isEmpty()) continue;
        // The index counts from 0 and the reported field from 1: record number is index 0 and
        // field 1, data is index 2 and field 3. The second field is not used.
        const auto number = wholeRecordNumber(base::csvFields[0].toString());
        if (!number) {
            skip(RamLineProblem::BadRecordNumber, 1);
            continue;
        }
        if (seen.contains(*number)) { // the row of the key is saved already
            skip(RamLineProblem::RepeatedRecordNumber, 1);
            continue;
        }
        const QString data = base::csvFields[2].toString();
        // Two digits make a byte, so 1A2B passes and 1A2 does not. Empty data is refused as well.
        if (data.isEmpty() || data.size() % 2 != 0 || data.size() > maxRamRecordHexChars ||
            !isHexText(data)) {
            skip(RamLineProblem::BadData, 3);
            continue;
        }
        seen.insert(*number);
        image.lines.append({*number, data.toUpper()});
    }
    return image;
}

// The texts start in lower case because problemDetail puts the line and field in front of them.
// None gives an empty text.
QString ramImageProblemText(RamLineProblem::Kind problem) {
    switch (problem) {
    case RamLineProblem::Unreadable:
        return QStringLiteral("the line cannot be read");
    case RamLineProblem::BadRecordNumber:
        return QStringLiteral("the record number is not a whole number");
    case RamLineProblem::RepeatedRecordNumber:
        return QStringLiteral("the record number came before");
    case RamLineProblem::BadData:
        return QStringLiteral("the record is not an even count of hexadecimal digits up to %1")
            .arg(maxRamRecordHexChars);
    case RamLineProblem::None:
        break;
    }
    return {};
}

// Returns false when the file cannot be opened, is rejected or holds no records, each with a
// message, and true after the records are committed. A failure while storing leaves as an
// exception instead.
bool ImportAllRamData(const QString& reg_Number, int reg_Type, const QString& import_File) {
    FS_FUNC_ARGS("ImportAllRamData", reg_Number + QStringLiteral(", ") + import_File);
    const QString target = base::RNFormat(reg_Number);
    // Opened before the file is looked at, so a refused import leaves its header in the log too;
    // the destructor closes it at each return below.
    const ImportLog log;
    logLine(QStringLiteral("Info: Importing All Ram Data"));
    logLine(QStringLiteral("From: ") + import_File);
    logLine(QStringLiteral("To  : ECR ") + target);

    QFile file(import_File);
    // A folder or a file that cannot be opened gets the same answer as a missing one.
    if (!QFileInfo(import_File).isFile() || !file.open(QIODevice::ReadOnly)) {
        importFailed(QStringLiteral("The file ") + import_File + QStringLiteral(" doesn't exist!"));
        return false;
    }
    // The content is read whole and the file closed first, so it is not held open during the
    // transaction.
    const QByteArray bytes = file.readAll();
    file.close();
    const RamImage image = readRamImage(bytes);
    // The records told are those stored: a count of the file's lines would tell skipped lines as imported.
    const int count = int(image.lines.size());
    // A file none of whose lines can be saved is no RAM image: it is refused like one that cannot be read.
    if (image.unreadable.kind != RamLineProblem::None || (count == 0 && !image.skipped.isEmpty())) {
        // The unreadable line is the reason given when there is one, even if earlier lines were
        // skipped; otherwise the first skipped line is.
        const RamLineProblem& problem =
            image.unreadable.kind != RamLineProblem::None ? image.unreadable : image.skipped.first();
        platform::prompter().msgBox(QStringLiteral("There was a problem processing the file ") + import_File +
                                        QStringLiteral(".  It may not be a valid ") + base::programShortName +
                                        QStringLiteral(" AllRam Import.") + crlf2 + problemDetail(problem),
                                    platform::vbExclamation, QStringLiteral("Error Importing AllRam"));
        return false;
    }
    // Reached with no records only if no line was skipped either, so the file had no bytes or just
    // blank lines.
    if (count == 0) {
        importFailed(QStringLiteral("The file ") + import_File + QStringLiteral(" was empty!"));
        return false;
    }
    int barMaximum = count;
    runstate::SetProgressBarStartValues(barMaximum);
    storeImage(target, reg_Type, image, QFileInfo(import_File).fileName().toUpper());

    // Comes after the commit in storeImage. An exception from there bypasses the success message
    // and the log's result line.
    runstate::ResetProgressForm(true);
    platform::prompter().msgBox(QStringLiteral("AllRam Data for register ") + target +
                                    QStringLiteral(" successfully imported from file ") + import_File +
                                    QStringLiteral(" (%1 records).").arg(count) + skippedLines(image.skipped),
                                platform::vbInformation, QStringLiteral("Import Result"));
    logLine(QStringLiteral("Rslt: All Ram Data successfully imported - %1 records").arg(count));
    return true;
}

void mnuImportAllRam_Click() {
    FS_SUB("mnuImportAllRam_Click");
    // Runtime errors from the whole import, storing included, end here as a message. By then the
    // local objects of the functions below have been destroyed, so the log is closed.
    try {
        importAllRam();
    } catch (const base::RuntimeError& e) {
        if (e.number() == errTypeMismatch)
            platform::prompter().msgBox(
                QStringLiteral("The fle you selected appears to have an invalid Register "
                               "Number or Type."),
                platform::vbCritical, QStringLiteral("Error Opening Import File"));
        else
            platform::prompter().msgBox(
                base::withDiskSentence(base::programShortName + QStringLiteral(" encountered an error (") +
                                           QString::number(e.number()) + QStringLiteral(")."),
                                       e.number()),
                platform::vbOKOnly);
    }
}

void mnuDeleteAllRamExports_Click() {
    FS_SUB("mnuDeleteAllRamExports_Click");
    // The texts are given by position: the question, its title, the message when all are gone, the
    // one when none were found, and the heading for files that remain.
    deleteMatchingFiles(
        QStringLiteral("*.are"),
        {QStringLiteral("Please confirm that you wish to delete ALL the AllRam Export Files (*.are)."),
         QStringLiteral("Delete AllRam Export Files"),
         QStringLiteral("ALL AllRam Export Files have been deleted."),
         QStringLiteral("There were no AllRam Export Files to delete."),
         QStringLiteral("These AllRam Export Files could not be deleted:")});
}

} // namespace datafiles
