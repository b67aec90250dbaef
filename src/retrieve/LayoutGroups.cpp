#include "retrieve/LayoutGroups.h"

#include "base/Config.h"
#include "retrieve/FieldReaders.h"

namespace retrieve {

LayoutGroup layoutGroupOf(int regtype) {
    switch (regtype) {
    case 107:
    case 160:
        return LayoutGroup::A;
    case 120:
    case 130:
        return LayoutGroup::B;
    case 240:
    case 244:
    case 254:
    case 260:
    case 270:
        return LayoutGroup::C;
    case 350:
        return LayoutGroup::D;
    case 370:
    case 371:
    case 390:
    case 391:
        return LayoutGroup::E;
    case 360:
    case 380:
    case 870:
    case 871:
    case 872:
        return LayoutGroup::F;
    case 890:
    case 891:
    case 5800:
    case 5801:
    case 5899:
        return LayoutGroup::G;
    default:
        return LayoutGroup::none;
    }
}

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
    if (support == GamingSupport::pointsAndFlags) tail.flags = hexByteBeforeEnd(statusField, 4);
    return tail;
}

} // namespace retrieve
