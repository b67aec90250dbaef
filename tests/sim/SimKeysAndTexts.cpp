/*
 * Builds the raw bytes and hex records that fill the simulated register's keyboard, text and
 * TCP/IP files. The encode functions arrange their values as hex digits and pass them to record(),
 * which fits key and fields to the sizes of the given SimFile; the table builders return raw bytes
 * and need no file. Only the two add functions change the register, so the caller stores an
 * encoded record itself.
 */
#include "SimKeysAndTexts.h"

#include "SimRecords.h"

namespace sim {

namespace {
int sizeOf(const SimFile& f, int field) {
    return field >= 1 && field <= f.fieldSizes.size() ? f.fieldSizes[field - 1] : 0;
}

// Key, then every field at its size; fields not given are zeros.
QByteArray record(const SimFile& f, const QByteArray& key, const QList<QByteArray>& fields) {
    // Keeps the last digits of a key that is too long and fills a short one in front: "7" with a
    // two-byte label gives "0007".
    QByteArray out = key.rightJustified(2 * f.labelSize, '0').right(2 * f.labelSize);
    for (int n = 1; n <= f.fieldSizes.size(); ++n)
        out += fields.value(n - 1).leftJustified(2 * sizeOf(f, n), '0', true);
    return out;
}

QByteArray blankPadded(const QByteArray& text, int bytes) {
    return textHex(text, bytes);
}
} // namespace

SimFile& addByteFile(SimRegister& reg, int number, const QByteArray& bytes) {
    SimFile f;
    f.number = number;
    f.labelSize = 0;
    f.fieldSizes = {1};
    f.firstAddress = 0;
    f.directoryRecords = int(bytes.size());
    for (char b : bytes)
        f.records << hexByte(uchar(b));
    reg.files.insert(number, f);
    // Refers to the register's own entry, not the local one, so changes through it reach the
    // simulated file.
    return reg.files[number];
}

SimFile& addKeyedFile(SimRegister& reg, int number, int labelSize, const QList<int>& fieldSizes,
                      int capacity) {
    SimFile f;
    f.number = number;
    f.labelSize = labelSize;
    f.fieldSizes = fieldSizes;
    f.directoryRecords = capacity;
    reg.files.insert(number, f);
    return reg.files[number];
}

bool keepsLowByteFirst(int regtype) {
    return regtype == 120 || regtype == 130;
}

QByteArray wordBytes(const QList<int>& values, bool lowByteFirst) {
    QByteArray out;
    for (int v : values) {
        const char high = char((v >> 8) & 0xFF), low = char(v & 0xFF);
        // The explicit length of 1 keeps a zero byte. 1234h gives 12 34, or 34 12 with the low
        // byte first.
        out += lowByteFirst ? QByteArray{&low, 1} + QByteArray{&high, 1}
                            : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return out;
}

QByteArray nineByteDirectKeys(const QList<QList<QByteArray>>& keys) {
    QByteArray out;
    for (const QList<QByteArray>& levels : keys)
        for (int l = 0; l < 3; ++l)
            out += QByteArray::fromHex(levels.value(l, "FFFFFF").leftJustified(6, 'F', true));
    return out;
}

// Each level is a run of keysPerLevel codes, and the longest key sets the number of levels. With 4
// keys a level and 2-byte codes, the second key's level 2 code starts at byte (4 + 1) * 2 = 10.
// Keys past keysPerLevel are left out.
QByteArray levelMajorDirectKeys(const QList<QList<QByteArray>>& keys, int keysPerLevel, int codeBytes) {
    qsizetype levels = 0;
    for (const QList<QByteArray>& k : keys)
        levels = qMax(levels, k.size());
    QByteArray out;
    for (qsizetype l = 0; l < levels; ++l)
        for (int k = 0; k < keysPerLevel; ++k) {
            const QByteArray code = keys.value(k).value(l);
            out += QByteArray::fromHex(code.isEmpty() ? QByteArray(2 * codeBytes, 'F')
                                                      : code.leftJustified(2 * codeBytes, '0', true));
        }
    return out;
}

QByteArray encodeDirectKey(int keyNumber, const QList<QByteArray>& levelCodes, const SimFile& f) {
    // Fills the key behind the number, before record() would fill it in front: key 5 with a
    // two-byte label is "0500".
    return record(f, hexByte(keyNumber).leftJustified(2 * f.labelSize, '0'), {levelCodes.join()});
}

QByteArray encodeAutoKey(int keyNumber, const QList<int>& steps, const QList<int>& layouts,
                         const SimFile& f) {
    QByteArray codes;
    for (int s = 0; s < 25; ++s)
        codes += hexWord(steps.value(s, 0xFFFF));
    // With no layouts given nothing is added here. Otherwise 25 bytes follow the steps, and
    // record() cuts them off if the field holds only 50 bytes.
    for (int s = 0; s < 25 && !layouts.isEmpty(); ++s)
        codes += hexByte(layouts.value(s));
    return record(f, bcdText(keyNumber, 2 * f.labelSize), {codes});
}

QByteArray autoKeyTableBytes(const QList<QList<int>>& keys, bool lowByteFirst) {
    QByteArray out;
    for (const QList<int>& steps : keys) {
        QList<int> all = steps;
        while (all.size() < 25)
            all << 0xFFFF;
        out += wordBytes(all.mid(0, 25), lowByteFirst);
    }
    return out;
}

namespace {
// The slotCodes at `width` digits each, zeros after the last one given, to fill `digits`.
QByteArray slotField(const QList<QByteArray>& slotCodes, int width, int digits) {
    QByteArray out;
    for (const QByteArray& s : slotCodes)
        out += s.rightJustified(width, '0');
    return out.leftJustified(digits, '0', true);
}
} // namespace

QByteArray encodeCondimentTable(int table, const QList<QByteArray>& slotCodes, int link,
                                const QByteArray& description, const SimFile& f, int codeDigits) {
    // Two digits are held back so that the link lands in the field's last byte: of a 31-byte
    // field, 60 digits are slots and 2 the link.
    const QByteArray field1 = slotField(slotCodes, codeDigits, 2 * sizeOf(f, 1) - 2) + bcdText(link, 2);
    return record(f, bcdText(table, 2 * f.labelSize),
                  {field1, {}, {}, blankPadded(description, sizeOf(f, 4))});
}

QByteArray encodePluMenu(int menu, const QList<QByteArray>& slotCodes, const QByteArray& description,
                         const SimFile& f, int codeDigits) {
    return record(
        f, bcdText(menu, 2 * f.labelSize),
        {slotField(slotCodes, codeDigits, 2 * sizeOf(f, 1)), {}, {}, blankPadded(description, sizeOf(f, 4))});
}

QByteArray encodeFuncText(int number, const QByteArray& text, const SimFile& f) {
    return record(f, hexWord(number), {blankPadded(text, sizeOf(f, 1))});
}

QByteArray encodeLogoLine(int line, const QByteArray& text, const SimFile& f) {
    return record(f, bcdText(line, 2 * f.labelSize), {blankPadded(text, sizeOf(f, 1))});
}

QByteArray textStream(const QList<QByteArray>& texts, int width) {
    QByteArray out;
    for (const QByteArray& t : texts)
        out += t.leftJustified(width, ' ', true);
    return out;
}

QByteArray encodeTcpRecord(int type, const QByteArray& data, const SimFile& f) {
    QList<QByteArray> fields;
    qsizetype at = 0;
    for (int n = 1; n <= f.fieldSizes.size(); ++n) {
        // Past the end of data mid() gives nothing, which record() turns into zeros. Fields of 4
        // and 2 bytes take digits 0 to 7 and 8 to 11.
        fields << data.mid(at, 2 * sizeOf(f, n));
        at += 2 * sizeOf(f, n);
    }
    return record(f, hexByte(type), fields);
}

QByteArray tcpText(const QByteArray& text) {
    return text.toHex().toUpper() + "00";
}

} // namespace sim
