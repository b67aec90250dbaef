/*
 * Writes what a send job delivers into the register's files and RAM areas. A header comes first
 * and sets the target: either a RAM area, or a file together with the field sizes being sent. Each
 * data packet is then decoded against that target, so a packet only makes sense under the header
 * in force. Both entry points return false for input they cannot accept, and they check lengths
 * and numbers before they change stored data.
 */
#include "SimSendStore.h"

#include "SimRegister.h"

#include <algorithm>

namespace sim {

namespace {

struct Header {
    int file = 0, area = 0, label = 0;
    QList<int> sizes;
};

bool parseHeader(const QByteArray& text, Header& h) {
    // The fixed part is 26 characters, followed by one two-digit size per field: a 30-character
    // header describes two fields.
    if (text.size() < 26 || (text.size() - 26) % 2 != 0) return false;
    h.file = readHex(text, 6, 2);
    h.area = readHex(text, 8, 2);
    h.label = readHex(text, 24, 2);
    if (h.file < 0 || h.area < 0 || h.label < 0) return false;
    for (int pos = 10; pos < 24; pos += 2)
        if (readHex(text, pos, 2) < 0) return false;
    for (int pos = 26; pos < text.size(); pos += 2) {
        const int size = readHex(text, pos, 2);
        if (size < 0) return false;
        h.sizes.append(size);
    }
    return true;
}

// The offset in hex digits of field k (1-based) in a stored record.
int fieldOffset(const SimFile& f, int k) {
    int at = 2 * f.labelSize;
    for (int i = 1; i < k; ++i)
        at += 2 * f.fieldSizes[i - 1];
    return at;
}

// A received record (key, then the sent fields) laid over the stored one; a new record starts as zeros.
QByteArray merged(const SimFile& f, const QList<int>& sent, const QByteArray& received,
                  const QByteArray& old) {
    QByteArray record = old.isEmpty() ? QByteArray(2 * f.recordBytes(), '0') : old;
    record.replace(0, 2 * f.labelSize, received.left(2 * f.labelSize));
    int at = 2 * f.labelSize;
    for (int k = 1; k <= sent.size(); ++k) {
        // A size of 0 means the field was not sent: the stored value stays, and the read position
        // does not move because the packet holds nothing for it.
        if (sent[k - 1] == 0) continue;
        record.replace(fieldOffset(f, k), 2 * sent[k - 1], received.mid(at, 2 * sent[k - 1]));
        at += 2 * sent[k - 1];
    }
    return record;
}

} // namespace

bool storeSendHeader(SimRegister& reg, int sendType, const QByteArray& text, SimSendTarget& target) {
    Header h;
    if (!parseHeader(text, h)) return false;
    if (h.file == 0) {
        target.file = 0;
        target.area = h.area;
        target.sentSizes.clear();
        return true;
    }
    if (!reg.files.contains(h.file)) return false;
    SimFile& f = reg.files[h.file];
    if (h.label != f.labelSize) return false;
    for (int k = 0; k < h.sizes.size(); ++k) {
        // Each field is sent whole or not at all. A size beyond the file's own fields must be 0,
        // which keeps merged from writing past the record.
        const int own = k < f.fieldSizes.size() ? f.fieldSizes[k] : 0;
        if (h.sizes[k] != 0 && h.sizes[k] != own) return false;
    }
    // Send type 1 replaces the file: the register empties it before the first records land.
    if (sendType == 1 && !target.emptied.contains(h.file)) {
        f.records.clear();
        target.emptied.insert(h.file);
    }
    target.file = h.file;
    target.area = 0;
    target.sentSizes = h.sizes;
    return true;
}

bool storeSendData(SimRegister& reg, const QByteArray& text, const SimSendTarget& target) {
    const bool ram = target.file == 0 && target.area != 0;
    const int countDigits = ram ? reg.ramCountDigits() : 2;
    // The data starts after a 4-digit address, the count and a 2-digit flag: at character 8 when
    // the count has 2 digits, at 10 when it has 4.
    const int dataAt = 4 + countDigits + 2;
    if (text.size() < dataAt) return false;
    const int addr = readHex(text, 0, 4);
    const int count = readHex(text, 4, countDigits);
    const int flag = readHex(text, 4 + countDigits, 2);
    if (addr < 0 || count < 0 || flag < 0) return false;
    const QByteArray data = text.mid(dataAt);
    if (ram) {
        if (data.size() != 2 * count) return false;
        for (qsizetype i = 0; i < data.size(); i += 2)
            if (readHex(data, int(i), 2) < 0) return false;
        QByteArray& area = reg.ramAreas[target.area];
        // The area grows with zero bytes up to the end of the packet; bytes outside the written
        // stretch keep their values.
        if (area.size() < addr + count) area.resize(addr + count, '\0');
        area.replace(addr, count, QByteArray::fromHex(data));
        return true;
    }
    if (!reg.files.contains(target.file)) return false;
    SimFile& f = reg.files[target.file];
    int width = 2 * f.labelSize;
    for (int s : target.sentSizes)
        width += 2 * s;
    // The packet must hold exactly count records of the sent width: a 2-byte label with sent sizes
    // 3 and 0 makes 10 characters each.
    if (width <= 0 || data.size() != qsizetype(count) * width) return false;
    for (int i = 0; i < count; ++i) {
        const QByteArray received = data.mid(qsizetype(i) * width, width);
        if (f.labelSize == 0) { // no key: the packet's address places the record (from 1)
            // Address 5 with two records fills indexes 4 and 5; addresses 0 and 1 both start at
            // index 0. Gaps are filled with empty entries, which merged later treats as new
            // records.
            const int index = std::max(0, addr - 1) + i;
            while (f.records.size() <= index)
                f.records.append(QByteArray());
            f.records[index] = merged(f, target.sentSizes, received, f.records[index]);
            continue;
        }
        const QByteArray key = received.left(2 * f.labelSize);
        // The binary search needs the records sorted by key, and inserting at the position found
        // keeps them so. A key already present is overlaid instead of being added twice.
        const auto at =
            std::lower_bound(f.records.begin(), f.records.end(), key,
                             [&](const QByteArray& r, const QByteArray& k) { return r.left(k.size()) < k; });
        if (at != f.records.end() && at->startsWith(key))
            *at = merged(f, target.sentSizes, received, *at);
        else
            f.records.insert(at, merged(f, target.sentSizes, received, {}));
    }
    return true;
}

} // namespace sim
