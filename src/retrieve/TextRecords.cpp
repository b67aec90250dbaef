#include "retrieve/TextRecords.h"

#include "base/ModelGroups.h"
#include "retrieve/FieldReaders.h"

namespace retrieve {

FuncTextFile funcTextFileOf(int regtype) {
    switch (base::layoutGroupOf(regtype)) {
    case base::LayoutGroup::F:
    case base::LayoutGroup::G:
        return {0xA2, true, true, false, -1, false};
    case base::LayoutGroup::A:
        return {0xA4, true, false, false, 130, false};
    case base::LayoutGroup::B:
        return {0xA2, true, false, true, -1, false};
    case base::LayoutGroup::C:
    case base::LayoutGroup::D:
        return {0xD6, false, false, false, -1, true};
    case base::LayoutGroup::E:
        return {0xA4, true, true, false, 306, false};
    case base::LayoutGroup::none:
        break;
    }
    return {};
}

LogoFile logoFileOf(int regtype) {
    if (base::isTerminalGroup(regtype)) return {0xA1, 0, true};
    if (const int width = base::ramLogoCharsOf(regtype)) return {0xD2, int16_t(width), false};
    return {};
}

int32_t funcTextNumber(QByteArrayView key) {
    return hexByteAt(key, 1) * 256 + hexByteAt(key, 3);
}

} // namespace retrieve
