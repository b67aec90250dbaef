/*
 * Turns text into numbers and reports failure as an empty optional. Every function here rests on
 * one parse, which tries the default locale and then the C locale; the whole-number readers round
 * its result and check the range.
 */
#include "base/NumberText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace base {

namespace {
template <typename T> std::optional<T> roundedInRange(const QString& text) {
    const auto value = textToDouble(text);
    if (!value) return std::nullopt;
    const double rounded = std::nearbyint(*value); // the default rounding mode: halves to even
    // Checked before the cast, since converting a double outside T's range is undefined. For
    // qint16, 32767.4 rounds to 32767 and passes, while 32767.5 rounds to 32768 and is refused.
    if (rounded < double(std::numeric_limits<T>::min()) || rounded > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(rounded);
}
} // namespace

std::optional<double> textToDouble(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    // Reached only when the locale rejects the text, so under a German locale "1.234" has already
    // been read as 1234.
    if (!ok) value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<qint32> textToLong(const QString& text) {
    return roundedInRange<qint32>(text);
}
std::optional<qint16> textToInteger(const QString& text) {
    return roundedInRange<qint16>(text);
}
bool textIsNumeric(const QString& text) {
    return textToDouble(text).has_value();
}

} // namespace base
