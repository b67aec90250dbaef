/*
 * Converts between values and the fixed-width, hex and Base64 texts that registers and the
 * database use. The decimal and hex writers take a variant through one number reader and one
 * rounding step, so both treat Null and halves alike. The hex readers for byte and UTF-16 views
 * share one template each, which keeps the two overloads in step. Nothing here keeps state between
 * calls.
 */
#include "base/NumberTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace base {
namespace {

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// VB's Format rounds halves away from zero.
qint64 roundHalfAway(double d) {
    // Moves half a unit away from zero and then cuts back towards it: 2.5 becomes floor(3.0) = 3,
    // and -2.5 becomes ceil(-3.0) = -3.
    return static_cast<qint64>(d < 0 ? std::ceil(d - 0.5) : std::floor(d + 0.5));
}

bool asNumber(const QVariant& v, double& out) {
    // Null counts as a successful 0, so callers see false only for a value that has no numeric
    // reading.
    if (isNullValue(v)) {
        out = 0;
        return true;
    }
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        bool ok = false;
        out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    bool ok = false;
    out = v.toDouble(&ok);
    return ok;
}

int hexValue(QChar c) {
    return hexDigitValue(c.unicode());
}

template <typename View> int16_t scanPair(View cp) {
    // The bounds check lets a view of any length in, even an empty one: "A" alone is read as "A0",
    // which is 160.
    const auto at = [&](qsizetype i) { return i < cp.size() ? QChar(cp[i]) : QChar(u'0'); };
    const int hi = hexValue(at(0));
    const int lo = hexValue(at(1));
    if (hi < 0 || lo < 0) return -1;
    return static_cast<int16_t>(hi * 16 + lo);
}

template <typename View> int32_t scanNumber(View str) {
    qint64 value = 0;
    // Only whole pairs are read, so an odd last character is ignored. "0102" gives 1 * 256 + 2 =
    // 258, and "12G0" gives 18 * 256 - 1 = 4607.
    for (qsizetype i = 0; i + 1 < str.size(); i += 2)
        value = value * 256 + scanPair(str.sliced(i, 2));
    // Eight digits of 80000000h and above wrap to the negative 32-bit value.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

} // namespace

void appendHexByte(QByteArray& out, unsigned char byte) {
    out.append("0123456789ABCDEF"[byte / 16]).append("0123456789ABCDEF"[byte % 16]);
}

QString NNFormat(const QVariant& v, const QString& fmt) {
    double d = 0;
    QString text;
    if (asNumber(v, d)) {
        const qint64 n = roundHalfAway(d);
        text = QString::number(std::llabs(n)).rightJustified(fmt.size(), u'0');
        if (n < 0) text.prepend(u'-');
    } else {
        text = v.toString();
    }
    // Padding has already made short numbers wide enough, so this only cuts: under "000", 7 stays
    // "007" and 1234 becomes "234". Text that is no number is cut the same way but not padded.
    if (text.size() > fmt.size()) text = text.right(fmt.size());
    return text;
}

QString RNFormat(const QVariant& v) {
    if (isNullValue(v)) return NNFormat(0, QStringLiteral("000000"));
    const QString text = v.toString();
    // The dot test comes before any number parsing, because an address must not be rounded or
    // padded.
    if (text.contains(u'.')) return text;
    return NNFormat(v, QStringLiteral("000000"));
}

QByteArray numToHex(int64_t Num, int ndigits) {
    uint64_t bits;
    // The width of the two's complement depends on the value: -1 becomes FFFF, while -40000 does
    // not fit 16 bits and becomes FFFF63C0. With eight digits, -1 therefore gives "0000FFFF".
    if (Num < 0 && Num >= std::numeric_limits<int16_t>::min())
        bits = static_cast<uint16_t>(Num);
    else if (Num < 0)
        bits = static_cast<uint32_t>(Num);
    else
        bits = static_cast<uint64_t>(Num);
    if (ndigits <= 0) return {};
    // "00000000" and the digits, of which the rightmost ndigits characters: written from the right.
    char text[8 + 16];
    qsizetype start = sizeof text;
    do {
        text[--start] = "0123456789ABCDEF"[bits % 16];
        bits /= 16;
    } while (bits != 0);
    for (int i = 0; i < 8; ++i)
        text[--start] = '0';
    // A request wider than the text gets the whole text: 255 with 20 digits returns the ten
    // characters "00000000FF".
    const qsizetype kept = std::min<qsizetype>(ndigits, qsizetype(sizeof text) - start);
    return QByteArray(text + sizeof text - kept, kept);
}

QByteArray numToHex(const QVariant& Num, int ndigits) {
    double d = 0;
    // A failed parse may have left something else in d, so unreadable input is written as 0.
    if (!asNumber(Num, d)) d = 0;
    return numToHex(roundHalfAway(d), ndigits);
}

int16_t scan_hexbyte(QByteArrayView cp) {
    return scanPair(cp);
}
int16_t scan_hexbyte(QStringView cp) {
    return scanPair(cp);
}
int32_t ScanHexNumber(QByteArrayView str) {
    return scanNumber(str);
}
int32_t ScanHexNumber(QStringView str) {
    return scanNumber(str);
}

QByteArray StrToHex(const QByteArray& str, int MAXSIZE, bool padwithnulls) {
    if (MAXSIZE <= 0) return {};
    const QByteArray pad = padwithnulls ? QByteArray("00") : QByteArray("20");
    // Longer input is cut and shorter input padded, so the result always has 2 * MAXSIZE
    // characters: "AB" with MAXSIZE 4 gives "41422020".
    const qsizetype n = std::min<qsizetype>(str.size(), MAXSIZE);
    QByteArray out;
    out.reserve(2 * MAXSIZE);
    for (qsizetype i = 0; i < n; ++i)
        appendHexByte(out, static_cast<uint8_t>(str[i]));
    for (qsizetype i = n; i < MAXSIZE; ++i)
        out += pad;
    return out;
}

void fixHighBits(QByteArray& s) {
    for (char& c : s)
        c = static_cast<char>(static_cast<uint8_t>(c) & 0x7F);
}

char encCh(int ch) {
    if (ch >= 0 && ch <= 25) return static_cast<char>('A' + ch);
    if (ch >= 26 && ch <= 51) return static_cast<char>('a' + ch - 26);
    if (ch >= 52 && ch <= 61) return static_cast<char>('0' + ch - 52);
    if (ch == 62) return '+';
    return '/';
}

QByteArray encodeBase64(const QByteArray& s) {
    QByteArray out;
    out.reserve((s.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < s.size(); i += 3) {
        const qsizetype left = s.size() - i;
        const uint32_t b0 = static_cast<uint8_t>(s[i]);
        // Missing bytes of the last group count as zero bits, and "=" replaces the characters that
        // would hold nothing else: "Ma" gives "TWE=".
        const uint32_t b1 = left > 1 ? static_cast<uint8_t>(s[i + 1]) : 0;
        const uint32_t b2 = left > 2 ? static_cast<uint8_t>(s[i + 2]) : 0;
        const uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
        out += encCh((triple >> 18) & 63);
        out += encCh((triple >> 12) & 63);
        out += left > 1 ? encCh((triple >> 6) & 63) : '=';
        out += left > 2 ? encCh(triple & 63) : '=';
    }
    return out;
}

} // namespace base
