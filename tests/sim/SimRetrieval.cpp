/*
 * Turns the text of a read job into the packets that answer it. The job is split into file, key
 * range and masks; the file's records are then filtered by key, cut down to the masked fields and
 * sliced into blocks, each led by its own header. Header and records go through the same mask
 * test, so the sizes given to the header match the data behind it. The stored file is left
 * unchanged.
 */
#include "SimRetrieval.h"

#include <algorithm>

namespace sim {

SimReadJob parseReadJob(const QByteArray& job) {
    SimReadJob r;
    if (!job.startsWith("/20-") && !job.startsWith("/21-")) return r;
    const QList<QByteArray> parts = job.split('/');
    // "", "20-TT", "FF", then "" and the key range, the mask and the second mask when given.
    if (parts.size() < 4 || parts[1].size() != 5 || parts[3] != "") return r;
    bool ok = false;
    r.jobType = parts[1].mid(3).toInt(&ok);
    if (!ok) return r;
    r.file = readHex(parts[2], 0, 2);
    if (r.file < 0 || parts[2].size() != 2) return r;
    // Empty parts hold their place, so a mask without a range still lands in parts[5]:
    // "/20-02/01///C0/" splits into "", "20-02", "01", "", "", "C0", "".
    if (parts.size() > 4) r.keyRange = parts[4];
    if (parts.size() > 5) r.mask = parts[5];
    if (parts.size() > 6) r.secondMask = parts[6];
    r.valid = true;
    return r;
}

bool maskSelects(const QByteArray& mask, int field) {
    if (mask.isEmpty()) return true;
    // Field 6 with mask "84" reads the second digit, 4, and tests it against 8 >> 1 = 4, so it is
    // named; a field past the end of the mask reads -1 and is left out.
    const int digit = readHex(mask, (field - 1) / 4, 1);
    return digit >= 0 && (digit & (8 >> ((field - 1) % 4))) != 0;
}

QByteArray maskedRecord(const SimFile& f, const QByteArray& record, const QByteArray& mask) {
    qsizetype at = 2 * f.labelSize;
    QByteArray out = record.left(at);
    for (int n = 1; n <= f.fieldSizes.size(); ++n) {
        const int width = 2 * f.fieldSizes[n - 1];
        if (maskSelects(mask, n)) out += record.mid(at, width);
        at += width;
    }
    return out;
}

namespace {

QByteArray maskedHeader(const SimRegister& reg, SimFile f, const QByteArray& mask, int block, int lastBlock) {
    for (int n = 1; n <= f.fieldSizes.size(); ++n)
        if (!maskSelects(mask, n)) f.fieldSizes[n - 1] = 0;
    f.block = block;
    f.lastBlock = lastBlock;
    return reg.headerOf(f);
}

// Data packets of records [first, end) of the file, numbered from the file's first address.
QList<QByteArray> packetsOf(const SimRegister& reg, const SimFile& f, const QList<QByteArray>& records,
                            qsizetype first, qsizetype end) {
    QList<QByteArray> out;
    const int width = records.isEmpty() ? 2 : int(records.first().size());
    // Address, count and flag take 8 characters: with 242 per packet and 10-byte records, 234 / 20
    // gives 11 records. A record too wide for that still travels alone, and 255 is the most a
    // two-digit count can hold.
    const int perPacket = std::clamp(width > 0 ? (reg.packetChars - 8) / width : 1, 1, 255);
    for (qsizetype at = first; at < end; at += perPacket) {
        const qsizetype n = std::min<qsizetype>(perPacket, end - at);
        const bool last = at + n >= end;
        // The address follows the position among the selected records, not in the stored file, and
        // runs on from one block to the next.
        QByteArray p = hexWord(f.firstAddress + int(at)) + hexByte(int(n)) + (last ? "01" : "00");
        for (qsizetype i = at; i < at + n; ++i)
            p += records[i];
        out.append(p);
    }
    return out;
}

} // namespace

bool keyInRange(const SimFile& f, const QByteArray& record, const QByteArray& keyRange) {
    const QList<QByteArray> ends = keyRange.split('-');
    const QByteArray key = record.left(2 * f.labelSize);
    if (keyRange.isEmpty() || ends.size() != 2 || ends[0].size() != key.size() ||
        ends[1].size() != key.size())
        return true;
    return ends[0] <= key && key <= ends[1]; // keys of one width compare as their digits
}

QList<QByteArray> readAnswer(const SimRegister& reg, const SimFile& f, const SimReadJob& job) {
    QList<QByteArray> records;
    for (const QByteArray& r : f.records)
        if (keyInRange(f, r, job.keyRange)) records.append(maskedRecord(f, r, job.mask));
    const qsizetype total = records.size();
    const qsizetype perBlock = f.blockRecords > 0 ? f.blockRecords : std::max<qsizetype>(total, 1);
    // Rounds up, so 5 records in blocks of 2 make 3 blocks; with no record selected there is still
    // one block, sent as a header alone.
    const int blocks = int(std::max<qsizetype>(1, (total + perBlock - 1) / perBlock));
    QList<QByteArray> out;
    for (int b = 0; b < blocks; ++b) {
        const int number = f.blockRecords > 0 ? b + 1 : f.block;
        const int last = f.blockRecords > 0 ? blocks : f.lastBlock;
        out.append(maskedHeader(reg, f, job.mask, number, last));
        const qsizetype first = b * perBlock;
        out += packetsOf(reg, f, records, first, std::min(total, first + perBlock));
    }
    return out;
}

} // namespace sim
