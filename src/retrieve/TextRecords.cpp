#include "retrieve/TextRecords.h"

#include "retrieve/FieldReaders.h"
#include "runstate/ModelGroups.h"

namespace retrieve {

FuncTextFile funcTextFileOf(int regtype) {
    if (comms::isTerminalGroup(regtype)) return {0xA2, true, true, false, -1, false};
    switch (regtype) {
    case 107:
    case 160:
        return {0xA4, true, false, false, 130, false};
    case 120:
    case 130:
        return {0xA2, true, false, true, -1, false};
    case 240:
    case 244:
    case 254:
    case 260:
    case 270:
    case 350:
        return {0xD6, false, false, false, -1, true};
    case 370:
    case 371:
    case 390:
    case 391:
        return {0xA4, true, true, false, 306, false};
    default:
        return {};
    }
}

LogoFile logoFileOf(int regtype) {
    if (comms::isTerminalGroup(regtype)) return {0xA1, 0, true};
    switch (regtype) {
    case 107:
    case 120:
    case 130:
    case 240:
    case 244:
    case 254:
    case 260:
    case 270:
        return {0xD2, 24, false};
    case 160:
        return {0xD2, 30, false};
    case 350:
    case 370:
    case 371:
    case 390:
    case 391:
        return {0xD2, 21, false};
    default:
        return {};
    }
}

int32_t funcTextNumber(QByteArrayView key) {
    return hexByteAt(key, 1) * 256 + hexByteAt(key, 3);
}

} // namespace retrieve
