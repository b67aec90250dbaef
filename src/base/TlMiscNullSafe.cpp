/*
 * Reads variants under Visual Basic's rules, where Null, Empty, flags and numeric texts each have
 * their own meaning. The number and list-position readers first ask the shared numeric test and
 * fall back to 0 or the caller's default when it fails. The flag reader works through the same
 * kinds itself, because it also accepts the words true and false.
 */
#include "base/TlMiscNullSafe.h"

#include "base/FailSafe.h"

#include <QRegularExpression>

#include <cmath>

namespace base {

namespace {

bool isNumberType(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isNumericText(const QString& text) {
    // Compiled once and kept for later calls. It takes "12.", ".5" and "-1e3" but refuses "1,000",
    // an empty text and a lone sign.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

} // namespace

bool isVbNumeric(const QVariant& v) {
    if (isVbEmpty(v)) return true;
    if (isVbNull(v)) return false;
    if (isNumberType(v)) return true;
    return isText(v) && isNumericText(v.toString());
}

QVariant NullSafeStr(const QVariant& v) {
    FS_FUNC("NullSafeStr");
    return isVbNull(v) ? QVariant(QStringLiteral("")) : v;
}

QVariant NullSafeNum(const QVariant& v) {
    FS_FUNC("NullSafeNum");
    // The result's type varies: a 16-bit 0 for Null and unreadable values, otherwise a text.
    // Callers convert it themselves.
    if (!isVbNumeric(v)) return QVariant(int16_t(0));
    if (isVbEmpty(v)) return QVariant(QStringLiteral(""));
    // Handled before the general case, whose toString would give "true" or "false" instead of a
    // number.
    if (v.typeId() == QMetaType::Bool)
        return QVariant(QString::number(v.toBool() ? -1 : 0)); // a flag read as a number
    return QVariant(v.toString().trimmed());
}

bool NullSafeBoolean(const QVariant& v, bool nullValue) {
    FS_FUNC("NullSafeBoolean");
    if (isVbEmpty(v)) return false;
    if (isVbNull(v)) return nullValue;
    if (isNumberType(v)) return v.toDouble() != 0.0;
    if (isText(v)) {
        const QString text = v.toString().trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0) return true;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0) return false;
        if (isNumericText(text)) return text.toDouble() != 0.0;
    }
    // Text that is neither a flag word nor a number gets the same answer as Null.
    return nullValue;
}

int32_t NullSafeListIndex(const QVariant& i, int32_t list_count, int32_t default_li) {
    FS_FUNC("NullSafeListIndex");
    if (!isVbNumeric(i)) return default_li;
    double value = 0.0;
    // True counts as -1, which is no list position, so it ends in default_li; False selects
    // position 0.
    if (i.typeId() == QMetaType::Bool)
        value = i.toBool() ? -1.0 : 0.0;
    else if (isNumberType(i))
        value = i.toDouble();
    else if (!isVbEmpty(i))
        value = i.toString().trimmed().toDouble();
    const double rounded = std::nearbyint(value); // the default rounding mode: a half to the even neighbour
    // Tested before the cast, which is undefined for a double that int32_t cannot hold.
    if (!std::isfinite(rounded) || rounded < double(INT32_MIN) || rounded > double(INT32_MAX))
        return default_li;
    const auto n = static_cast<int32_t>(rounded);
    // With an empty list the upper bound is -1, so every position gives default_li. In a list of
    // three, 2.5 rounds to 2 and is kept, while 3 is refused.
    return (n < 0 || n > list_count - 1) ? default_li : n;
}

} // namespace base
