#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// Readers of the values inside a received field. A field is the hexadecimal text of its bytes; the
// record layouts count its characters from 1. Values come from a register, so every position is
// checked: a value that reaches past the field, or whose characters are not what its encoding
// allows, reads 0. That one rule covers BCD positions holding A to F (the registers fill unused
// BCD bytes with FF) and status fields shorter than the positions a layout reads.
namespace retrieve {

// cP-Q BCD: `count` characters from `from` read as a decimal number.
int64_t decimalAt(QByteArrayView field, int from, int count);
// cP digit.
inline int16_t digitAt(QByteArrayView field, int at) {
    return static_cast<int16_t>(decimalAt(field, at, 1));
}
// cP-Q byte: characters `from` and `from + 1` read as one hexadecimal byte, 0 to 255.
int16_t hexByteAt(QByteArrayView field, int from);
// cP-Q hex: `count` characters from `from` (up to 8) read as hexadecimal digits, most significant
// first; eight digits give the 32-bit value with its bits as they stand (80000000h and more negative).
int32_t hexAt(QByteArrayView field, int from, int count);
// The whole field read as a decimal number.
inline int64_t decimalOf(QByteArrayView field) {
    return decimalAt(field, 1, static_cast<int>(field.size()));
}
// Cents read as a decimal number, as currency.
inline double moneyAt(QByteArrayView field, int from, int count) {
    return static_cast<double>(decimalAt(field, from, count)) / 100.0;
}
// The last `count` characters of the field, and the `count` characters before the last `skip`.
int64_t decimalFromEnd(QByteArrayView field, int count);
int16_t hexByteBeforeEnd(QByteArrayView field, int skip);

// Bits `position` .. `position + nbits - 1` of a byte.
inline int16_t bitsOf(int16_t value, int position, int nbits) {
    return static_cast<int16_t>((value >> position) & ((1 << nbits) - 1));
}

// A text field: the characters of its hexadecimal pairs up to the first 00 pair, trailing blanks
// removed, the model's double-width marker turned into "^".
QString registerText(QByteArrayView hex, int16_t regtype);

} // namespace retrieve
