#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "keyboard/Keyboard.h"
#include "keyboard/KeyboardTables.h"
#include "link/LinkFaults.h"
#include "link/ScanFds.h"
#include "link/SendSession.h"
#include "linkutil/TlMiscFds.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "send/TlSendFrame.h"

#include <optional>

namespace keyboard {

namespace {

// One row as the link takes it: its bytes as hex text, and the byte address (a byte table) or the
// block (the direct keys) it goes to.
struct KeyRecord {
    QByteArray hex;
    int32_t address = 0;
    int16_t block = 0;
};

struct KeyFile {
    int16_t file = 0; // the register file; the byte tables go to the link as minus their number
    QString command;
    QList<KeyRecord> records;
    bool blocks() const { return file == directKeyFile; }
};

// The highest byte address a data packet can name.
constexpr int64_t lastAddress = 0xFFFF;

platform::dao::Cursor rowsOf(runstate::comms_t& ct, const QString& columns, const QString& table,
                             const QString& order) {
    return ct.db.OpenCursor(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table +
                                QStringLiteral(" WHERE RegisterNumber = ? ORDER BY ") + order,
                            {base::RNFormat(ct.regno)});
}

// Why a row cannot go out: a value too large for its bytes (62) or a position no byte of the table has (60).
// A value is refused rather than cut to its last digits: cut, it reached the register as another value.
struct Refusal {
    int code;
};

int64_t whole(const QVariant& v) {
    return v.isNull() ? 0 : v.toLongLong();
}

// A byte-table row at `address`, the place its own key gives: sent one after the other from 0, a table
// missing a row put every later unit on the register in the wrong place. The unit must lie inside what a
// packet can address.
KeyRecord atAddress(std::optional<QByteArray> hex, int64_t address) {
    if (!hex) throw Refusal{comms::errValueDoesNotFit};
    if (address < 0 || address + hex->size() / 2 - 1 > lastAddress) throw Refusal{comms::errValueDoesNotFit};
    return {*hex, int32_t(address), 0};
}

KeyFile freeKeys(runstate::comms_t& ct) {
    KeyFile f{freeKeyFile, QStringLiteral("Sending Free Keys"), {}};
    platform::dao::Cursor c =
        rowsOf(ct,
               "KeySize, KeyBoard, Keye, Xpos, Ypos, Height, Width, DataHeight, DataWidth, "
               "SKSN, AttributeIndex",
               "FreeKey5800", "KeySize, KeyBoard, Keye");
    while (c.next()) {
        const int64_t size = whole(c.value(0)), screen = whole(c.value(1)), key = whole(c.value(2));
        if (size < 0 || screen < 0 || screen >= screensPerSize || key < 0 || key >= keysPerScreen)
            throw Refusal{comms::errBadTableData};
        const FreeKeyValues v{c.value(3), c.value(4), c.value(5), c.value(6),
                              c.value(7), c.value(8), c.value(9), c.value(10)};
        f.records.append(atAddress(freeKeyHex(v), freeKeyUnit * freeKeyRecord(size, screen, key)));
    }
    return f;
}

KeyFile screenNames(runstate::comms_t& ct) {
    KeyFile f{screenNameFile, QStringLiteral("Sending Screen Name Data"), {}};
    platform::dao::Cursor c = rowsOf(ct, "KeyBoard, Description", "KeyboardName5800", "KeyBoard");
    while (c.next())
        f.records.append(atAddress(nameHex(c.value(1)), screenNameUnit * whole(c.value(0))));
    return f;
}

KeyFile keyAttributes(runstate::comms_t& ct) {
    KeyFile f{keyAttributeFile, QStringLiteral("Sending Key Attribute Data"), {}};
    platform::dao::Cursor c =
        rowsOf(ct, "AttributeIndex, Attribute, KeyName", "KeyAttribute5800", "AttributeIndex");
    while (c.next()) {
        const int64_t index = whole(c.value(0));
        if (index > 0xFFFF) throw Refusal{comms::errValueDoesNotFit};
        f.records.append(atAddress(keyAttributeHex(c.value(1), c.value(2)), keyAttributeUnit * index));
    }
    return f;
}

KeyFile keySizes(runstate::comms_t& ct) {
    KeyFile f{keySizeFile, QStringLiteral("Sending Key Size Data"), {}};
    platform::dao::Cursor c = rowsOf(ct, "Address, Data", "KeySize5800", "Address");
    while (c.next())
        f.records.append(atAddress(hexOfValue(c.value(1), 2), whole(c.value(0))));
    return f;
}

KeyFile directKeys(runstate::comms_t& ct) {
    KeyFile f{directKeyFile, QStringLiteral("Sending Direct Key Data"), {}};
    QString levels;
    for (int j = 1; j <= directKeyLevels; ++j)
        levels += QStringLiteral(", CodeLevel") + QString::number(j);
    platform::dao::Cursor c =
        rowsOf(ct, "BlockNumber, KeyPosition, RowType" + levels, "DirectKey5800", "BlockNumber, KeyPosition");
    while (c.next()) {
        const std::optional<QByteArray> block = hexOfValue(c.value(0), 2);
        std::optional<QByteArray> hex = hexOfValue(c.value(1), 2);
        // Only a RowType of 0 sends departments: a Null one (rows of a table the schema upgrade gave the
        // column) is no 0.
        const int rowType = c.value(2).isNull() ? levelPlu : int(whole(c.value(2)));
        for (int j = 0; j < directKeyLevels && hex; ++j) {
            const std::optional<QByteArray> level = encodeLevel(c.value(3 + j), rowType);
            hex = level ? std::optional(*hex + *level) : std::nullopt;
        }
        if (!block || !hex) throw Refusal{comms::errValueDoesNotFit};
        f.records.append({*hex, 0, int16_t(whole(c.value(0)))});
    }
    return f;
}

// The five files in the order they are sent; none, with the reason in lastLinkError, when a row cannot go.
std::optional<QList<KeyFile>> keyboardFiles(runstate::comms_t& ct) {
    try {
        return QList<KeyFile>{freeKeys(ct), screenNames(ct), keyAttributes(ct), directKeys(ct), keySizes(ct)};
    } catch (const Refusal& r) {
        runstate::lastLinkError = r.code;
        return std::nullopt;
    }
}

struct Counter {
    int32_t sent = 0;
    int32_t total = 0;
};

void showRow(runstate::comms_t& ct, const KeyFile& f, Counter& n) {
    ++n.sent;
    runstate::Step_Progress(runstate::activeProgressBar());
    sending::showSendProgress(ct, f.command,
                              QStringLiteral("Record %1 of %2 records").arg(n.sent).arg(n.total));
}

int16_t sendFile(runstate::comms_t& ct, const KeyFile& f, const runstate::dataSize_t& directKeySizes,
                 int16_t highestBlock, Counter& n) {
    for (const KeyRecord& r : f.records) {
        const int16_t result =
            f.blocks()
                ? comms::sendBlockFDSRecord(ct, 0, f.file, directKeySizes, r.block, highestBlock, r.hex, 1)
                : comms::sendFDSRecord(ct, 0, int16_t(-f.file), 0, 0, sending::rawDataSizes, r.hex, r.address,
                                       int32_t(r.hex.size() / 2));
        if (result != 1) return result;
        showRow(ct, f, n);
    }
    return comms::flushFDS(ct);
}

// The direct keys' header names field 1 alone, sized as the register's directory gives it; a record
// must be exactly the label and that field.
std::optional<runstate::dataSize_t> directKeySizesFor(runstate::comms_t& ct, const KeyFile& f) {
    if (f.records.isEmpty()) return runstate::dataSize_t{};
    if (!linkutil::GetFDSEntry(ct, directKeyFile)) {
        runstate::lastLinkError = comms::errNoFdsEntry;
        return std::nullopt;
    }
    const runstate::dataSize_t sizes = comms::fds_data_sizes(ct, directKeyFile, {1});
    if (2 * (ct.fds.labelSize + sizes.sizes[0]) != f.records.first().hex.size()) {
        runstate::lastLinkError = comms::errRecordRefused;
        return std::nullopt;
    }
    return sizes;
}

} // namespace

bool SendKeyData(runstate::comms_t& ct, bool Progress) {
    FS_FUNC("SendKeyData");
    sending::SenderExit exit(ct);
    runstate::ProgressBar& pr = runstate::activeProgressBar();
    pr.setMaximum(1);
    pr.setValue(0);
    const std::optional<QList<KeyFile>> files = keyboardFiles(ct);
    if (!files) return false;
    Counter n;
    int16_t highestBlock = 0;
    for (const KeyFile& f : *files) {
        n.total += int32_t(f.records.size());
        if (f.blocks() && !f.records.isEmpty()) highestBlock = f.records.last().block;
    }
    pr.setMaximum(n.total);
    std::optional<runstate::dataSize_t> directKeySizes;
    for (const KeyFile& f : *files)
        if (f.blocks() && !(directKeySizes = directKeySizesFor(ct, f))) return false;
    runstate::stepOverallProgress = Progress;
    for (const KeyFile& f : *files) {
        if (f.blocks()) (void)linkutil::GetFDSEntry(ct, directKeyFile); // the header reads ct.fds
        if (sendFile(ct, f, *directKeySizes, highestBlock, n) != 1) return false;
    }
    return true;
}

} // namespace keyboard
