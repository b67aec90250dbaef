/*
 * Converts between stored values and the text, ticks and list positions of the editors' controls.
 * The reading functions first pass a stored value through the linkutil null-safe helpers, mostly
 * by way of numberText and textValue, and then round, pad or split it. Typed text is tested by
 * readsAsNumber or digitsOnly before it is converted. No state is kept between calls.
 */
#include "editors/common/FieldRules.h"

#include "base/TlMiscNullSafe.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace editors {

namespace {

// Rounds halves away from zero and puts the sign in front of the zeros without counting it in the
// width: at width 3, -5 gives "-005" and 2.5 gives "003". Longer numbers are not cut.
QString padded(const QString& numberText, int width) {
    const double value = numberText.trimmed().toDouble();
    const qint64 whole = std::llround(value);
    const QString digits = QString::number(std::llabs(whole)).rightJustified(width, QLatin1Char('0'));
    return whole < 0 ? QStringLiteral("-") + digits : digits;
}

} // namespace

bool readsAsNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

// Compares with 0 and 9 directly, so digits of other scripts fail; wholeNumber relies on that when
// it subtracts '0'.
bool digitsOnly(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

std::optional<int> wholeNumber(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    if (!digitsOnly(t)) return std::nullopt;
    qint64 value = 0;
    for (const QChar c : t) {
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<int>::max()) {
            // Stopping one past the int maximum keeps long input from overflowing qint64. The
            // value 2147483648 is then clamped to 2147483647, or negated to exactly the int
            // minimum, -2147483648.
            value = qint64(std::numeric_limits<int>::max()) + 1;
            break;
        }
    }
    if (negative) value = -value;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString numberText(const QVariant& stored) {
    return linkutil::NullSafeNum(stored).toString();
}

QString textValue(const QVariant& stored) {
    return linkutil::NullSafeStr(stored).toString();
}

int listPosition(const QVariant& stored, int count, int defaultPosition) {
    return linkutil::NullSafeListIndex(stored, count, defaultPosition);
}

bool flagValue(const QVariant& stored) {
    return linkutil::isVbNumeric(stored) && !linkutil::isVbEmpty(stored) &&
           numberText(stored).toDouble() != 0.0;
}

// The lowest bit comes first: 5 with three boxes gives ticked, clear, ticked.
QList<bool> bitsOf(const QVariant& stored, int boxes) {
    qint64 n = std::llround(numberText(stored).toDouble());
    QList<bool> out;
    for (int k = 0; k < boxes; ++k) {
        out << ((n & 1) != 0);
        n /= 2;
    }
    return out;
}

QString paddedNumber(const QVariant& stored, int width) {
    return padded(numberText(stored), width);
}

// At width 3, "7" becomes "007" while "A7" stays as it is.
QString paddedText(const QVariant& stored, int width) {
    const QString text = textValue(stored);
    return readsAsNumber(text) ? padded(text, width) : text;
}

bool isNumericType(dao::DataType type) {
    switch (type) {
    case dao::dbBoolean:
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
        return true;
    default:
        return false;
    }
}

// Whole-number columns round with nearbyint, which by default takes halves to the even neighbour:
// 2.5 is stored as 2 and 3.5 as 4, unlike the display padding. Types not listed get the double.
QVariant storedNumber(const QString& text, dao::DataType type) {
    if (!readsAsNumber(text)) return {};
    const double value = text.trimmed().toDouble();
    switch (type) {
    case dao::dbBoolean:
        return value != 0.0 ? dao::Yes : dao::No;
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
        return qint64(std::nearbyint(value));
    default:
        return value;
    }
}

int bitsValue(const QList<bool>& boxes) {
    int sum = 0;
    for (int k = 0; k < boxes.size(); ++k)
        if (boxes[k]) sum += 1 << k;
    return sum;
}

// Shifting down and up again clears the bits the boxes stand for: a stored 37 with three boxes
// keeps 32, and ticking only the first box gives 33.
qint64 bitsValue(const QList<bool>& boxes, const QVariant& stored) {
    const qint64 above = std::llround(numberText(stored).toDouble()) >> boxes.size();
    return (above << boxes.size()) + bitsValue(boxes);
}

// With count 3 and first 1, the numbers 1 to 3 give nothing, while 0 and 4 come back. A fraction
// such as 2.5 also gives nothing.
std::optional<qint64> outsideList(const QVariant& stored, int count, int first) {
    if (!stored.isValid() || stored.isNull() || !linkutil::isVbNumeric(stored) || linkutil::isVbEmpty(stored))
        return std::nullopt;
    const double value = numberText(stored).toDouble();
    if (value != std::floor(value)) return std::nullopt;
    const auto n = qint64(value);
    if (n >= first && n < first + count) return std::nullopt;
    return n;
}

} // namespace editors
