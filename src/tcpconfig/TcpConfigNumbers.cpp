/*
 * Turns typed decimal text into scaled whole numbers and back. An entry passes through
 * readDecimal, which splits it into sign and digit strings, then outsideRange, which compares it
 * exactly, then scaledValue, which rounds; rangedEntry runs the three in that order and the rate,
 * level and transaction ID readers just supply limits, decimals and rounding. In the other
 * direction fixedText and groupedText build the text from integer arithmetic. The functions share
 * no state.
 */
#include "tcpconfig/TcpConfigNumbers.h"

#include <QStringList>

namespace tcpconfig {

namespace {

// Twelve whole digits plus the six decimals of a rate make 18 digits, which fit in an int64_t
// (about 9.2e18), so the conversion in truncated cannot overflow.
constexpr int kMaxWholeDigits = 12;

// An empty string passes, which lets readDecimal take ".5" and "5."; callers that need a digit
// must check for that themselves. Digits of other scripts fail.
bool allDigits(const QString& s) {
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool anyNonZero(const QString& s) {
    for (const QChar c : s)
        if (c != QLatin1Char('0')) return true;
    return false;
}

// Digits grouped in threes by the separator ("1,234,567"), or not grouped at all.
std::optional<QString> wholeDigits(const QString& text, const QString& groupSeparator) {
    // An empty separator must be caught before split, which would otherwise cut the text between
    // all its characters.
    if (groupSeparator.isEmpty() || !text.contains(groupSeparator))
        return allDigits(text) ? std::optional<QString>(text) : std::nullopt;
    const QStringList groups = text.split(groupSeparator);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype n = groups[i].size();
        // The first group may have one to three digits and later ones need exactly three: "1,234"
        // passes, while "12,34" and ",234" fail.
        if (!allDigits(groups[i]) || (i == 0 ? (n < 1 || n > 3) : n != 3)) return std::nullopt;
    }
    return groups.join(QString());
}

int64_t power10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The magnitude at `decimals` decimals with the digits beyond cut off, and those digits.
struct Truncated {
    int64_t value = 0;
    QString rest;
};

// At two decimals "0.295" gives value 29 and rest "5"; "1.5" is padded to 150 with an empty rest.
// Leading zeros go before the length check, so they do not count towards the twelve digits.
std::optional<Truncated> truncated(const DecimalText& d, int decimals) {
    QString whole = d.whole;
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.size() > kMaxWholeDigits) return std::nullopt;
    const QString kept = d.fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    Truncated t;
    t.value = (whole + kept).toLongLong(); // empty: 0
    t.rest = d.fraction.mid(decimals);
    return t;
}

QString groupedDigits(const QString& digits, const QString& separator) {
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three: in "1234567"
        // before the 2 (six left) and before the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

} // namespace

std::optional<DecimalText> readDecimal(const QString& text, const QLocale& locale) {
    QString s = text.trimmed();
    DecimalText d;
    // The locale's own sign is tried first and removed at its full length, as it may differ from
    // the ASCII one. A second sign, or a blank after the first, then fails the digit check.
    if (s.startsWith(locale.negativeSign()) || s.startsWith(QLatin1Char('-'))) {
        d.negative = true;
        s.remove(0, s.startsWith(locale.negativeSign()) ? locale.negativeSign().size() : 1);
    } else if (s.startsWith(locale.positiveSign()) || s.startsWith(QLatin1Char('+'))) {
        s.remove(0, s.startsWith(locale.positiveSign()) ? locale.positiveSign().size() : 1);
    }
    const QStringList parts = s.split(locale.decimalPoint());
    if (parts.size() > 2) return std::nullopt;
    const auto whole = wholeDigits(parts[0], locale.groupSeparator());
    if (!whole) return std::nullopt;
    d.whole = *whole;
    if (parts.size() == 2) {
        if (!allDigits(parts[1])) return std::nullopt;
        d.fraction = parts[1];
    }
    // A blank text, a lone sign or a lone decimal separator gets this far without any digit.
    if (d.whole.isEmpty() && d.fraction.isEmpty()) return std::nullopt;
    return d;
}

std::optional<int64_t> scaledValue(const DecimalText& d, int decimals, Rounding rounding) {
    const auto t = truncated(d, decimals);
    if (!t) return std::nullopt;
    int64_t n = t->value;
    if (!t->rest.isEmpty()) {
        const int first = t->rest[0].digitValue();
        const bool beyondHalf = anyNonZero(t->rest.mid(1));
        // Rounding works on the magnitude, with the sign put back afterwards. At two decimals
        // HalfEven keeps 0.125 at 12 but takes 0.135 to 14, and 0.1251 to 13 because digits follow
        // the 5; HalfAwayFromZero takes 0.125 to 13.
        const bool up =
            first > 5 || (first == 5 && (rounding == Rounding::HalfAwayFromZero || beyondHalf || n % 2 == 1));
        if (up) ++n;
    }
    return d.negative ? -n : n;
}

bool outsideRange(const DecimalText& d, int64_t high, int decimals) {
    if (d.negative && (anyNonZero(d.whole) || anyNonZero(d.fraction))) return true;
    const auto t = truncated(d, decimals);
    if (!t) return true;
    // With high 999999 at two decimals, 9999.99 passes and 9999.991 does not, although it would
    // round down to the limit. Since an accepted value equal to high has nothing left to round,
    // rounding up can reach high but not pass it.
    return t->value > high || (t->value == high && anyNonZero(t->rest));
}

std::optional<int64_t> rangedEntry(const QString& text, int64_t high, int decimals, Rounding rounding,
                                   const QLocale& locale) {
    const auto d = readDecimal(text, locale);
    if (!d || outsideRange(*d, high, decimals)) return std::nullopt;
    const auto n = scaledValue(*d, decimals, rounding);
    if (!n) return std::nullopt;
    return *n < 0 ? 0 : *n; // "-0" reads as 0
}

QString fixedText(int64_t n, int decimals, int intDigits, const QLocale& locale) {
    const int64_t divisor = power10(decimals);
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has no
    // signed counterpart.
    const uint64_t magnitude = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    // For n = 5 at two decimals the whole part is "0" and the remainder is padded to "05", giving
    // "0.05". Padding does not shorten a number wider than intDigits.
    QString out = QString::number(magnitude / uint64_t(divisor)).rightJustified(intDigits, QLatin1Char('0'));
    if (decimals > 0)
        out += locale.decimalPoint() +
               QString::number(magnitude % uint64_t(divisor)).rightJustified(decimals, QLatin1Char('0'));
    return n < 0 ? locale.negativeSign() + out : out;
}

std::optional<int64_t> rateEntry(const QString& text, const QLocale& locale) {
    return rangedEntry(text, rateHigh, rateDecimals, Rounding::HalfAwayFromZero, locale);
}

QString rateEntryText(int64_t millionths, const QLocale& locale) {
    return fixedText(millionths, rateDecimals, 3, locale);
}

QString rateShownText(int64_t millionths, const QLocale& locale) {
    return fixedText(millionths, rateDecimals, 1, locale);
}

int pointsDivisorOf(int pointsDecimals) {
    static constexpr int divisors[] = {1, 10, 100};
    return pointsDecimals >= 0 && pointsDecimals <= 2 ? divisors[pointsDecimals] : 1;
}

QString dispNum(int64_t stored, int pointsDecimals, const QLocale& locale) {
    // A divisor of 1 stands for zero decimals and for any setting outside 0 to 2, so 150 shows as
    // "1.50" at 2 but as "150" at 0 or 5.
    const int decimals = pointsDivisorOf(pointsDecimals) == 1 ? 0 : pointsDecimals;
    return fixedText(stored, decimals, 1, locale);
}

std::optional<int64_t> levelEntry(const QString& text, int pointsDecimals, const QLocale& locale) {
    const int decimals = pointsDivisorOf(pointsDecimals) == 1 ? 0 : pointsDecimals;
    // The limit counts smallest units, so the largest entry is 999999 at no decimals and 9999.99
    // at two.
    return rangedEntry(text, levelHigh, decimals, Rounding::HalfEven, locale);
}

std::optional<int64_t> transIdEntry(const QString& text, const QLocale& locale) {
    return rangedEntry(text, transIdHigh, 0, Rounding::HalfAwayFromZero, locale);
}

QString groupedText(int64_t n, const QLocale& locale) {
    const uint64_t magnitude = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    const QString out = groupedDigits(QString::number(magnitude), locale.groupSeparator());
    return n < 0 ? locale.negativeSign() + out : out;
}

std::optional<int64_t> wholeEntry(const QString& text, int64_t high) {
    const QString s = text.trimmed();
    if (s.isEmpty()) return 0;
    // Signs and separators are refused here, and leading zeros do count towards the length, unlike
    // in readDecimal's path: "0080" reads as 80, but thirteen zeros are refused.
    if (!allDigits(s) || s.size() > kMaxWholeDigits) return std::nullopt;
    const int64_t n = s.toLongLong();
    return n <= high ? std::optional<int64_t>(n) : std::nullopt;
}

} // namespace tcpconfig
