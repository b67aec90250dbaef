/*
 * Makes the simulated register serve and accept a touch-screen keyboard. Installing puts four
 * tables into its RAM areas and hooks reads of the direct-key file. The blocks of that file have
 * no store of their own: each read rebuilds them from the register's list of sends, taking the
 * newest one that carries the file and falling back on the installed blocks. The hook declines
 * other jobs.
 */
#include "SimKeyboard5800.h"

#include "SimRetrieval.h"

#include <optional>

namespace sim {

namespace {

constexpr int directKeyFile = 0xB3;
constexpr int levelBytes = 3, levels = 10;

QByteArray bytesOf(int count, int seed) {
    QByteArray out(count, '\0');
    // Steps of 7 pass through all 256 values before repeating: seed 1 gives 1, 8, 15 and so on.
    for (int i = 0; i < count; ++i)
        out[i] = char((i * 7 + seed) % 256);
    return out;
}

QByteArray nameBytes(const QByteArray& text, int width) {
    return text.left(width) + QByteArray(width - qMin<int>(width, int(text.size())), '\0');
}

// The blocks of one send of B3h: each header names its block, and the packet carrying the end flag
// closes it. None when the send was not of B3h.
std::optional<QMap<int, QList<QByteArray>>> blocksOf(const SimSend& s) {
    QList<int> numbers;
    for (const QByteArray& h : s.headers)
        if (readHex(h, 6, 2) == directKeyFile) numbers << readHex(h, 20, 2);
    if (numbers.isEmpty()) return std::nullopt;
    QMap<int, QList<QByteArray>> blocks;
    qsizetype block = 0;
    for (const QByteArray& p : s.packets) {
        const int count = readHex(p, 4, 2);
        const QByteArray data = p.mid(8);
        // Guards the division and ignores packets beyond the last named block.
        if (count > 0 && block < numbers.size()) {
            // The record width comes from the packet itself: 186 digits holding 3 records give 62
            // each, a key byte and ten levels of three bytes.
            const qsizetype width = data.size() / count;
            for (int i = 0; i < count; ++i)
                blocks[numbers[block]].append(data.mid(i * width, width));
        }
        // An end flag closes the block even in a packet without records, so later packets stay
        // with their own headers; a block that had no records gets no entry.
        if (readHex(p, 6, 2) == 1) ++block;
    }
    return blocks;
}

QMap<int, QList<QByteArray>> directKeysOf(const SimRegister& reg,
                                          const QMap<int, QList<QByteArray>>& installed) {
    for (qsizetype i = reg.sends.size() - 1; i >= 0; --i)
        if (std::optional<QMap<int, QList<QByteArray>>> b = blocksOf(reg.sends[i])) return *b;
    return installed;
}

// A read of B3h: every block under its own header, in packets of whole records.
QList<QByteArray> directKeyAnswer(const SimRegister& reg, const QMap<int, QList<QByteArray>>& blocks) {
    SimFile f = reg.files.value(directKeyFile);
    const int highest = blocks.isEmpty() ? 0 : blocks.lastKey();
    QList<QByteArray> out;
    for (auto b = blocks.begin(); b != blocks.end(); ++b) {
        f.block = b.key();
        f.lastBlock = highest;
        out.append(reg.headerOf(f));
        SimFile part = f;
        part.records = b.value();
        out += reg.dataPacketsOf(part);
    }
    return out;
}

} // namespace

QByteArray directKeyRecord(int position, const QList<QByteArray>& given) {
    QByteArray out = hexByte(position);
    for (int j = 0; j < levels; ++j)
        out += j < given.size() ? given[j] : QByteArray("FF0000");
    return out;
}

Keyboard5800 wholeKeyboard5800(int attributes, int blockKeys) {
    Keyboard5800 kb;
    kb.freeKeys = bytesOf(3564 * 10, 1);
    kb.keySizes = bytesOf(24, 3);
    for (int s = 0; s < 22; ++s)
        kb.screenNames += nameBytes("SCREEN " + QByteArray::number(s + 1), 17);
    // The leading number repeats after 200 attributes, but the text keeps the records distinct: 0
    // and 200 both start with 00h.
    for (int a = 0; a < attributes; ++a)
        kb.keyAttributes += char(a % 200) + nameBytes("ATTR " + QByteArray::number(a), 17);
    for (int block = 0; block < 2; ++block)
        for (int k = 1; k <= blockKeys; ++k) {
            // Every third key has no code; of the rest, odd keys hold a six-digit number and even
            // ones FE and four digits. Key 5 in block 1 holds "001005" on two levels, key 4
            // "FE0004".
            const QByteArray plu = QByteArray::number(block * 1000 + k).rightJustified(6, '0');
            const QByteArray dept = "FE" + QByteArray::number(k).rightJustified(4, '0');
            kb.directKeys[block].append(k % 3 == 0
                                            ? directKeyRecord(k, {})
                                            : directKeyRecord(k, {k % 2 ? plu : dept, k % 2 ? plu : dept}));
        }
    return kb;
}

void installKeyboard5800(SimRegister& reg, const Keyboard5800& kb) {
    reg.packetChars = 990;
    reg.ramAreas[0xC3] = kb.freeKeys;
    reg.ramAreas[0xCC] = kb.keySizes;
    reg.ramAreas[0xCD] = kb.screenNames;
    reg.ramAreas[0xCE] = kb.keyAttributes;
    SimFile f;
    f.number = directKeyFile;
    f.labelSize = 1;
    f.fieldSizes = {levels * levelBytes};
    f.directoryRecords = 200;
    reg.files.insert(directKeyFile, f);
    const QMap<int, QList<QByteArray>> installed = kb.directKeys;
    // The register is captured by reference, so reads see sends made after the install, and it
    // must stay at the same address while the hook is set. The installed blocks are a copy.
    reg.answerOverride = [&reg, installed](const QByteArray& job) -> std::optional<QList<QByteArray>> {
        const SimReadJob r = parseReadJob(job);
        if (!r.valid || r.file != directKeyFile) return std::nullopt;
        return directKeyAnswer(reg, directKeysOf(reg, installed));
    };
}

Keyboard5800 keyboardIn(const SimRegister& reg) {
    Keyboard5800 kb;
    kb.freeKeys = reg.ramAreas.value(0xC3);
    kb.keySizes = reg.ramAreas.value(0xCC);
    kb.screenNames = reg.ramAreas.value(0xCD);
    kb.keyAttributes = reg.ramAreas.value(0xCE);
    kb.directKeys = directKeysOf(reg, {});
    return kb;
}

} // namespace sim
