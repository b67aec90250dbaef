/*
 * Turns a position counted in hex digits into the matching byte or text of a packet, in either
 * packet form. The overloads on comms_t take the form from commsType and pass the work to those
 * with a bool. fld and nfld also need the layout that scan_fds leaves in the record; while that is
 * cleared, its zero sizes make them return an empty text.
 */
#include "link/RecordAccess.h"

#include "linkutil/RegisterNumbers.h"

namespace comms {

namespace {

// 1-based index of the character that holds the byte at hex position `offset` of a socket packet.
qsizetype socketIndex(int32_t offset, int32_t base) {
    // Two hex positions share one character, but what lies before base is counted in characters:
    // base 7 and offset 25 give 7 + 18 / 2 = 16.
    return qsizetype(base) + (qsizetype(offset) - base) / 2;
}
} // namespace

int hexPairValue(const QByteArray& text, qsizetype at) {
    return at < 0 ? -1 : base::scan_hexbyte(QByteArrayView(text).sliced(qMin(at, text.size())));
}

int32_t bufferLen(bool socketForm, const QByteArray& buf) {
    return int32_t(socketForm ? 2 * buf.size() : buf.size());
}

int32_t bufferByte(bool socketForm, const QByteArray& buf, int32_t offset, int32_t base) {
    if (socketForm) {
        const qsizetype i = socketIndex(offset, base);
        // A position outside a socket packet reads as 0, so -1 comes from the hex form alone.
        return i >= 1 && i <= buf.size() ? uint8_t(buf[i - 1]) : 0;
    }
    if (offset < 1) return -1;
    return hexPairValue(buf, qsizetype(offset) - 1);
}

QByteArray bufferChar(bool socketForm, const QByteArray& buf, int32_t offset, int32_t base) {
    if (socketForm) {
        const qsizetype i = socketIndex(offset, base);
        return i >= 1 && i <= buf.size() ? buf.mid(i - 1, 1) : QByteArray();
    }
    if (offset < 1 || qsizetype(offset) + 1 > buf.size()) return {};
    const int value = hexPairValue(buf, qsizetype(offset) - 1);
    // A zero byte gives an empty text here, as a bad pair does; the socket branch returns the zero
    // character itself.
    return value > 0 ? QByteArray(1, char(value)) : QByteArray();
}

QByteArray cutField(bool socketForm, const QByteArray& buf, int32_t base, int32_t size, int32_t fieldOffset,
                    int32_t offset, int32_t flen) {
    if (size <= 0 || flen <= 0 || offset < 0) return {};
    if (!socketForm) {
        const qsizetype start = qsizetype(fieldOffset) + base + offset; // 1-based
        if (start < 1 || start > buf.size()) return {};
        return buf.mid(start - 1, flen);
    }
    // Unlike in socketIndex, base counts hex digits here: base 9 with fieldOffset 4 gives 8 / 2 +
    // 1 + 4 / 2 = 7.
    const qsizetype first = (qsizetype(base) - 1) / 2 + 1 + fieldOffset / 2; // 1-based
    if (base < 1 || first < 1 || first > buf.size()) return {};
    const QByteArray hex = buf.mid(first - 1, size / 2).toHex().toUpper();
    return hex.mid(offset, flen);
}

namespace {
bool socketFormOf(const runstate::comms_t& ct) {
    return ct.commsType == runstate::commsMws;
}
bool inLayout(int16_t fldno) {
    return fldno >= 0 && fldno < 80;
}
} // namespace

int32_t bufferLen(const runstate::comms_t& ct, const QByteArray& buf) {
    return bufferLen(socketFormOf(ct), buf);
}

int32_t bufferByte(const runstate::comms_t& ct, const QByteArray& buf, int32_t offset, int32_t base) {
    return bufferByte(socketFormOf(ct), buf, offset, base);
}

QByteArray bufferChar(const runstate::comms_t& ct, const QByteArray& buf, int32_t offset, int32_t base) {
    return bufferChar(socketFormOf(ct), buf, offset, base);
}

// fldno counts only the fields that have a size: with a 2-byte label, an empty field 1 and a
// 3-byte field 2, number 1 means field 2, at offset 4.
QByteArray fld(const runstate::comms_t& ct, const QByteArray& buf, int16_t base, int16_t fldno,
               int16_t offset, int16_t flen) {
    if (!inLayout(fldno)) return {};
    return cutField(socketFormOf(ct), buf, base, ct.packedSizes[fldno], ct.packedOffsets[fldno], offset,
                    flen);
}

// fldno is the field's own number in the header, so an empty field keeps its number and reads as
// an empty text. An flen of 0 or less asks for as many digits as the field has.
QByteArray nfld(const runstate::comms_t& ct, const QByteArray& buf, int16_t base, int16_t fldno,
                int16_t offset, int16_t flen) {
    if (!inLayout(fldno)) return {};
    const int16_t size = ct.sizeByField[fldno];
    return cutField(socketFormOf(ct), buf, base, size, ct.fieldOffsets[fldno], offset,
                    flen <= 0 ? size : flen);
}

} // namespace comms
