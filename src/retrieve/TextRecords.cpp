/*
 * Maps a register type to the file and record form of its function texts and logo, which the
 * retrieval uses both to ask for the file and to decode its packets.
 */
#include "retrieve/TextRecords.h"

#include "retrieve/FieldReaders.h"
#include "runstate/ModelGroups.h"

namespace retrieve {

FuncTextFile funcTextFileOf(int regtype) {
    switch (comms::layoutGroupOf(regtype)) {
    case comms::LayoutGroup::F:
    case comms::LayoutGroup::G:
        return {0xA2, true, true, false, -1, false};
    case comms::LayoutGroup::A:
        return {0xA4, true, false, false, 130, false};
    case comms::LayoutGroup::B:
        return {0xA2, true, false, true, -1, false};
    case comms::LayoutGroup::C:
    case comms::LayoutGroup::D:
        return {0xD6, false, false, false, -1, true};
    case comms::LayoutGroup::E:
        return {0xA4, true, true, false, 306, false};
    case comms::LayoutGroup::none:
        break;
    }
    // A type of no layout group gets file 0, on which GetFuncText refuses before it deletes
    // anything.
    return {};
}

LogoFile logoFileOf(int regtype) {
    if (comms::isTerminalGroup(regtype)) return {0xA1, 0, true};
    if (const int width = comms::ramLogoCharsOf(regtype)) return {0xD2, int16_t(width), false};
    return {};
}

int32_t funcTextNumber(QByteArrayView key) {
    // Key digits 0123 give 1 * 256 + 35 = 291.
    return hexByteAt(key, 1) * 256 + hexByteAt(key, 3);
}

} // namespace retrieve
