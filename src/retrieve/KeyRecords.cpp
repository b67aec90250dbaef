/*
 * Works out from the register type which file holds the direct or auto keys and how its contents
 * are arranged, and turns a byte address or a record's fields into key, level and step. The
 * functions touch neither the link nor the database and keep no state. The handlers call them for
 * each packet, so the same register type has to give the same answer throughout a transfer.
 */
#include "retrieve/KeyRecords.h"

#include "base/ModelGroups.h"
#include "retrieve/FieldReaders.h"

namespace retrieve {

namespace {
bool lowByteFirst(int regtype) {
    return base::modelHas(regtype, base::Ability::mc130Series);
}

bool decimalDigits(QByteArrayView text) {
    if (text.isEmpty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

int32_t byteWeight(int regtype, bool firstOfPair) {
    // The weight is 1 when the byte is the low one. Bytes 12h, 34h give 18 * 256 + 52 = 4660 with
    // the high byte first, and 18 + 52 * 256 = 13330 with the low byte first.
    return lowByteFirst(regtype) == firstOfPair ? 1 : 256;
}

DirectKeyFile directKeyFileOf(int regtype) {
    // The order of the tests matters: the abilities and the MC-B350 are settled before the layout
    // group is asked, so they win over whatever group the model belongs to.
    if (base::modelHas(regtype, base::Ability::kv5800Family)) return {};
    if (base::modelHas(regtype, base::Ability::directKeysB3h)) return {0xB3, DirectKeyLayout::fieldRecords};
    if (regtype == base::mcB350) return {0xD5, DirectKeyLayout::levelMajor, 2, 999};
    switch (base::layoutGroupOf(regtype)) {
    case base::LayoutGroup::B:
        return {0xD5, DirectKeyLayout::nineByteKeys};
    case base::LayoutGroup::C:
        // The 260 and 270 keep 120 keys; the one-level models as many as the file holds.
        if (!base::modelHas(regtype, base::Ability::oneKeyboardLevel))
            return {0xD5, DirectKeyLayout::levelMajor, 3, 120};
        break;
    case base::LayoutGroup::E:
        return {0xD5, DirectKeyLayout::levelMajor, 3, 160};
    default:
        break;
    }
    return {0xD5, DirectKeyLayout::levelMajor, 3, 999};
}

DirectKeyByte directKeyByteAt(const DirectKeyFile& f, int32_t address) {
    DirectKeyByte b;
    if (f.layout == DirectKeyLayout::nineByteKeys) {
        // Nine bytes a key, three a level: address 31 is key 4, and its offset 4 is byte 1 of
        // level 2.
        const int32_t o = address % 9;
        b.code = address / 3;
        b.key = address / 9 + 1;
        b.level = o / 3 + 1;
        b.byteInCode = int16_t(o % 3);
        b.codeBytes = 3;
        return b;
    }
    // Layouts without sizes return codeBytes 0, which the caller takes as a byte to skip; this
    // also prevents a division by zero.
    if (f.codeBytes <= 0 || f.keysPerLevel <= 0) return b;
    // With 3-byte codes and 120 keys a level, address 364 lies in code 121, which is key 2 of
    // level 2, byte 1.
    b.code = address / f.codeBytes;
    b.key = b.code % f.keysPerLevel + 1;
    b.level = b.code / f.keysPerLevel + 1;
    b.byteInCode = int16_t(address % f.codeBytes);
    b.codeBytes = f.codeBytes;
    return b;
}

QList<QByteArray> directKeyLevelCodes(QByteArrayView codes, int pluCodeDigits) {
    if (pluCodeDigits <= 0) return {};
    const qsizetype width = codes.size();
    const qsizetype levels = width / pluCodeDigits;
    QList<QByteArray> out;
    // Eighteen digits with 6-digit codes give three slices, at 0, 6 and 12. A field shorter than
    // one code gives no levels, so the loop, and with it the division by levels, is never entered.
    for (qsizetype d = 1; d <= levels && d <= directKeyLevels; ++d)
        out.append(codes.sliced((d - 1) * width / levels, width / levels).toByteArray());
    return out;
}

int16_t autoKeyFileOf(int regtype) {
    return base::isTerminalGroup(regtype) ? int16_t(181) : int16_t(-212);
}

bool autoKeysHaveLayoutBytes(int regtype) {
    return base::layoutGroupOf(regtype) == base::LayoutGroup::G;
}

std::optional<AutoKeyRecord> autoKeyFieldRecord(QByteArrayView key, QByteArrayView codes, int regtype) {
    if (!decimalDigits(key)) return std::nullopt;
    AutoKeyRecord r;
    r.keyNumber = int32_t(decimalOf(key));
    // Positions count from 1: step 0 is at digits 1 to 4, step 24 at 97 to 100, and the layout
    // bytes follow from 101.
    for (int s = 0; s < autoKeySteps; ++s)
        r.steps[s] = hexAt(codes, 1 + 4 * s, 4);
    // The layout bytes follow the codes on every model whose field 1 has room for them, as the sender
    // writes them: read only on the 890 family, a retrieve and send would lose them on a KV-380 whose
    // file holds them. The 890 family, without them, gets 0.
    if (autoKeysHaveLayoutBytes(regtype) || codes.size() > 100) {
        std::array<int32_t, autoKeySteps> layouts{};
        if (codes.size() > 100)
            for (int s = 0; s < autoKeySteps; ++s)
                layouts[s] = hexByteAt(codes, 101 + 2 * s);
        r.layouts = layouts;
    }
    return r;
}

} // namespace retrieve
