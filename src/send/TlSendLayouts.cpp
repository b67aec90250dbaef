/*
 * Turns table values into the fixed-width digit text that register records are made of. Number
 * fields share one path: a missing value becomes zero, a value held as a number goes through
 * heldNumber, and a text is checked digit by digit in wholeNumberDigits. The append functions do
 * the work and the functions returning an optional wrap them around an empty buffer, so both forms
 * accept and refuse the same values. The rest shapes key codes, text lines, the clock and split
 * RAM messages. No state is kept between calls.
 */
#include "send/TlSendLayouts.h"

#include "base/ModelGroups.h"
#include "base/NumberTexts.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscCodecs.h"

#include <algorithm>
#include <cmath>

namespace sending {

namespace {

// A text of blanks alone counts as missing here, so an emptied cell is sent as zero rather than
// refused.
bool isMissing(const QVariant& v) {
    return !v.isValid() || v.isNull() ||
           (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

// A value held as a number rather than as text (a missing value is neither).
bool heldAsNumber(const QVariant& v) {
    return !isMissing(v) && !isText(v);
}

// The whole number >= 0 that a value held as a number stands for; nothing when it is negative, has a
// fraction or is past 9e15. Whole numbers up to there are exact as doubles, so the integer types are
// judged without the double.
std::optional<qint64> heldNumber(const QVariant& v) {
    constexpr qint64 largest = 9'000'000'000'000'000;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        const qint64 n = v.toLongLong();
        if (n < 0 || n > largest) return std::nullopt;
        return n;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    // NaN differs from its own floor and infinity exceeds the bound, so neither reaches the cast,
    // whose result would be undefined.
    if (!ok || d < 0 || d != std::floor(d) || d > 9e15) return std::nullopt;
    return qint64(d);
}

// `n` in base 10 or 16 (upper case), right-aligned in `width` characters padded with "0", appended to
// `out`; false, `out` as it was, when it takes more than `width`.
bool appendPadded(QByteArray& out, qint64 n, int base, int width) {
    // Filled from the end, since division yields the last digit first; 24 characters hold the 19
    // digits of the largest qint64. n must not be negative, or the remainder would index before
    // the digit string.
    char text[24];
    qsizetype start = sizeof text;
    do {
        text[--start] = "0123456789ABCDEF"[n % base];
        n /= base;
    } while (n != 0);
    const qsizetype length = qsizetype(sizeof text) - start;
    if (length > width) return false;
    out.append(width - length, '0').append(text + start, length);
    return true;
}

// The decimal digits of a whole number >= 0, without leading zeros ("0" for zero).
std::optional<QString> wholeNumberDigits(const QVariant& v) {
    if (isMissing(v)) return QStringLiteral("0");
    if (isText(v)) {
        const QString s = v.toString().trimmed();
        // A sign, decimal point or exponent in a text is refused, so the text "12.0" fails
        // although the number 12.0 passes.
        for (QChar c : s)
            if (c < u'0' || c > u'9') return std::nullopt;
        qsizetype first = 0;
        while (first < s.size() && s[first] == u'0')
            ++first;
        return first == s.size() ? QStringLiteral("0") : s.mid(first);
    }
    const std::optional<qint64> n = heldNumber(v);
    if (!n) return std::nullopt;
    return QString::number(*n);
}

} // namespace

bool isHexText(QByteArrayView text, qsizetype digits) {
    // An empty text passes when no length is given; a caller that needs a code has to test for
    // that itself.
    if (digits >= 0 ? text.size() != digits : text.size() % 2 != 0) return false;
    return std::all_of(text.cbegin(), text.cend(),
                       [](char c) { return base::hexDigitValue(uchar(c)) >= 0; });
}

// 4660 (1234h) gives 18 + 52 * 256 = 13330 (3412h). The code must already lie in 0 to 65535, as
// keyCodeOf leaves it.
int32_t swapBytes(int32_t c) {
    return (c / 256) % 256 + (c % 256) * 256;
}

std::optional<int32_t> keyCodeOf(const QVariant& v, bool missingFails) {
    if (!v.isValid() || v.isNull()) return missingFails ? std::nullopt : std::optional<int32_t>(0);
    bool ok = false;
    // Unlike the number fields, a blank text is not zero here: it fails the conversion, whatever
    // missingFails says.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || d != std::floor(d) || d < -32768 || d > 65535) return std::nullopt;
    // The mask folds negatives onto their two's complement: -1 becomes 65535, -32768 becomes
    // 32768.
    return int32_t(d) & 0xFFFF;
}

QByteArray keyCodeHex(int32_t code, bool lowByteFirst) {
    return base::numToHex(int64_t(lowByteFirst ? swapBytes(code) : code), 4);
}

bool keysLowByteFirst(int regtype) {
    return base::modelHas(regtype, base::Ability::mc130Series);
}

std::optional<qint64> wholeNumber(const QVariant& v) {
    if (isMissing(v)) return 0;
    if (heldAsNumber(v)) return heldNumber(v);
    const std::optional<QString> d = wholeNumberDigits(v);
    if (!d) return std::nullopt;
    return d->toLongLong();
}

std::optional<QByteArray> moneyDigits(const QVariant& amount, int digits) {
    QByteArray out;
    if (!appendMoneyDigits(out, amount, digits)) return std::nullopt;
    return out;
}

std::optional<QByteArray> decimalDigits(const QVariant& v, int digits) {
    QByteArray out;
    if (!appendDecimalDigits(out, v, digits)) return std::nullopt;
    return out;
}

std::optional<QByteArray> binaryDigits(const QVariant& v, int digits) {
    QByteArray out;
    if (!appendBinaryDigits(out, v, digits)) return std::nullopt;
    return out;
}

bool appendMoneyDigits(QByteArray& out, const QVariant& amount, int digits) {
    if (isMissing(amount)) {
        out.append(digits, '0');
        return true;
    }
    bool ok = false;
    const double value = amount.toDouble(&ok);
    // The bound keeps the amount in hundredths within the 9e15 that heldNumber accepts.
    if (!ok || value < 0 || value > 9e13) return false;
    return appendDecimalDigits(out, QVariant(qint64(std::nearbyint(value * 100))), digits); // half to even
}

bool appendDecimalDigits(QByteArray& out, const QVariant& v, int digits) {
    if (isMissing(v)) return appendPadded(out, 0, 10, digits);
    if (heldAsNumber(v)) {
        const std::optional<qint64> n = heldNumber(v);
        return n && appendPadded(out, *n, 10, digits);
    }
    // A text keeps its digits as characters and never becomes an integer, so a code longer than a
    // qint64 can hold still goes out exactly.
    const std::optional<QString> d = wholeNumberDigits(v);
    if (!d || d->size() > digits) return false;
    out.append(d->rightJustified(digits, u'0').toLatin1());
    return true;
}

bool appendBinaryDigits(QByteArray& out, const QVariant& v, int digits) {
    if (isMissing(v)) return appendPadded(out, 0, 16, digits);
    if (heldAsNumber(v)) {
        const std::optional<qint64> n = heldNumber(v);
        // As the digits of a text: more than 15 decimal digits do not go.
        return n && *n < 1'000'000'000'000'000 && appendPadded(out, *n, 16, digits);
    }
    const std::optional<QString> d = wholeNumberDigits(v);
    // Fifteen digits always fit a qint64, so the conversion below cannot overflow. With digits =
    // 4, "105" becomes "0069".
    if (!d || d->size() > 15) return false;
    const QByteArray hex = QByteArray::number(d->toLongLong(), 16).toUpper();
    if (hex.size() > digits) return false;
    out.append(hex.rightJustified(digits, '0'));
    return true;
}

QByteArray textField(const QVariant& text, int16_t regtype, int width, const QString& pad) {
    const QString s = (!text.isValid() || text.isNull()) ? QString() : text.toString();
    // Converted first, so that width applies to the characters the register receives.
    const QString converted = linkutil::ConvertDoubleWidthCharacter(s, regtype, linkutil::toRegister);
    return linkutil::StrToHex(converted, int16_t(width), pad).toLatin1();
}

std::optional<QByteArray> menuSlotText(const QVariant& slot, int W) {
    const QString s = isMissing(slot) ? QString() : slot.toString().trimmed();
    // A slot already W wide goes out as stored. With W = 6, "123" becomes "000123" and "FC12"
    // becomes "FC0012".
    if (s.size() == W) return s.toLatin1();
    if (s.startsWith(QLatin1String("FC"))) {
        const std::optional<QByteArray> menu = decimalDigits(s.mid(2), W - 2);
        if (!menu) return std::nullopt;
        return "FC" + *menu;
    }
    return decimalDigits(s, W);
}

QString logoLine(const QVariant& text, int c, int logowidth) {
    const int W = (logowidth <= 0 || logowidth > c) ? c : logowidth;
    const QString s = (!text.isValid() || text.isNull()) ? QString() : text.toString().trimmed().left(W);
    // With c = 24, logowidth = 10 and "ABC", three blanks go in front and the line is then filled
    // to 24. The cut to W above keeps the blank count from going negative.
    const QString centred = QString((W - s.size()) / 2, u' ') + s;
    return centred.leftJustified(c, u' ', true);
}

QByteArray clockRecord(const QDateTime& when, int regtype) {
    const QDate d = when.date();
    const QTime t = when.time();
    auto two = [](int n) { return QByteArray::number(n % 100).rightJustified(2, '0'); };
    QByteArray r = two(d.year() % 100) + two(d.month()) + two(d.day());
    if (base::layoutGroupOf(regtype) != base::LayoutGroup::A) r += "00";
    return r + two(t.hour()) + two(t.minute());
}

QList<QByteArray> ramMessagePieces(const QByteArray& message, int regtype) {
    if (!base::modelHas(regtype, base::Ability::ramImageInHalves)) return {message};
    if (message.size() < 8) return {};
    // The first 8 digits are a lead byte, a two-byte address and one more byte; b counts the data
    // digits after them.
    const qsizetype b = message.size() - 8;
    const qsizetype firstBytes = b / 4; // the halves meet at a byte, whatever b is
    const int address = base::ScanHexNumber(QByteArrayView(message).sliced(2, 4));
    // Four digits of b make one byte of each half, rounded down, so an odd byte falls to the
    // second. Data of 5 bytes at 1000h splits into 2 bytes at 1000h and 3 at 1002h.
    const QByteArray lead = message.left(2);
    const QByteArray first =
        lead + base::numToHex(int64_t(address), 4) + "00" + message.mid(8, 2 * firstBytes);
    // Only the second piece carries the message's own fourth byte; the first has 00 in its place.
    const QByteArray second = lead + base::numToHex(int64_t(address + firstBytes), 4) + message.mid(6, 2) +
                              message.mid(8 + 2 * firstBytes);
    return {first, second};
}

} // namespace sending
