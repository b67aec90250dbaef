#include "retrieve/TextRecords.h"

#include "retrieve/FieldReaders.h"
#include "runstate/ModelGroups.h"

namespace retrieve {

FuncTextFile funcTextFileOf(int regtype) {
    switch (runstate::layoutGroupOf(regtype)) {
    case runstate::LayoutGroup::F:
    case runstate::LayoutGroup::G:
        return {0xA2, true, true, false, -1, false};
    case runstate::LayoutGroup::A:
        return {0xA4, true, false, false, 130, false};
    case runstate::LayoutGroup::B:
        return {0xA2, true, false, true, -1, false};
    case runstate::LayoutGroup::C:
    case runstate::LayoutGroup::D:
        return {0xD6, false, false, false, -1, true};
    case runstate::LayoutGroup::E:
        return {0xA4, true, true, false, 306, false};
    case runstate::LayoutGroup::none:
        break;
    }
    return {};
}

LogoFile logoFileOf(int regtype) {
    if (runstate::isTerminalGroup(regtype)) return {0xA1, 0, true};
    if (const int width = runstate::ramLogoCharsOf(regtype)) return {0xD2, int16_t(width), false};
    return {};
}

int32_t funcTextNumber(QByteArrayView key) {
    return hexByteAt(key, 1) * 256 + hexByteAt(key, 3);
}

} // namespace retrieve
