#include "database/Neighbours.h"

namespace database {

NeighbourServices& neighbours() {
    static NeighbourServices services;
    return services;
}

namespace detail {

double nullSafeNum(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

} // namespace detail
} // namespace database
