/*
 * Reads a register's keyboard tables one file at a time and turns the arriving bytes into database
 * rows. GetFreeKeyTable5800 clears the old rows, reads the directory, then walks fileSteps() until
 * a request does not end as done; each step names a table, its columns and the handler for its
 * packets. Four of the handlers share eachByte, which gathers bytes into units through the single
 * openUnit, so only one request can be under way at a time. The direct-key handler decodes whole
 * records instead. Handlers are reached by id, so installKeyboardRecordHandlers has to run before
 * a read.
 */
#include "keyboard/KeyboardRetrieval.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "base/NumberTexts.h"
#include "keyboard/Keyboard.h"
#include "keyboard/KeyboardTables.h"
#include "link/LinkFaults.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscLog.h"
#include "registers/CommsParams.h"
#include "retrieve/FdsRows.h"
#include "retrieve/FieldReaders.h"
#include "retrieve/HandlerDispatch.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <QDateTime>

#include <optional>

namespace keyboard {

using retrieve::goOn;
using retrieve::stopTransfer;

namespace {

// Steps counted for the directory read, whatever it takes.
constexpr int directorySteps = 55;
// The other rows a whole keyboard holds: key sizes, free keys, the direct keys and screen names.
constexpr int otherExpectedRows = 24 + 3564 + 1430;

QVariant now() {
    return QDateTime::currentDateTime();
}

// The two values that open a row of the keyboard tables, in the order withHead() names their
// columns; the two must change together.
platform::dao::Params head(const runstate::comms_t& ct) {
    return {base::RNFormat(ct.regno), ct.regtype};
}

// The switch between two ways of running: on the file transport no rows are deleted or stored, the
// directory is not read, and direct keys go to directKeyMatrix instead of a table.
bool fileTransport(const runstate::comms_t& ct) {
    return ct.commsType == runstate::commsFile;
}

// The unit (key record, name, attribute record) whose bytes are arriving, kept across packets.
struct OpenUnit {
    // -1 means no unit is open, so a packet that starts in the middle of a unit matches nothing
    // and its bytes are skipped until the next unit begins.
    int32_t unit = -1;
    // The byte of the unit that has to come next; any other one closes the unit.
    int nextByte = 0;
    platform::dao::Params row;
    QString text;
};
OpenUnit openUnit;

// A completed row: into the table, except on the keyboard-file transport, which keeps no rows.
bool store(const runstate::comms_t& ct, const platform::dao::Params& row) {
    return fileTransport(ct) || retrieve::addTransferRow(row);
}

// Called once per finished row, so the bar moves by rows, the measure its maximum is built from.
// The bar is stepped only while an OverallProgress has switched that on.
void showStored(const runstate::comms_t& ct, const QString& command) {
    runstate::UpdateProgress(QStringLiteral("Retrieve from ECR ") + base::RNFormat(ct.regno), command,
                             QString::number(ct.recordCount) + QStringLiteral(" records up-loaded"), true,
                             true);
    if (runstate::stepOverallProgress) runstate::Step_Progress(runstate::activeProgressBar());
}

// Hands every byte of a byte-table packet to `byte` (unit, byte of the unit, value); a header lays the
// packet out first. A byte that does not follow the open unit's last one closes that unit unstored, so
// only units whose every byte arrived in order become rows.
template <typename OnByte>
comms::HandlerVerdict eachByte(runstate::comms_t& ct, int32_t packet, const QByteArray& buf, int unitBytes,
                               OnByte byte) {
    if (packet == 0) return retrieve::takeFileHeader(ct, buf);
    const std::optional<retrieve::DataPacket> p = retrieve::readBytePacket(ct, buf);
    if (!p) return stopTransfer;
    for (int32_t k = 0; k < p->count; ++k) {
        // Counts bytes here, those of skipped units included, whereas directkey_handler5800 counts
        // records.
        ++ct.recordCount;
        const int32_t address = p->address + k;
        // The address runs through the whole file, so a unit may begin in one packet and end in
        // the next. With units of 10 bytes, address 23 is byte 3 of unit 2.
        const int32_t unit = address / unitBytes;
        const int at = address % unitBytes;
        if (at == 0) {
            // Byte 0 always starts afresh, which also clears the row and text of the unit before;
            // the handlers rely on this and never clear them.
            openUnit = OpenUnit{unit, 0, {}, {}};
        } else if (openUnit.unit != unit || openUnit.nextByte != at) {
            // Closing the unit makes its remaining bytes fail the test above too, so one gap drops
            // the whole unit but not the units after it.
            openUnit = OpenUnit{};
            continue; // a byte of a unit whose start this request never saw
        }
        ++openUnit.nextByte;
        if (!byte(unit, at, retrieve::byteRecord(ct, buf, *p, k))) return stopTransfer;
    }
    return goOn;
}

QString ansiText(int16_t v) {
    return v == 0 ? QString() : QString(base::ansiChar(uchar(v)));
}

} // namespace

// Forgets a half-received unit. Without this before each request, a packet starting in mid-unit
// could carry on a unit of the previous file that happened to have the same number and next byte.
void startKeyboardRequest() {
    openUnit = OpenUnit{};
}

// Builds one free-key row per unit, byte by byte: byte 0 lays out the whole row, later bytes fill
// their columns by index, and the last byte stamps and stores it.
comms::HandlerVerdict freekey_handler5800(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("freekey_handler5800");
    // Columns after the register: KeySize, KeyBoard, Keye, the six byte values, SKSN, AttributeIndex.
    constexpr int firstByteColumn = 5, sksnColumn = 11, attributeColumn = 12;
    return eachByte(ct, packet, buf, freeKeyUnit, [&](int32_t unit, int at, int16_t v) {
        platform::dao::Params& row = openUnit.row;
        if (at == 0) {
            // Key size, keyboard and key come from the unit's number alone, not from its bytes.
            const FreeKeyPosition pos = freeKeyPosition(unit);
            // The zeros hold the places of the columns still to come, since the later bytes write
            // by index and need the row at full length. The empty last value is the date, set when
            // the unit is complete.
            row = head(ct) + platform::dao::Params{pos.keySize, pos.keyBoard, pos.keye, v, 0, 0, 0, 0, 0, 0,
                                                   0,           QVariant()};
        } else if (at <= 5) {
            row[firstByteColumn + at] = v;
        } else {
            // Bytes 6 and 7 make SKSN and the ones from 8 on AttributeIndex, high byte first: the
            // even byte sets 256 times its value and the odd one adds to it. Bytes 1 and 44 give
            // 256 + 44 = 300.
            const int column = at < 8 ? sksnColumn : attributeColumn;
            row[column] = (at % 2 == 0) ? 256 * v : row[column].toInt() + v;
        }
        if (at < freeKeyUnit - 1) return true;
        row.last() = now();
        if (!store(ct, row)) return false;
        showStored(ct, QStringLiteral("Retrieving Free Keys"));
        return true;
    });
}

// Each byte passed on becomes a row at once, with the unit's number as its Address, so nothing is
// gathered in openUnit.
comms::HandlerVerdict keysize_handler5800(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("keysize_handler5800");
    return eachByte(ct, packet, buf, keySizeUnit, [&](int32_t address, int, int16_t v) {
        if (!store(ct, head(ct) + platform::dao::Params{address, v, now()})) return false;
        showStored(ct, QStringLiteral("Retrieving Key Sizes"));
        return true;
    });
}

comms::HandlerVerdict screenname_handler5800(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("screenname_handler5800");
    return eachByte(ct, packet, buf, screenNameUnit, [&](int32_t screen, int at, int16_t v) {
        openUnit.text += ansiText(v); // NUL bytes fill a name, they are no part of it
        // The row has to wait for the unit's last byte, as the name may be spread over two
        // packets.
        if (at < screenNameUnit - 1) return true;
        if (!store(ct, head(ct) + platform::dao::Params{screen, openUnit.text, now()})) return false;
        showStored(ct, QStringLiteral("Retrieving Screen Names"));
        return true;
    });
}

comms::HandlerVerdict keyattribute_handler5800(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("keyattribute_handler5800");
    return eachByte(ct, packet, buf, keyAttributeUnit, [&](int32_t index, int at, int16_t v) {
        // Byte 0 is the Attribute value and not part of the name, so it goes into the row and the
        // text starts with byte 1.
        if (at == 0) {
            openUnit.row = head(ct) + platform::dao::Params{index, v};
            return true;
        }
        // The name ends at its first NUL on every transport: dropping the NULs, as the hex transports
        // once did, joined the bytes after it to the name, which the socket transport did not.
        openUnit.text += v == 0 ? QChar(0) : base::ansiChar(uchar(v));
        if (at < keyAttributeUnit - 1) return true;
        // The NULs were kept in the text so that the cut can be found here: the bytes A, B, NUL, C
        // give the name "AB".
        const QString name = openUnit.text.left(openUnit.text.indexOf(QChar(0))); // -1: all of it
        if (!store(ct, openUnit.row + platform::dao::Params{name, now()})) return false;
        showStored(ct, QStringLiteral("Retrieving Key Attributes"));
        return true;
    });
}

namespace {

// The ten levels of field 1, each w / 10 hex digits wide; none when one is not a level.
std::optional<std::array<Level, directKeyLevels>> levelsOf(const QByteArray& field) {
    std::array<Level, directKeyLevels> levels;
    const qsizetype w = field.size();
    for (int j = 0; j < directKeyLevels; ++j) {
        // The digits are shared out evenly: in a field of 40, each level has 4 and the one at
        // index 3 starts at digit 12.
        const std::optional<Level> l = decodeLevel(QByteArrayView(field).sliced(w * j / 10, w / 10));
        if (!l) return std::nullopt;
        levels[j] = *l;
    }
    return levels;
}

// The kind of the last level that is not empty; a later level overrides an earlier one, and a row
// with only empty levels stays levelEmpty.
int rowTypeOf(const std::array<Level, directKeyLevels>& levels) {
    int kind = levelEmpty;
    for (const Level& l : levels)
        if (l.kind != levelEmpty) kind = l.kind;
    return kind;
}

// Positions count from 1 and the matrix from 0, so position 1 lands at index 0. A position outside
// the matrix or a block other than 0 and 1 is passed over silently, and the transfer goes on.
void keepInMatrix(int32_t position, int32_t block, const std::array<Level, directKeyLevels>& levels) {
    if (position < 1 || position > directKeyMatrix.size() || block < 0 || block > 1) return;
    DirectKeyEntry& e = directKeyMatrix[position - 1][block];
    for (int j = 0; j < directKeyLevels; ++j)
        e.levelValue[j] = levels[j].code;
    e.levelKind = rowTypeOf(levels);
}

} // namespace

// Takes a packet of whole records, each holding a key position and its levels. A level that cannot
// be decoded stops the transfer with errMalformedReply rather than leaving a gap in the row.
comms::HandlerVerdict directkey_handler5800(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("directkey_handler5800");
    if (retrieve::isFileHeader(packet, buf)) {
        const comms::HandlerVerdict laidOut = retrieve::takeFileHeader(ct, buf);
        // The block number is taken once the header has been handled and kept in staticInt1,
        // because the data packets that follow use it for every record until the next header.
        ct.staticInt1 = ct.fdsByte21;
        return laidOut;
    }
    const std::optional<retrieve::DataPacket> p = retrieve::readDataPacket(ct, buf);
    if (!p) return stopTransfer;
    for (int32_t k = 0; k < p->count; ++k) {
        const int16_t base = retrieve::recordBase(ct, *p, k);
        const int32_t position = retrieve::hexByteAt(retrieve::fieldAtPosition(ct, buf, base, 0), 1);
        const std::optional<std::array<Level, directKeyLevels>> levels =
            levelsOf(retrieve::fieldByNumber(ct, buf, base, 1));
        if (!levels) {
            runstate::lastLinkError = comms::errMalformedReply;
            return stopTransfer;
        }
        if (fileTransport(ct)) {
            keepInMatrix(position, ct.staticInt1, *levels);
            continue;
        }
        ++ct.recordCount;
        // The values follow the DirectKey5800 columns in fileSteps(): block, position, row type,
        // the level codes, then the date.
        platform::dao::Params row =
            head(ct) + platform::dao::Params{ct.staticInt1, position, rowTypeOf(*levels)};
        for (const Level& l : *levels)
            row.append(l.code);
        row.append(now());
        if (!retrieve::addTransferRow(row)) return stopTransfer;
        showStored(ct, QStringLiteral("Retrieving Direct Keys"));
    }
    return goOn;
}

// Ties each handler id to its function; readFile passes only the id from its step.
void installKeyboardRecordHandlers() {
    FS_SUB("installKeyboardRecordHandlers");
    retrieve::registerRecordHandler(comms::HandlerId::freekey_handler5800, freekey_handler5800);
    retrieve::registerRecordHandler(comms::HandlerId::keyattribute_handler5800, keyattribute_handler5800);
    retrieve::registerRecordHandler(comms::HandlerId::screenname_handler5800, screenname_handler5800);
    retrieve::registerRecordHandler(comms::HandlerId::directkey_handler5800, directkey_handler5800);
    retrieve::registerRecordHandler(comms::HandlerId::keysize_handler5800, keysize_handler5800);
}

namespace {

// One file to request: where its rows go, what the progress display and trace say, and which
// handler takes its packets.
struct FileStep {
    QString table;
    QString command;
    int16_t file;
    comms::HandlerId handler;
    QString logText;
    QStringList columns;
};

// Puts the shared columns around a table's own. Rows are added as bare values without names, so a
// handler has to supply them in exactly this order, date last.
QStringList withHead(const QStringList& columns) {
    return QStringList{QStringLiteral("RegisterNumber"), QStringLiteral("RegType")} + columns +
           QStringList{QStringLiteral("DateUpdated")};
}

QStringList codeLevels() {
    QStringList out;
    for (int j = 1; j <= directKeyLevels; ++j)
        out << QStringLiteral("CodeLevel") + QString::number(j);
    return out;
}

// The files in the order they are requested. A change to a column list here needs the same change
// in the row its handler builds.
const QList<FileStep>& fileSteps() {
    static const QList<FileStep> steps{
        {"FreeKey5800", "Retrieving Free Keys", freeKeyFile, comms::HandlerId::freekey_handler5800,
         "Free Key = ",
         withHead({"KeySize", "KeyBoard", "Keye", "Xpos", "Ypos", "Height", "Width", "DataHeight",
                   "DataWidth", "SKSN", "AttributeIndex"})},
        {"KeySize5800", "Retrieving Key Sizes", keySizeFile, comms::HandlerId::keysize_handler5800,
         "Keysize = ", withHead({"Address", "Data"})},
        {"KeyboardName5800", "Retrieving Screen Names", screenNameFile,
         comms::HandlerId::screenname_handler5800, "KbdName = ", withHead({"KeyBoard", "Description"})},
        {"KeyAttribute5800", "Retrieving Key Attributes", keyAttributeFile,
         comms::HandlerId::keyattribute_handler5800,
         "KeyAttr = ", withHead({"AttributeIndex", "Attribute", "KeyName"})},
        {"DirectKey5800", "Retrieving Direct Keys", directKeyFile, comms::HandlerId::directkey_handler5800,
         "Direct Key = ", withHead(QStringList{"BlockNumber", "KeyPosition", "RowType"} + codeLevels())},
    };
    return steps;
}

// Key attributes a keyboard of this register holds: the progress bar's share for them.
int expectedAttributes(const runstate::comms_t& ct) {
    if (ct.regtype == base::kv5800 || ct.regtype == base::kv5899) return ct.hasTcpConfig ? 571 : 569;
    return 613;
}

void showRequest(const runstate::comms_t& ct, const QString& command) {
    runstate::UpdateProgress(QStringLiteral("Retrieve from ECR ") + base::RNFormat(ct.regno), command,
                             QStringLiteral("Establishing ") + registers::GetCommsType(ct) +
                                 QStringLiteral(" Communications . . ."),
                             true, true);
}

void logResult(const QString& text, comms::LinkResult result) {
    if (retrieve::recordTraceOn()) linkutil::logTrace(text + QString::number(comms::resultNumber(result)));
}

// The rows object is not used by name, but has to live until the conversation ends, because
// addTransferRow is given no table.
comms::LinkResult readDirectory(runstate::comms_t& ct) {
    retrieve::TransferRows rows(ct.db, QStringLiteral("fds"), retrieve::fdsColumns());
    showRequest(ct, QStringLiteral("Retrieving File Data Structure"));
    ct.job = "/90-00/";
    ct.currentFile = 0;
    const comms::LinkResult result = comms::establishRecvComms(ct, comms::HandlerId::fds_handler, true, true);
    logResult(QStringLiteral("FDS = "), result);
    return result;
}

comms::LinkResult readFile(runstate::comms_t& ct, const FileStep& step) {
    std::optional<retrieve::TransferRows> rows;
    // Left empty on the file transport, where the handlers do not add rows.
    if (!fileTransport(ct)) rows.emplace(ct.db, step.table, step.columns);
    showRequest(ct, step.command);
    startKeyboardRequest();
    const bool twentyOne = step.file != directKeyFile;
    comms::comms_params_init(ct, twentyOne, 0, step.file, false, false, 1, -1);
    const comms::LinkResult result = comms::establishRecvComms(ct, step.handler, false, true);
    logResult(step.logText, result);
    return result;
}

// Switches bar stepping on for a scope; the destructor switches it off however the scope is left,
// so later transfers do not move this bar.
class OverallProgress {
public:
    OverallProgress(bool on) { runstate::stepOverallProgress = on; }
    ~OverallProgress() { runstate::stepOverallProgress = false; }
};

} // namespace

bool GetFreeKeyTable5800(runstate::comms_t& ct, bool Progress) {
    FS_FUNC("GetFreeKeyTable5800");
    if (!fileTransport(ct)) {
        for (const char* table :
             {"fds", "FreeKey5800", "KeyboardName5800", "KeyAttribute5800", "DirectKey5800", "KeySize5800"})
            retrieve::deleteRegistersRows(ct, QString::fromLatin1(table));
    }
    runstate::ProgressBar& pr = runstate::activeProgressBar();
    if (Progress) {
        pr.setValue(0);
        // For a register expecting 613 attributes this is 613 + 5018 + 55 = 5686 steps.
        pr.setMaximum(expectedAttributes(ct) + otherExpectedRows + directorySteps);
    }
    OverallProgress stepping(Progress);
    using comms::LinkResult;
    // Without a directory to read, the file transport counts as done, so that the loop below runs.
    LinkResult result = fileTransport(ct) ? LinkResult::done : readDirectory(ct);
    // Done even when the directory read failed, since the rows the cache was filled from may have
    // been deleted above.
    linkutil::invalidateFdsCache(ct);
    // Corrects the maximum when the directory took more or fewer steps than assumed, so the files
    // keep their full share. With a maximum of 5686 and the bar at 40, it becomes 40 + 5631 =
    // 5671.
    if (result == LinkResult::done && Progress && pr.value() != directorySteps)
        pr.setMaximum(pr.value() + (pr.maximum() - directorySteps));
    for (const FileStep& step : fileSteps()) {
        if (result != LinkResult::done) break;
        result = readFile(ct, step);
    }
    startKeyboardRequest();
    return result == LinkResult::done;
}

} // namespace keyboard
