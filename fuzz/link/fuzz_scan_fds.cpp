// A register's file header, hex or socket form, through the header check and the layout.
#include "link/RecordAccess.h"
#include "link/ScanFds.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool socketForm = data[0] & 1;
    // A one-byte input leaves an empty header, which still goes through the check.
    const QByteArray header(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto parsed = comms::parseFdsHeader(socketForm, header);
    if (!parsed) return 0;
    const comms::RecordLayout layout = comms::layoutOf(*parsed);
    if (layout.packedCount > 80 || layout.recordWidth < 0) __builtin_trap();
    // The header stands in as the record to cut from, and all 80 slots are tried, whatever
    // packedCount says, so each computed size and offset is used.
    for (int f = 0; f < 80; ++f)
        (void)comms::cutField(socketForm, header, 1, layout.sizeByField[f], layout.fieldOffsets[f], 0,
                              layout.sizeByField[f]);
    return 0;
}
