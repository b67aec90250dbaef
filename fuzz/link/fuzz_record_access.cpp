// Received packets cut into bytes, characters and fields at positions the packet itself chooses.
#include "link/RecordAccess.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Seven control bytes and at least one packet byte are needed.
    if (size < 8) return 0;
    const bool socketForm = data[0] & 1;
    // A signed byte times 37 gives positions from -4736 to 4699, so they fall before, inside and
    // past the packet; 0xFF becomes -37.
    auto number = [&](int at) { return int32_t(int8_t(data[at])) * 37; };
    const int32_t base = number(1), offset = number(2), size1 = number(3), fieldOffset = number(4),
                  within = number(5), flen = number(6);
    const QByteArray packet(reinterpret_cast<const char*>(data + 7), qsizetype(size - 7));
    (void)comms::bufferLen(socketForm, packet);
    const int32_t b = comms::bufferByte(socketForm, packet, offset, base);
    // -1 is the one result allowed outside the byte range 0 to 255.
    if (b < -1 || b > 255) __builtin_trap();
    if (comms::bufferChar(socketForm, packet, offset, base).size() > 1) __builtin_trap();
    const QByteArray field = comms::cutField(socketForm, packet, base, size1, fieldOffset, within, flen);
    // A negative flen gives no upper bound to compare with.
    if (flen >= 0 && field.size() > flen) __builtin_trap();
    return 0;
}
