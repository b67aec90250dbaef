/*
 * Decodes the header that comes before a file's records and keeps the result in two places: the
 * layout in ct, which fld and nfld read, and a row of table fds. scan_fds drives this, with
 * parseFdsHeader checking the bytes, storeFdsRow replacing the row and layoutOf working out the
 * offsets. The layout describes one file at a time, so its records have to be read before the next
 * header is scanned. The fds_ functions answer from the directory through ct.fds, not from that
 * layout.
 */
#include "link/ScanFds.h"

#include "base/FailSafe.h"
#include "link/LinkFaults.h"
#include "link/ReadJobs.h"
#include "link/RecordAccess.h"
#include "linkutil/TlMiscFds.h"
#include "platform/dao/Dao.h"

#include <QDateTime>

#include <limits>

namespace comms {

namespace {
constexpr int headerBase = 7; // the marker "/HDR1/" precedes the bytes

// Counts the size bytes after the label. Hex text of 30 characters gives (30 - 24) / 2 - 1 = 2
// fields; the same header on a socket has 18 characters and gives 18 - 16 = 2. A packet too short
// for the label gives a negative count, which parseFdsHeader refuses.
int fieldCount(bool socketForm, const QByteArray& data) {
    const qsizetype len = data.size();
    if (socketForm) return int(len - 16);
    if (len < 26) return -1;
    return int((len - 24) / 2 - 1);
}

// Summed as int because the width can pass the int16_t limit: 80 sizes of 255 bytes make 40800
// digits.
int recordWidthOf(const FdsHeader& h) {
    int width = 2 * h.labelSize;
    for (int size : h.fieldSizes)
        width += 2 * size;
    return width;
}
} // namespace

std::optional<FdsHeader> parseFdsHeader(bool socketForm, const QByteArray& data) {
    const int n = fieldCount(socketForm, data);
    if (n < 0 || n > maxHeaderFields) return std::nullopt;
    bool allHex = true;
    // A bad pair only clears the flag, so all bytes are read first and judged once before the
    // header is returned.
    auto byteAt = [&](int position) {
        const int value = bufferByte(socketForm, data, position, headerBase);
        if (value < 0) allHex = false;
        return value;
    };
    FdsHeader h;
    h.file = byteAt(7);
    h.area = byteAt(9);
    // The bytes 01 and 2C give 1 * 256 + 44 = 300.
    const int high = byteAt(11), low = byteAt(13);
    h.numRecords = high * 256 + low;
    h.block = byteAt(21);
    h.lastBlock = byteAt(23);
    h.labelSize = byteAt(25);
    for (int k = 1; k <= n; ++k)
        h.fieldSizes.append(byteAt(25 + 2 * k));
    if (!allHex || recordWidthOf(h) > std::numeric_limits<int16_t>::max()) return std::nullopt;
    return h;
}

// Places the fields one after another: a label of 2 bytes and fields of 3, 0 and 1 bytes put field
// 1 at 4 and field 3 at 10, with a recordWidth of 12. The offsets are int16_t, so the header must
// have passed the width check of parseFdsHeader.
RecordLayout layoutOf(const FdsHeader& header) {
    RecordLayout layout;
    auto place = [&](int field, int bytes) {
        const int16_t digits = int16_t(2 * bytes);
        layout.sizeByField[field] = digits;
        // An empty field takes no packed place and its offset stays 0, the same as the label's;
        // only its size of 0 tells the two apart.
        if (digits == 0) return;
        layout.packedSizes[layout.packedCount] = digits;
        layout.packedOffsets[layout.packedCount] = layout.recordWidth;
        layout.fieldOffsets[field] = layout.recordWidth;
        ++layout.packedCount;
        layout.recordWidth = int16_t(layout.recordWidth + digits);
    };
    place(0, header.labelSize);
    for (int k = 1; k <= header.fieldSizes.size() && k < 80; ++k)
        place(k, header.fieldSizes[k - 1]);
    return layout;
}

namespace {
void applyLayout(runstate::comms_t& ct, const RecordLayout& l) {
    ct.packedOffsets = l.packedOffsets;
    ct.fieldOffsets = l.fieldOffsets;
    ct.packedSizes = l.packedSizes;
    ct.sizeByField = l.sizeByField;
    ct.packedCount = l.packedCount;
    ct.recordWidth = l.recordWidth;
}

// The column order must match the row built in storeFdsRow: 7 leading values, then the 79 sizes.
QString fdsInsertSql() {
    QString columns =
        QStringLiteral("RegisterNumber, DateUpdated, RegType, FileNumber, NumRecords, NumFields, LabelSize");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?");
    for (int k = 1; k <= maxHeaderFields; ++k) {
        columns += QStringLiteral(", ") + linkutil::fdsSizeColumn(k);
        marks += QStringLiteral(", ?");
    }
    return QStringLiteral("INSERT INTO fds (%1) VALUES (%2)").arg(columns, marks);
}

// A read that asks for some fields gets a header with 0 for the others: those sizes are not the
// file's, so the directory keeps the sizes it holds for them.
QList<int> fileSizes(runstate::comms_t& ct, const FdsHeader& h) {
    QList<int> sizes = h.fieldSizes;
    const QByteArray mask = fieldMaskOf(ct.job);
    if (mask.isEmpty()) return sizes;
    platform::dao::Recordset stored = ct.db.OpenRecordset(
        QStringLiteral("SELECT * FROM fds WHERE RegisterNumber = ? AND FileNumber = ?"), {ct.regno, h.file});
    // Without a stored row, or for a field beyond its NumFields, the header's size stands, even
    // when it is 0.
    if (stored.RecordCount() == 1) {
        const int storedFields = stored.value(QStringLiteral("NumFields")).toInt();
        for (int k = 1; k <= sizes.size() && k <= storedFields; ++k)
            if (!maskNamesField(mask, k)) sizes[k - 1] = stored.value(linkutil::fdsSizeColumn(k)).toInt();
    }
    stored.Close();
    return sizes;
}

void storeFdsRow(runstate::comms_t& ct, const FdsHeader& h) {
    // This has to come before the DELETE, because it reads the row about to be removed.
    const QList<int> sizes = fileSizes(ct, h);
    ct.db.Execute(QStringLiteral("DELETE FROM fds WHERE RegisterNumber = ? AND FileNumber = ?"),
                  {ct.regno, h.file});
    platform::dao::Params row{
        ct.regno,   QDateTime::currentDateTime(), ct.regtype, h.file, h.numRecords, int(sizes.size()),
        h.labelSize};
    // Sizes beyond the header's last field are written as 0, so that each mark of the statement
    // gets a value.
    for (int k = 1; k <= maxHeaderFields; ++k)
        row.append(k <= sizes.size() ? sizes[k - 1] : 0);
    ct.db.Execute(fdsInsertSql(), row);
}
} // namespace

bool scan_fds(runstate::comms_t& ct, const QByteArray& data) {
    FS_FUNC("scan_fds");
    // Cleared before parsing, so that a refused header does not leave the previous file's layout
    // in force.
    applyLayout(ct, RecordLayout{});
    const bool socketForm = ct.commsType == runstate::commsMws;
    const std::optional<FdsHeader> h = parseFdsHeader(socketForm, data);
    if (!h) {
        runstate::lastLinkError = errBadFileHeader;
        return false;
    }
    // A RAM area is kept as a negative number: file 0 with area 3 gives -3.
    ct.scanFile = int16_t(h->file != 0 ? h->file : -h->area);
    if (h->file != 0 && ct.commsType != runstate::commsFile) storeFdsRow(ct, *h);
    ct.fdsByte21 = int16_t(h->block);
    ct.fdsByte23 = int16_t(h->lastBlock);
    applyLayout(ct, layoutOf(*h));
    return true;
}

// The size of field f goes to index f - 1, and fields not asked for keep their default. A 0 ends
// the list, and -1 takes all fields of the entry and ends it too: {2, 5, 0} fills indexes 1 and 4.
runstate::dataSize_t fds_data_sizes(runstate::comms_t& ct, int16_t file, std::initializer_list<int> fields) {
    FS_FUNC("fds_data_sizes");
    runstate::dataSize_t result;
    if (!linkutil::GetFDSEntry(ct, file)) return result;
    const int numFields = qBound(0, int(ct.fds.numFields), int(result.sizes.size()));
    for (int f : fields) {
        if (f == 0) break;
        if (f == -1) {
            for (int i = 0; i < numFields; ++i)
                result.sizes[i] = ct.fds.fieldSizes[i];
            break;
        }
        if (f >= 1 && f <= int(result.sizes.size())) result.sizes[f - 1] = ct.fds.sizeByField[f];
    }
    return result;
}

// The listed files answer with a constant and leave ct.fds as it was, so a caller can't rely on
// their entry being loaded afterwards.
int16_t fds_label_size(runstate::comms_t& ct, int16_t file) {
    FS_FUNC("fds_label_size");
    switch (file) {
    case 33:
    case 164:
        return 2;
    case 208:
    case 210:
    case 213:
        return 1;
    default:
        return linkutil::GetFDSEntry(ct, file) ? ct.fds.labelSize : 0;
    }
}

// The answer is a number of records, not of bytes, and 0 when the directory has no entry.
int32_t fds_file_size(runstate::comms_t& ct, int16_t file) {
    FS_FUNC("fds_file_size");
    if (file == 164) return 130;
    return linkutil::GetFDSEntry(ct, file) ? ct.fds.numRecords : 0;
}

} // namespace comms
