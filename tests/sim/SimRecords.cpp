/*
 * Turns products, departments, EANs and links into the hex text a register of a given type keeps
 * for them, and sets up the files such records go in. The encoders for products, departments and
 * EANs pick the layout of field 1 by regtype, collect the fields in a map by number, and leave it
 * to assemble to put the key in front and fit each field to its directory size. The file passed in
 * must therefore belong to the regtype passed with it; loadPreset makes matching files for the
 * listed types.
 */
#include "SimRecords.h"

#include <QMap>

#include <algorithm>
#include <initializer_list>

namespace sim {

// Pads with zeros on the left, then keeps the last digits, so a value too wide loses its leading
// ones: 1234 in 2 digits gives 34.
QByteArray bcdText(qint64 value, int digits) {
    return QByteArray::number(value).rightJustified(digits, '0').right(digits);
}

// The cut counts characters of the text, before they become hex pairs: AB in 4 bytes gives
// 41422020.
QByteArray textHex(const QByteArray& text, int bytes) {
    QByteArray hex = text.left(bytes).toHex().toUpper();
    while (hex.size() < 2 * bytes)
        hex += "20";
    return hex;
}

// Overwrites in place and never lengthens the field. Characters that fall before its start or past
// its end are dropped, so a layout can be written into a field too short for all of it.
void putAt(QByteArray& field, int from, const QByteArray& chars) {
    for (qsizetype i = 0; i < chars.size() && from - 1 + i < field.size(); ++i)
        if (from - 1 + i >= 0) field[from - 1 + i] = chars[i];
}

namespace {

// The record: the key, then every field of the directory at its size; a field not given is zeros.
QByteArray assemble(const SimFile& f, const QByteArray& key, const QMap<int, QByteArray>& fields) {
    // A key too long keeps its right end, and a label size of 0 leaves no key at all.
    QByteArray record = key.rightJustified(2 * f.labelSize, '0').right(2 * f.labelSize);
    for (int n = 1; n <= f.fieldSizes.size(); ++n) {
        const int width = 2 * f.fieldSizes[n - 1];
        // Pads on the right and cuts what is too long, so later fields keep their places. A field
        // of size 0 adds nothing even when the map has a value for it, which lets the encoders
        // fill in fields the model doesn't have.
        record += fields.value(n).leftJustified(width, '0', true);
    }
    return record;
}

// An absent field counts as 0 bytes, for which textHex, bcdText and slices give empty text.
int sizeOf(const SimFile& f, int field) {
    return field >= 1 && field <= f.fieldSizes.size() ? f.fieldSizes[field - 1] : 0;
}

// Values repeated into a field of `each` characters per value.
QByteArray repeated(const QList<int>& values, int each) {
    QByteArray out;
    // Prices of 150 and 99 at 6 characters each give 000150000099.
    for (int v : values)
        out += bcdText(v, each);
    return out;
}

// Texts cut into equal slices of whole bytes.
QByteArray slices(const QList<QByteArray>& texts, int fieldBytes) {
    if (texts.isEmpty()) return {};
    // Three texts in a 48-byte field get 16 bytes each. Bytes left over by the division come after
    // the last slice, where assemble fills them with zeros.
    const int each = fieldBytes / int(texts.size());
    QByteArray out;
    for (const QByteArray& t : texts)
        out += textHex(t, each);
    return out;
}

// Writes values at character positions counted from 1, where one byte takes two characters. The
// text must have its full length before the first write, since putAt drops whatever lies past the
// end.
struct Writer {
    QByteArray s;
    void bcd(int from, int len, qint64 v) { putAt(s, from, bcdText(v, len)); }
    void byte(int from, int v) { putAt(s, from, hexByte(v)); }
    // The points multiplier in the last four characters, and gaming flags (when there are any: a register
    // of option 23 = 1 has none) in the two before.
    void tail(int flags, int pointsX) {
        // For a field of 37 bytes, end is 74: the flags go to c69-70 and the points to c71-74.
        const int end = int(s.size());
        if (flags != 0) byte(end - 5, flags);
        bcd(end - 3, 4, pointsX);
    }
};

bool isOneOf(int regtype, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), regtype) != types.end();
}

// Takes even type numbers and 107, so 371, 891 or 5899 never get a points tail in their PLU
// records.
bool tailModel(int regtype) {
    return regtype % 2 == 0 || regtype == 107;
}

// Lays the values over a field of zeros, so a position no case writes reads as zero. The
// department leads in every layout, and for a type without a case it is all that is written before
// the ending. The ending goes in last and counts from the field's end, so its place depends on the
// size in the directory, and where it overlaps the layout it wins.
QByteArray pluStatus(const SimPlu& p, int bytes, int regtype) {
    Writer w{QByteArray(2 * bytes, '0')};
    w.bcd(1, 2, p.dept);
    switch (regtype) {
    case 107:
    case 160:
        w.byte(3, p.program);
        break;
    case 120:
    case 130:
        w.bcd(3, 2, p.baseQty);
        w.byte(5, p.program);
        w.byte(7, p.tax);
        w.byte(9, p.commission);
        w.byte(13, p.mixMatch);
        break;
    case 240:
    case 244:
    case 254:
    case 260:
    case 270:
        w.bcd(3, 2, p.baseQty);
        w.byte(5, p.program);
        w.byte(7, p.tax);
        break;
    case 350:
        w.bcd(3, 2, p.baseQty);
        w.bcd(5, 1, p.kp1);
        w.bcd(6, 1, p.kp2);
        w.byte(7, p.program);
        w.byte(9, p.tax);
        break;
    case 370:
    case 371:
    case 390:
    case 391:
        w.bcd(3, 2, p.baseQty);
        w.bcd(5, 1, p.kp1);
        w.bcd(6, 1, p.kp2);
        w.byte(7, p.ps2);
        w.byte(9, p.program);
        w.byte(11, p.tax);
        w.bcd(13, 2, p.commission);
        w.byte(15, p.tare);
        w.bcd(17, 2, p.group);
        w.bcd(19, 2, p.pintQty);
        break;
    case 360:
    case 380:
    case 870:
    case 871:
    case 872:
    case 890:
    case 891:
    case 5800:
    case 5801:
    case 5899: {
        // Types from 890 up have seven recipes where the others have three, which moves all that
        // follows. Recipes take four characters each from c23: seven end at c50 and three at c34,
        // so the hourly values start at c51 or c35. Those take six characters, which puts the
        // group at c57 or c41.
        const bool g = regtype >= 890;
        w.byte(3, p.program);
        w.byte(5, p.tax);
        w.bcd(7, 2, p.commission);
        w.byte(9, p.tare);
        w.bcd(11, 2, p.condimentProgram);
        w.bcd(13, 2, p.condimentTable);
        w.bcd(15, 2, p.linkValue);
        w.bcd(17, 2, p.linkSetTable);
        // Both layouts use the same two characters, but for different values, so a mixMatch given
        // for an 890 is not written.
        w.bcd(19, 2, g ? p.promotionTable : p.mixMatch);
        w.bcd(21, 2, p.baseQty);
        for (int i = 0; i < (g ? 7 : 3); ++i)
            w.bcd(23 + 4 * i, 4, p.recipes[i]);
        const int hourlyAt = g ? 51 : 35;
        for (int i = 0; i < 3; ++i)
            w.bcd(hourlyAt + 2 * i, 2, p.hourly[i]);
        const int at = g ? 57 : 41; // group, printers, second print station, pint quantity
        w.bcd(at, 2, p.group);
        w.bcd(at + 2, 1, p.kp1);
        w.bcd(at + 3, 1, p.kp2);
        w.byte(at + 4, p.ps2);
        w.bcd(at + 6, 2, p.pintQty);
        if (g) {
            w.byte(65, p.keyAttribute);
            w.byte(67, p.happyHour);
        }
        break;
    }
    default:
        break;
    }
    // The smart-card variants end field 1 with their promotion group (c21-22 of an 11-byte field on the
    // 371, c49-50 of 25 bytes on the 871, c67-68 of 34 bytes on the 891 and 5801).
    if (isOneOf(regtype, {371, 391, 871, 891, 5801}))
        w.bcd(int(w.s.size()) - 1, 2, p.promoGroup);
    else if (tailModel(regtype) && (p.pointsX || p.gamingFlags))
        w.tail(p.gamingFlags, p.pointsX);
    return w.s;
}

// Works as pluStatus does: the layout by type first, then an ending placed from the field's end.
// There is no common first value here, so a type without a case starts from zeros alone.
QByteArray deptStatus(const SimDept& d, int bytes, int regtype) {
    Writer w{QByteArray(2 * bytes, '0')};
    switch (regtype) {
    case 107:
    case 160:
        w.byte(1, d.tax);
        w.byte(5, d.program);
        w.bcd(7, 2, d.halo);
        // Bit 1 marks group 10 and bit 0 holds sics, so group 10 with sics 1 gives 03. No other
        // group number is kept in this layout.
        w.byte(9, (d.group == 10 ? 2 : 0) | (d.sics & 1));
        break;
    case 120:
    case 130:
    case 240:
    case 244:
    case 254:
    case 260:
    case 270:
        w.bcd(1, 2, d.group);
        w.bcd(3, 2, d.halo);
        w.byte(5, d.program);
        w.byte(7, d.tax);
        w.bcd(9, 2, d.commission);
        break;
    case 350: // the printers after the halo, as in its PLU records
        w.bcd(1, 2, d.group);
        w.bcd(3, 2, d.halo);
        w.bcd(5, 1, d.kp1);
        w.bcd(6, 1, d.kp2);
        w.byte(7, d.program);
        w.byte(9, d.tax);
        break;
    case 370:
    case 371:
    case 390:
    case 391:
        w.bcd(1, 2, d.group);
        w.bcd(3, 2, d.halo);
        w.bcd(5, 1, d.kp1);
        w.bcd(6, 1, d.kp2);
        w.byte(7, d.ps2);
        w.byte(9, d.program);
        w.byte(11, d.tax);
        w.bcd(13, 2, d.commission);
        w.byte(15, d.tare);
        break;
    case 360:
    case 380:
    case 870:
    case 871:
    case 872:
    case 890:
    case 891:
    case 5800:
    case 5801:
    case 5899:
        w.byte(1, d.program);
        w.byte(3, d.tare);
        w.byte(5, d.tax);
        w.bcd(7, 2, d.halo);
        w.bcd(9, 2, d.commission);
        w.bcd(11, 2, d.group);
        w.bcd(13, 1, d.kp1);
        w.bcd(14, 1, d.kp2);
        w.byte(15, d.ps2);
        if (regtype >= 890) w.byte(17, d.keyAttribute);
        break;
    default:
        break;
    }
    // This choice differs from the one in pluStatus: 5899 ends with a promotion group here, and an
    // unlisted type may take a tail whether its number is odd or even.
    switch (regtype) {
    case 361:
    case 371:
    case 381:
    case 391:
    case 871:
    case 891:
    case 5801:
    case 5899:
        w.bcd(int(w.s.size()) - 1, 2, d.promoGroup);
        break;
    default:
        // With both values zero the last characters stay as the layout left them. With either one
        // set, the tail is written over them, including the zeros of a points value not given.
        if (d.pointsX || d.gamingFlags) w.tail(d.gamingFlags, d.pointsX);
    }
    return w.s;
}

// One layout serves all types. On the 244 and 254 the printers, tare and mix-match stay zero;
// their preset field of 7 bytes ends at c14, right after the commission.
QByteArray eanStatus(const SimEan& e, int bytes, int regtype) {
    Writer w{QByteArray(2 * bytes, '0')};
    w.bcd(1, 2, e.dept);
    w.bcd(3, 2, e.baseQty);
    w.byte(9, e.program);
    w.byte(11, e.tax);
    w.bcd(13, 2, e.commission);
    if (regtype != 244 && regtype != 254) {
        w.bcd(5, 1, e.kp1);
        w.bcd(6, 1, e.kp2);
        w.byte(7, e.ps2);
        w.byte(15, e.tare);
        w.bcd(17, 2, e.mixMatch);
        // In the preset's 10-byte field this is c19-20, just behind the mix-match.
        if (regtype == 371 || regtype == 391) w.bcd(int(w.s.size()) - 1, 2, e.promoGroup);
    }
    return w.s;
}

} // namespace

QByteArray encodePlu(const SimPlu& p, const SimFile& f, int regtype) {
    // A given key wins over the code. Otherwise the code is padded to the whole label, 14 digits
    // for a label of 7 bytes.
    const QByteArray key = p.key.isEmpty() ? bcdText(p.code, 2 * f.labelSize) : p.key;
    QMap<int, QByteArray> fields;
    // A given status skips the layout, but assemble still pads or cuts it to the field's size.
    fields[1] = p.status.isEmpty() ? pluStatus(p, sizeOf(f, 1), regtype) : p.status;
    // Six characters are three bytes, so a 9-byte field holds three prices. A fourth would be cut
    // off, and missing ones read as zero.
    fields[3] = repeated(p.prices, 6);
    fields[4] = slices(p.descriptions, sizeOf(f, 4));
    fields[7] = repeated(p.pintPrices, 6);
    fields[20] = slices(p.displayDescriptions, sizeOf(f, 20));
    fields[47] = repeated(p.points, 4);
    return assemble(f, key, fields);
}

QByteArray encodeDept(const SimDept& d, const SimFile& f, int regtype) {
    QMap<int, QByteArray> fields;
    fields[1] = d.status.isEmpty() ? deptStatus(d, sizeOf(f, 1), regtype) : d.status;
    // The price takes the full width of the field, so it stands at the right end with zeros before
    // it.
    fields[3] = bcdText(d.priceCents, 2 * sizeOf(f, 3));
    fields[4] = textHex(d.description, sizeOf(f, 4));
    fields[20] = textHex(d.displayDescription, sizeOf(f, 20));
    return assemble(f, bcdText(d.number, 2 * f.labelSize), fields);
}

QByteArray encodeEan(const SimEan& e, const SimFile& f, int regtype) {
    QMap<int, QByteArray> fields;
    fields[1] = eanStatus(e, sizeOf(f, 1), regtype);
    fields[3] = repeated(e.prices, 6);
    fields[4] = textHex(e.description, sizeOf(f, 4));
    // The points go by position, not by a fixed number: the last field is 10 in the presets of
    // these two types, and its 4 bytes hold two values.
    if (regtype == 371 || regtype == 391) fields[int(f.fieldSizes.size())] = repeated(e.points, 4);
    // With a 7-byte label the digits are padded to 13 and the format digit makes 14. More than 13
    // digits would push the format digit out when assemble cuts the key on the left.
    return assemble(f, e.formatDigit + e.digits.rightJustified(2 * f.labelSize - 1, '0'), fields);
}

QByteArray encodeLink(const QByteArray& eanKeyDigits, qint64 pluCode, const SimFile& f) {
    // The code fills the whole field from the right: 42 in 7 bytes is twelve zeros and then 42.
    return assemble(f, eanKeyDigits, {{1, bcdText(pluCode, 2 * sizeOf(f, 1))}});
}

// The kind is the record's key, and the text fills field 1. Unlike textHex this pads with 00, so a
// text shorter than the field is ended by a 00 byte, while one that fills it has no end mark.
QByteArray encodeRomVersion(int kind, const QByteArray& text, const SimFile& f) {
    const int bytes = sizeOf(f, 1);
    QByteArray hex = text.left(bytes).toHex().toUpper();
    hex = hex.leftJustified(2 * bytes, '0');
    return hexByte(kind).rightJustified(2 * f.labelSize, '0') + hex;
}

namespace {

// A file whose directory lists `count` fields; `sizes` gives the ones with a size.
SimFile& file(SimRegister& reg, int number, int label, const QMap<int, int>& sizes, int fieldCount,
              int capacity) {
    SimFile f;
    f.number = number;
    f.labelSize = label;
    // Each number up to fieldCount gets an entry, 0 where no size is given, so that a field's
    // place in the list stays its number minus one. A size beyond fieldCount is ignored.
    for (int n = 1; n <= fieldCount; ++n)
        f.fieldSizes << sizes.value(n);
    // The header reports this capacity, even while the file holds no records.
    f.directoryRecords = capacity;
    // A file already under this number is replaced. The reference returned is to the entry in the
    // register, so records added through it are kept.
    reg.files.insert(number, f);
    return reg.files[number];
}

void firmware(SimRegister& reg) {
    SimFile& f = file(reg, romFile, 1, {{1, 30}}, 1, 6);
    const QList<QByteArray> texts{"Tavik Dev Ltd", "MC-B370", "T4.10", "V1.02", "GAMING,EJ", "2024-11-05"};
    for (int kind = 1; kind <= 6; ++kind)
        f.records << encodeRomVersion(kind, texts[kind - 1], f);
}

// A one-byte capacity file addressed from 0.
void capacity(SimRegister& reg, int number, const QList<int>& bytes) {
    // With no label and one field of one byte, each record is just the two hex characters of its
    // value.
    SimFile& f = file(reg, number, 0, {{1, 1}}, 1, int(bytes.size()));
    f.firstAddress = 0;
    for (int b : bytes)
        f.records << hexByte(b);
}

} // namespace

// Clears the files first, so call it before adding records or files of one's own, and after
// regtype is set. RAM areas are left alone.
void loadPreset(SimRegister& reg) {
    reg.files.clear();
    const int t = reg.regtype;
    switch (t) {
    case 107:
        capacity(reg, capacityFile, {0x15});
        capacity(reg, memoryTypeFile, {0x02});
        file(reg, deptFile, 1, {{1, 5}, {3, 3}, {4, 12}, {8, 9}, {9, 9}}, 15, 15);
        file(reg, pluFileNo, 2, {{1, 2}, {3, 3}, {4, 12}, {8, 9}}, 15, 1200);
        return;
    case 120:
    case 130:
        capacity(reg, capacityFile, {0x12, 0x05, 0x00, 0x10, 0x00, 0x20, 0x08});
        file(reg, deptFile, 1, {{1, 6}, {3, 3}, {4, 16}, {8, 9}, {9, 9}}, 15, 12);
        file(reg, pluFileNo, 3, {{1, 7}, {3, 6}, {4, 16}, {6, 4}, {8, 18}, {9, 18}}, 15, 500);
        return;
    case 160:
        capacity(reg, presetFile160, {0, 0, 0, 0, 0x80, 0, 0, 0});
        file(reg, deptFile, 1, {{1, 5}, {3, 3}, {4, 16}, {8, 9}, {9, 9}}, 15, 30);
        file(reg, pluFileNo, 2, {{1, 2}, {3, 3}, {4, 16}, {8, 9}}, 15, 500);
        return;
    case 244:
    case 254:
        file(reg, deptFile, 1, {{1, 5}, {3, 3}, {4, 12}, {8, 9}}, 10, 99);
        file(reg, pluFileNo, 7, {{1, 4}, {3, 6}, {4, 12}, {8, 9}}, 10, 2000);
        file(reg, eanFileNo, 7, {{1, 7}, {3, 9}, {4, 12}, {8, 9}}, 10, 1000);
        firmware(reg);
        return;
    case 370:
    case 390:
    case 371:
    case 391: {
        // The variants' status fields are one byte longer than the layout, which leaves room for
        // the promotion group: c17-18 for a department and c21-22 for a PLU.
        const bool variant = t == 371 || t == 391;
        file(reg, deptFile, 1, {{1, variant ? 9 : 8}, {3, 3}, {4, 12}, {8, 9}, {9, 9}}, 10, 99);
        if (variant)
            file(reg, pluFileNo, 7, {{1, 11}, {3, 9}, {4, 16}, {7, 3}, {8, 9}, {9, 9}, {47, 4}}, 47, 2000);
        else
            file(reg, pluFileNo, 7, {{1, 10}, {3, 9}, {4, 16}, {7, 3}, {8, 9}, {9, 9}}, 12, 2000);
        file(reg, eanFileNo, 7,
             {{1, variant ? 10 : 10}, {3, 9}, {4, 16}, {8, 9}, {9, 9}, {10, variant ? 4 : 0}}, 10, 1000);
        file(reg, linkFileB2, 7, {{1, 7}}, 1, 500);
        firmware(reg);
        return;
    }
    case 360:
    case 380:
    case 870:
    case 871:
    case 872:
        // Sizes fit the layouts above: the 27 bytes are 54 characters, of which the layout uses 48
        // and the tail the last six. The 871 has 25 bytes, with its promotion group in c49-50.
        file(reg, deptFile, 1, {{1, t == 871 ? 9 : 11}, {3, 3}, {4, 12}, {8, 9}}, 10, 99);
        file(reg, pluFileNo, 7, {{1, t == 871 ? 25 : 27}, {3, 9}, {4, 36}, {7, 3}, {8, 9}}, 12, 5000);
        file(reg, linkFile0D, 7, {{1, 7}}, 1, 500);
        file(reg, tcpFile, 1, {{1, 40}}, 1, 20);
        firmware(reg);
        return;
    case 890:
    case 891:
        file(reg, deptFile, 1, {{1, t == 891 ? 10 : 12}, {3, 3}, {4, 12}, {8, 9}}, 10, 99);
        // The field count has to reach 47 for the points field to be listed; the unused numbers
        // before it get size 0.
        if (t == 891)
            file(reg, pluFileNo, 7, {{1, 34}, {3, 12}, {4, 48}, {7, 6}, {8, 9}, {47, 8}}, 47, 5000);
        else
            file(reg, pluFileNo, 7, {{1, 37}, {3, 12}, {4, 48}, {7, 6}, {8, 9}}, 12, 5000);
        file(reg, linkFile0D, 7, {{1, 7}}, 1, 500);
        file(reg, tcpFile, 1, {{1, 40}}, 1, 20);
        firmware(reg);
        return;
    case 5800:
    case 5801:
    case 5899: {
        // Covers both 5801 and 5899, though only the 5801 also gets the points field 47.
        const bool variant = t != 5800;
        file(reg, deptFile, 1, {{1, variant ? 10 : 12}, {3, 3}, {4, 12}, {8, 9}, {20, 16}}, 20, 99);
        if (t == 5801)
            file(reg, pluFileNo, 7, {{1, 34}, {3, 9}, {4, 48}, {7, 3}, {20, 48}, {47, 6}}, 47, 5000);
        else
            file(reg, pluFileNo, 7, {{1, variant ? 34 : 37}, {3, 9}, {4, 48}, {7, 3}, {20, 48}}, 20, 5000);
        file(reg, linkFile0D, 7, {{1, 7}}, 1, 500);
        file(reg, tcpFile, 1, {{1, 40}}, 1, 20);
        firmware(reg);
        return;
    }
    // An unlisted type still gets departments and PLUs to work with, but no firmware file.
    default:
        file(reg, deptFile, 1, {{1, 8}, {3, 3}, {4, 12}}, 10, 99);
        file(reg, pluFileNo, 7, {{1, 10}, {3, 9}, {4, 16}}, 10, 2000);
        return;
    }
}

} // namespace sim
