/*
 * Turns character ranges of a received field into numbers and text. The readers that count from
 * the end work out a start position and leave the range checks to decimalAt and hexByteAt.
 */
#include "retrieve/FieldReaders.h"

#include "linkutil/TlMiscCodecs.h"

namespace retrieve {

namespace {
// Accepts capitals only; a lower-case digit gives -1, which makes the callers read 0.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

// The limit of 18 digits keeps the value within int64_t. From "0123", position 3 with count 2
// gives 23.
int64_t decimalAt(QByteArrayView field, int from, int count) {
    if (from < 1 || count < 1 || count > 18 || qsizetype(from) - 1 + count > field.size()) return 0;
    int64_t value = 0;
    for (qsizetype i = from - 1; i < qsizetype(from) - 1 + count; ++i) {
        const char c = field[i];
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

int16_t hexByteAt(QByteArrayView field, int from) {
    if (from < 1 || qsizetype(from) + 1 > field.size()) return 0;
    const int high = hexDigit(field[from - 1]);
    const int low = hexDigit(field[from]);
    return high < 0 || low < 0 ? int16_t(0) : static_cast<int16_t>(high * 16 + low);
}

int32_t hexAt(QByteArrayView field, int from, int count) {
    if (from < 1 || count < 1 || count > 8 || qsizetype(from) - 1 + count > field.size()) return 0;
    // Unsigned, so eight digits cannot overflow while adding up; FFFFFFFF becomes -1 in the cast.
    uint32_t value = 0;
    for (qsizetype i = from - 1; i < qsizetype(from) - 1 + count; ++i) {
        const int digit = hexDigit(field[i]);
        if (digit < 0) return 0;
        value = value * 16 + uint32_t(digit);
    }
    return static_cast<int32_t>(value);
}

// For 10 characters and count 2 the start is 9; a count beyond the field gives a start below 1 and
// so 0.
int64_t decimalFromEnd(QByteArrayView field, int count) {
    return decimalAt(field, static_cast<int>(field.size()) - count + 1, count);
}

// For 10 characters and skip 2 this reads characters 7 and 8.
int16_t hexByteBeforeEnd(QByteArrayView field, int skip) {
    return hexByteAt(field, static_cast<int>(field.size()) - skip - 1);
}

QString registerText(QByteArrayView hex, int16_t regtype) {
    const QString text = linkutil::hextoasc(QString::fromLatin1(hex), true);
    return linkutil::ConvertDoubleWidthCharacter(text, regtype, linkutil::fromRegister);
}

} // namespace retrieve
