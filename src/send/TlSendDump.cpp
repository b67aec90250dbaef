/*
 * Turns single text lines of an all-files dump into a section number, a directory entry or a data
 * line, and gives nothing when a needed value is absent or out of range. The two CSV readers first
 * run base::ScanCSV, which leaves its result in the shared base::csvFields and
 * base::csvFieldCount. The helpers read from there, so one line must be fully taken before the
 * next is scanned.
 */
#include "send/TlSendDump.h"

#include "base/csv.h"
#include "linkutil/RegisterNumbers.h"
#include "send/TlSendLayouts.h"

#include <limits>

namespace sending {

namespace {

QString fieldText(int i) {
    const QVariant& v = base::csvFields[size_t(i)];
    return base::isVbEmpty(v) || v.isNull() ? QString() : v.toString();
}

// Both bounds are included and spaces around the number are allowed; an empty field fails, since
// toLongLong refuses it.
std::optional<int64_t> numberField(int i, int64_t low, int64_t high) {
    bool ok = false;
    const int64_t n = fieldText(i).trimmed().toLongLong(&ok, 10);
    if (!ok || n < low || n > high) return std::nullopt;
    return n;
}

} // namespace

std::optional<int> dumpSectionNumber(const QString& line) {
    if (!line.startsWith(u'[') || line.size() < 9) return std::nullopt;
    // In "[File  0F]" the two characters from index 7 are "0F", giving 15.
    const int16_t n = base::scan_hexbyte(QStringView(line).mid(7, 2));
    if (n < 0) return std::nullopt;
    return n;
}

std::optional<runstate::FDSEntry> dumpDirectoryEntry(const QString& line) {
    if (!base::ScanCSV(line) || base::csvFieldCount < 6) return std::nullopt;
    const auto file = numberField(2, 0, 255);
    const auto n = numberField(3, 0, runstate::maxFdsFields);
    const auto records = numberField(4, 0, std::numeric_limits<int32_t>::max());
    const auto label = numberField(5, 0, 255);
    // The sizes start at field 6, so an entry with n = 3 needs nine fields; checking here keeps
    // the loop below within the scanned fields.
    if (!file || !n || !records || !label || base::csvFieldCount < 6 + *n) return std::nullopt;
    runstate::FDSEntry e;
    e.registerNumber = fieldText(0);
    e.fileNumber = int16_t(*file);
    e.numFields = int16_t(*n);
    e.numRecords = int32_t(*records);
    e.labelSize = int16_t(*label);
    for (int i = 0; i < e.numFields; ++i) {
        const auto size = numberField(6 + i, 0, 255);
        if (!size) return std::nullopt;
        e.fieldSizes[size_t(i)] = int16_t(*size);
        // The same size under the field's own number: field 1 is fieldSizes[0] and sizeByField[1].
        e.sizeByField[size_t(i) + 1] = int16_t(*size);
    }
    return e;
}

std::optional<DumpDataLine> dumpDataLine(const QString& line) {
    if (!base::ScanCSV(line) || base::csvFieldCount < 5) return std::nullopt;
    const auto address = numberField(0, 0, 0xFFFF);
    const auto block = numberField(1, 0, 255);
    const auto maxBlock = numberField(2, 0, 255);
    const auto count = numberField(3, 0, 0xFFFF);
    if (!address || !block || !maxBlock || !count) return std::nullopt;
    DumpDataLine d{int32_t(*address), int16_t(*block), int16_t(*maxBlock), int32_t(*count), {}};
    for (int i = 4; i < base::csvFieldCount; ++i)
        d.data += fieldText(i).toLatin1();
    // The length is not compared with the count here, because that takes the record size, which
    // blow_Tavik_register knows from the transfer.
    if (!isHexText(d.data)) return std::nullopt;
    return d;
}

} // namespace sending
