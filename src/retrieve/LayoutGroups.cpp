/*
 * Turns the gaming option into a support level and reads the matching values off a status field's
 * end; an option that is absent, not a number, or neither 1 nor 2 reads nothing.
 */
#include "retrieve/LayoutGroups.h"

#include "base/Config.h"
#include "retrieve/FieldReaders.h"

namespace retrieve {

GamingSupport gamingSupportOf(int option23) {
    switch (option23) {
    case 1:
        return GamingSupport::pointsOnly;
    case 2:
        return GamingSupport::pointsAndFlags;
    default:
        return GamingSupport::none;
    }
}

GamingSupport configuredGamingSupport() {
    const QVariant value = startup::getConfig(startup::cfgGamingConfiguration);
    bool ok = false;
    const int number = value.toInt(&ok);
    return gamingSupportOf(ok ? number : 0);
}

GamingTail readGamingTail(QByteArrayView statusField, GamingSupport support) {
    GamingTail tail;
    if (support == GamingSupport::none) return tail;
    tail.pointsX = static_cast<int32_t>(decimalFromEnd(statusField, 4));
    // A field ending in 050012 gives flags 05h and multiplier 12.
    if (support == GamingSupport::pointsAndFlags) tail.flags = hexByteBeforeEnd(statusField, 4);
    return tail;
}

} // namespace retrieve
