/*
 * Plays the register's side of a job: it sorts the job text by its opening characters, builds the
 * packets that answer a read, and takes in the packets of a send. A send runs through beginSend,
 * then storePacket for each header or data packet, then endSend, all working on the last entry of
 * sends. Reads draw on files and ramAreas, while the RAM image is kept and given back as whole
 * packets. Counts, addresses and sizes are upper-case hex text.
 */
#include "SimRegister.h"

#include "SimRetrieval.h"

#include <algorithm>

namespace sim {

// Keeps the low eight bits only, so 300 gives 2C.
QByteArray hexByte(int v) {
    return QByteArray::number(v & 0xFF, 16).toUpper().rightJustified(2, '0');
}

QByteArray hexWord(int v) {
    return QByteArray::number(v & 0xFFFF, 16).toUpper().rightJustified(4, '0');
}

// Gives -1 when the range leaves the text or a character isn't a hex digit. Lower-case letters are
// refused too.
int readHex(const QByteArray& text, int pos, int digits) {
    if (pos < 0 || digits <= 0 || pos + digits > text.size()) return -1;
    int v = 0;
    for (int i = pos; i < pos + digits; ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return -1;
        v = v * 16 + d;
    }
    return v;
}

int SimFile::recordBytes() const {
    int n = labelSize;
    for (int s : fieldSizes)
        n += s;
    return n;
}

// A negative directoryRecords means the header counts the records really held.
int SimFile::recordCountForHeader() const {
    return directoryRecords >= 0 ? directoryRecords : static_cast<int>(records.size());
}

SimRegister::SimRegister(QByteArray number, int type) : regno(std::move(number)), regtype(type) {}

SimFile& SimRegister::addFile(int number, int labelSize, const QList<int>& fieldSizes, int count) {
    SimFile f;
    f.number = number;
    f.labelSize = labelSize;
    f.fieldSizes = fieldSizes;
    // Fills each record with its own number, so a test can tell them apart: the first is all 01,
    // the second all 02. The pattern starts over after 255.
    for (int i = 0; i < count; ++i)
        f.records.append(hexByte(i + 1).repeated(f.recordBytes()));
    files.insert(number, f);
    return files[number];
}

SimJobKind SimRegister::classify(const QByteArray& job) {
    if (job == "ct" || job == "/99-00/") return SimJobKind::LoopBack;
    if (job == "/99-01/") return SimJobKind::OnlineStatus;
    if (job == "/90-00/") return SimJobKind::Directory;
    if (job == "/50-00/") return SimJobKind::RamRead;
    if (job.startsWith("/40-")) return SimJobKind::RamSend;
    if (job.startsWith("/10-") || job.startsWith("/92-")) return SimJobKind::Send;
    if (job.startsWith("/20-") || job.startsWith("/21-")) return SimJobKind::Read;
    if (job.startsWith("/3")) return SimJobKind::Report;
    return SimJobKind::Unknown;
}

int SimRegister::ramCountDigits() const {
    switch (regtype) {
    case 107:
    case 120:
    case 130:
    case 160:
    case 244:
    case 254:
    case 360:
    case 380:
    case 872:
    case 890:
    case 891:
    case 5800:
    case 5801:
    case 5899:
        return 4;
    default:
        return 2;
    }
}

QByteArray SimRegister::headerOf(const SimFile& f) const {
    QByteArray h = "/HDR1/" + hexByte(f.number) + "00" + hexWord(f.recordCountForHeader()) + "000000" +
                   hexByte(f.block) + hexByte(f.lastBlock) + hexByte(f.labelSize);
    for (int s : f.fieldSizes)
        h += hexByte(s);
    return h;
}

QByteArray SimRegister::ramHeaderOf(int area) const {
    return "/HDR1/00" + hexByte(area) + hexWord(static_cast<int>(ramAreas.value(area).size())) + "000000" +
           "000000";
}

QList<QByteArray> SimRegister::dataPacketsOf(const SimFile& f) const {
    QList<QByteArray> out;
    const int width = 2 * f.recordBytes();
    // The 8 characters are the packet's own start: address 4, count 2, last mark 2. With
    // packetChars 256 and records of 50 characters, 4 fit. The limit of 255 is what a two-digit
    // count can hold, and at least one record goes in however long it is.
    const int perPacket = std::clamp(width > 0 ? (packetChars - 8) / width : 1, 1, 255);
    for (qsizetype first = 0; first < f.records.size(); first += perPacket) {
        const qsizetype n = std::min<qsizetype>(perPacket, f.records.size() - first);
        const bool last = first + n >= f.records.size();
        // Records are numbered from 1, so after a first packet of 4 the next one starts at 0005.
        // RAM packets count their bytes from 0.
        QByteArray p =
            hexWord(static_cast<int>(first) + 1) + hexByte(static_cast<int>(n)) + (last ? "01" : "00");
        for (qsizetype i = first; i < first + n; ++i)
            p += f.records[i];
        out.append(p);
    }
    return out;
}

QList<QByteArray> SimRegister::ramPacketsOf(int area) const {
    QList<QByteArray> out;
    const QByteArray bytes = ramAreas.value(area);
    const int digits = ramCountDigits();
    // The start of the packet is 6 characters plus the count, whose width depends on the model.
    // Each byte of RAM then takes two.
    const int perPacket = std::max(1, (packetChars - 6 - digits) / 2);
    for (qsizetype at = 0; at < bytes.size(); at += perPacket) {
        const qsizetype n = std::min<qsizetype>(perPacket, bytes.size() - at);
        const bool last = at + n >= bytes.size();
        QByteArray count = digits == 4 ? hexWord(static_cast<int>(n)) : hexByte(static_cast<int>(n));
        out.append(hexWord(static_cast<int>(at)) + count + (last ? "01" : "00") +
                   bytes.mid(at, n).toHex().toUpper());
    }
    return out;
}

QList<QByteArray> SimRegister::answer(const QByteArray& job) const {
    // An override that returns no value lets the job fall through to the normal answer.
    if (answerOverride)
        if (std::optional<QList<QByteArray>> packets = answerOverride(job)) return *packets;
    switch (classify(job)) {
    case SimJobKind::LoopBack:
        return loopBackPackets;
    case SimJobKind::OnlineStatus:
        return {onlineStatusRecord};
    case SimJobKind::Directory: {
        QList<QByteArray> out;
        for (const SimFile& f : files)
            out.append(headerOf(f));
        return out;
    }
    case SimJobKind::RamRead:
        return ramImage;
    case SimJobKind::Read: {
        // The job starts with a slash, so the first section is empty, the second is the job code
        // and the third opens with the file number. A file is preferred to a RAM area of the same
        // number.
        const QList<QByteArray> sections = job.split('/');
        if (sections.size() < 3) return {};
        const int number = readHex(sections[2], 0, 2);
        if (files.contains(number)) return readAnswer(*this, files[number], parseReadJob(job));
        if (ramAreas.contains(number)) return QList<QByteArray>{ramHeaderOf(number)} + ramPacketsOf(number);
        return {};
    }
    default:
        return {};
    }
}

void SimRegister::beginSend(const QByteArray& job) {
    SimSend s;
    s.job = job;
    s.sendType = job.startsWith("/10-") ? readHex(job, 4, 2) : -1;
    sends.append(s);
    // Cleared so that nothing from the previous send's header carries over. The count of data
    // packets taken is not reset here.
    sendTarget = {};
}

bool SimRegister::isAddressedBy(const QByteArray& burstHead) const {
    if (burstHead.endsWith(regno)) return true;
    for (const QByteArray& other : sharedLineNumbers)
        if (burstHead.endsWith(other)) return true;
    return false;
}

// Returns false for a packet that isn't taken. Headers don't count as data packets, and the count
// only moves on once a packet is stored, so a repeat comes in under the same index.
bool SimRegister::storePacket(const QByteArray& text) {
    if (sends.isEmpty()) return false;
    SimSend& send = sends.last();
    if (text.startsWith("/HDR1/")) {
        send.headers.append(text);
        return storeSendHeader(*this, send.sendType, text, sendTarget);
    }
    // Called ahead of the fault checks, so a refused packet is reported again each time it is
    // repeated.
    if (onDataPacket) onDataPacket(dataPacketsTaken, text);
    if (dataPacketsTaken == dropAtDataPacket) {
        dropRequested = true;
        return false;
    }
    if (dataPacketsTaken == refuseDataPacket) {
        // The first text refused is remembered and refused on every repeat. A different text at
        // the same index ends the fault and is stored as usual.
        if (refusedPacket.isEmpty() || refusedPacket == text) {
            refusedPacket = text;
            return false;
        }
        refuseDataPacket = -1;
    }
    const bool ramImageSend = classify(send.job) == SimJobKind::RamSend;
    // RAM packets are not decoded, only kept in order for endSend.
    if (!ramImageSend && !storeSendData(*this, text, sendTarget)) return false;
    send.packets.append(text);
    ++dataPacketsTaken;
    return true;
}

void SimRegister::endSend() {
    if (sends.isEmpty()) return;
    sends.last().ended = true;
    // The image is replaced only when the send ends, so one that breaks off leaves the earlier
    // image to be read.
    if (classify(sends.last().job) == SimJobKind::RamSend) ramImage = sends.last().packets;
}

} // namespace sim
