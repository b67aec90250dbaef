/*
 * Converts product codes between their entered, six-digit and 14-digit forms and tells PLUs from
 * EANs by length without leading zeros.
 */
#include "editors/products/ProductCodes.h"

#include "editors/common/FieldRules.h"
#include "linkutil/TlMiscNumbers.h"

namespace editors::products {

QString code14(const QString& code) {
    return code.rightJustified(kCodeDigits, QLatin1Char('0')).right(kCodeDigits);
}

QString pluNumOf(const QString& code) {
    return (QStringLiteral("000000") + code).right(kPluDigits);
}

QString significant(const QString& code) {
    return linkutil::removeLeadingZeros(code);
}

bool isEanCode(const QString& code) {
    return significant(code).size() > kPluDigits;
}

// "0012345678" shortens to 12345678, eight digits, and is stored as 00000012345678; "0001234"
// shortens to four digits and is refused, leaving stored empty.
LinkedEanEntry checkLinkedEan(const QString& entry) {
    LinkedEanEntry out;
    out.shortened = significant(entry.trimmed());
    const int n = int(out.shortened.size());
    out.valid = editors::digitsOnly(out.shortened) && n > kPluDigits && n <= kCodeDigits;
    if (out.valid) out.stored = out.shortened.rightJustified(kCodeDigits, QLatin1Char('0'));
    return out;
}

} // namespace editors::products
