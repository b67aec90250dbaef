#include "link/ScanFds.h"

#include "link/RecordAccess.h"

#include <limits>

namespace comms {

namespace {
constexpr int headerBase = 7; // the marker "/HDR1/" precedes the bytes

int fieldCount(bool socketForm, const QByteArray& data) {
    const qsizetype len = data.size();
    if (socketForm) return int(len - 16);
    if (len < 26) return -1;
    return int((len - 24) / 2 - 1);
}

int recordWidthOf(const FdsHeader& h) {
    int width = 2 * h.labelSize;
    for (int size : h.fieldSizes)
        width += 2 * size;
    return width;
}
} // namespace

std::optional<FdsHeader> parseFdsHeader(bool socketForm, const QByteArray& data) {
    const int n = fieldCount(socketForm, data);
    if (n < 0 || n > maxHeaderFields) return std::nullopt;
    bool allHex = true;
    auto byteAt = [&](int position) {
        const int value = bufferByte(socketForm, data, position, headerBase);
        if (value < 0) allHex = false;
        return value;
    };
    FdsHeader h;
    h.file = byteAt(7);
    h.area = byteAt(9);
    const int high = byteAt(11), low = byteAt(13);
    h.numRecords = high * 256 + low;
    h.block = byteAt(21);
    h.lastBlock = byteAt(23);
    h.labelSize = byteAt(25);
    for (int k = 1; k <= n; ++k)
        h.fieldSizes.append(byteAt(25 + 2 * k));
    if (!allHex || recordWidthOf(h) > std::numeric_limits<int16_t>::max()) return std::nullopt;
    return h;
}

RecordLayout layoutOf(const FdsHeader& header) {
    RecordLayout layout;
    auto place = [&](int field, int bytes) {
        const int16_t digits = int16_t(2 * bytes);
        layout.sizeByField[field] = digits;
        if (digits == 0) return;
        layout.packedSizes[layout.packedCount] = digits;
        layout.packedOffsets[layout.packedCount] = layout.recordWidth;
        layout.fieldOffsets[field] = layout.recordWidth;
        ++layout.packedCount;
        layout.recordWidth = int16_t(layout.recordWidth + digits);
    };
    place(0, header.labelSize);
    for (int k = 1; k <= header.fieldSizes.size() && k < 80; ++k)
        place(k, header.fieldSizes[k - 1]);
    return layout;
}

} // namespace comms
