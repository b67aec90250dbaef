/*
 * Converts import texts to typed field values and stored values back to export texts.
 * convertForField chooses the conversion by the field's declared type and returns either a value
 * or a ValueProblem, which valueProblemText puts into words. Numeric types share readNumber, which
 * Yes/No fields fall back on as well, so they all accept the same notation whatever the user's
 * regional settings. Nothing here keeps state between calls.
 */
#include "datafiles/ImportValues.h"

#include "base/AnsiText.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace datafiles {

namespace {

// The largest 64-bit integer divided by 10000, the limit of an amount kept as a count of
// ten-thousandths.
constexpr double currencyLimit = 922337203685477.5807;
// Stands in for a field that declares no size. The length check and its message both use it, so
// they name the same limit.
constexpr int defaultTextSize = 255;

struct Range {
    double low;
    double high;
};

// An empty result tells convertForField that the type is not a whole-number one and is handled by
// its switch.
std::optional<Range> wholeNumberRange(platform::dao::DataType type) {
    switch (type) {
    case platform::dao::dbByte:
        return Range{0, 255};
    case platform::dao::dbInteger:
        return Range{-32768, 32767};
    case platform::dao::dbLong:
        return Range{-2147483648.0, 2147483647.0};
    default:
        return std::nullopt;
    }
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// [+-] digits [. digits] [e [+-] digits], with at least one digit before the exponent.
bool isPlainNumber(QStringView s) {
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." does not.
    // "1e3" passes; "1e", "1,000" and "0x1F" are refused, the last two because characters are left
    // over at the end.
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(s[i].unicode()))
        ++i, ++digits;
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i].unicode()))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
        qsizetype expDigits = 0;
        while (i < n && isDigit(s[i].unicode()))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == n;
}

// The words are tried first, then any number: "0" is No, while "-1" and "2" are both Yes.
std::optional<bool> readYesNo(const QString& text) {
    const QString t = text.trimmed();
    for (const char* yes : {"true", "yes", "on"})
        if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return true;
    for (const char* no : {"false", "no", "off"})
        if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return false;
    if (const auto n = readNumber(text)) return *n != 0;
    return std::nullopt;
}

FieldValue problem(ValueProblem p) {
    return {QVariant(), p};
}

} // namespace

std::optional<double> readNumber(const QString& text) {
    const QStringView s = QStringView(text).trimmed();
    // This check keeps out "inf" and "nan", which from_chars would accept, and leaves only ASCII
    // characters, so the Latin-1 copy loses nothing.
    if (s.isEmpty() || !isPlainNumber(s)) return std::nullopt;
    QByteArray latin = s.toLatin1();
    const char* first = latin.constData();
    // from_chars takes a leading minus but no plus. A text such as "+-5" has already been refused
    // above.
    if (*first == '+') ++first;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, latin.constData() + latin.size(), v);
    // A number too large for a double, such as "1e999", ends here as no number.
    if (ec != std::errc() || end != latin.constData() + latin.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

FieldValue convertForField(const QString& text, const platform::dao::FieldInfo& field) {
    // Only a text of no characters counts as empty; blanks alone in a number field are NotANumber.
    if (text.isEmpty())
        return field.type == platform::dao::dbBoolean ? FieldValue{QVariant(qlonglong(platform::dao::No))}
                                                      : FieldValue{};
    if (const auto range = wholeNumberRange(field.type)) {
        const auto n = readNumber(text);
        if (!n) return problem(ValueProblem::NotANumber);
        // Rounding comes before the range check: for a byte field 255.4 is stored as 255, while
        // 255.5 becomes 256 and is refused. 2.5 becomes 2.
        const double whole = std::nearbyint(*n); // to the nearest, halves to even
        if (whole < range->low || whole > range->high) return problem(ValueProblem::OutOfRange);
        return {QVariant(qlonglong(whole))};
    }
    switch (field.type) {
    case platform::dao::dbCurrency: {
        const auto n = readNumber(text);
        if (!n) return problem(ValueProblem::NotANumber);
        // 1.23456 is scaled to 12345.6, rounded to 12346 and stored as 1.2346.
        const double v = std::nearbyint(*n * 10000.0) / 10000.0;
        if (std::fabs(v) > currencyLimit) return problem(ValueProblem::OutOfRange);
        return {QVariant(v)};
    }
    case platform::dao::dbSingle:
    case platform::dao::dbDouble: {
        const auto n = readNumber(text);
        if (!n) return problem(ValueProblem::NotANumber);
        return {QVariant(*n)};
    }
    case platform::dao::dbBoolean: {
        const auto b = readYesNo(text);
        if (!b) return problem(ValueProblem::NotYesNo);
        return {QVariant(qlonglong(*b ? platform::dao::Yes : platform::dao::No))};
    }
    case platform::dao::dbText: {
        // Checked before the length, so a text that fails both is reported for its characters.
        if (!base::fitsAnsi(text)) return problem(ValueProblem::NotInCodePage);
        const int size = field.size > 0 ? field.size : defaultTextSize;
        if (text.size() > size) return problem(ValueProblem::TooLong);
        return {QVariant(text)};
    }
    // Types without a case of their own are stored as text, with no limit on the length.
    default:
        if (!base::fitsAnsi(text)) return problem(ValueProblem::NotInCodePage);
        return {QVariant(text)};
    }
}

QString valueProblemText(ValueProblem p, const platform::dao::FieldInfo& field) {
    switch (p) {
    case ValueProblem::NotANumber:
        return QStringLiteral("not a number");
    case ValueProblem::OutOfRange:
        return QStringLiteral("outside the range of the field");
    case ValueProblem::TooLong:
        return QStringLiteral("longer than %1 characters").arg(field.size > 0 ? field.size : defaultTextSize);
    case ValueProblem::NotYesNo:
        return QStringLiteral("not True or False");
    case ValueProblem::NotInCodePage:
        return QStringLiteral("holds a character outside Windows-1252");
    case ValueProblem::None:
        break;
    }
    return {};
}

QString exportText(const QVariant& stored, platform::dao::DataType type) {
    if (!stored.isValid() || stored.isNull()) return {};
    // Decided by the declared type, since convertForField stores Yes and No as integers that would
    // otherwise be written as digits.
    if (type == platform::dao::dbBoolean)
        return platform::dao::isYes(stored) ? QStringLiteral("True") : QStringLiteral("False");
    switch (stored.typeId()) {
    case QMetaType::Double: {
        double v = stored.toDouble();
        if (type == platform::dao::dbCurrency) v = std::nearbyint(v * 10000.0) / 10000.0;
        if (v == 0) return QStringLiteral("0");
        // Below 2 to the power of 53 a whole double is exact and fits a qlonglong, so it can be
        // written as an integer.
        if (std::fabs(v) < 9007199254740992.0 && v == std::trunc(v)) return QString::number(qlonglong(v));
        // The 'f' format avoids an exponent, and the shortest precision gives just the digits
        // needed to read the same double back.
        return QString::number(v, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(stored.toLongLong());
    default:
        return stored.toString();
    }
}

} // namespace datafiles
