/*
 * Holds the one shared set of hooks to other subsystems, empty until filled, and two conversions
 * that fall back to zero.
 */
#include "database/Neighbours.h"

namespace database {

NeighbourServices& neighbours() {
    static NeighbourServices services;
    return services;
}

namespace detail {

QString rnFormat(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("000000");
    const QString text = v.toString();
    if (text.contains(QLatin1Char('.'))) return text;
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    // 42 becomes "000042", text that is no whole number "000000"; a number longer than six digits
    // keeps them all.
    return QStringLiteral("%1").arg(ok ? n : 0, 6, 10, QLatin1Char('0'));
}

double nullSafeNum(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

} // namespace detail
} // namespace database
