#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>

// The stored form of register numbers, fixed-width number texts, hex texts and Base64, shared by
// the whole program. Link text is bytes: one byte per character, never converted through a locale.
namespace base {

// The stored form of a register number: six digits, zero-padded, or a dotted IPv4 address unchanged.
QString RNFormat(const QVariant& v);

// `fmt` is a picture of "0" placeholders; a value too wide keeps its rightmost characters.
QString NNFormat(const QVariant& v, const QString& fmt);

// Upper-case hex of the value (negatives in two's complement), padded with at most eight zeros
// and cut to its rightmost `ndigits` characters.
QByteArray numToHex(const QVariant& Num, int ndigits);
QByteArray numToHex(int64_t Num, int ndigits);
// The two upper-case hex digits of a byte, appended: numToHex(byte, 2) without a text of its own.
void appendHexByte(QByteArray& out, unsigned char byte);

// 0..15 for an upper-case hex digit, else -1.
constexpr int hexDigitValue(char16_t c) {
    return c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
}

// 0..255 for two upper-case hex digits at the start of `cp` (a missing one counts as "0"), else -1.
int16_t scan_hexbyte(QByteArrayView cp);
int16_t scan_hexbyte(QStringView cp);
// The pairs of `str` read as one number, most significant first; a bad pair adds -1.
int32_t ScanHexNumber(QByteArrayView str);
int32_t ScanHexNumber(QStringView str);

// Each of the first MAXSIZE bytes as two hex digits, a short text padded with "20" (or "00").
QByteArray StrToHex(const QByteArray& str, int MAXSIZE, bool padwithnulls = false);

void fixHighBits(QByteArray& s); // clears bit 7 of every byte

char encCh(int ch);
QByteArray encodeBase64(const QByteArray& s);

} // namespace base
