// Lines of an all-files dump through the readers of the all-files send: headers, directory and data lines.
#include "send/TlSendDump.h"
#include "send/TlSendLayouts.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)sending::dumpSectionNumber(line);
    if (const auto e = sending::dumpDirectoryEntry(line)) {
        if (e->numFields < 0 || e->numFields > runstate::maxFdsFields) __builtin_trap();
    }
    if (const auto d = sending::dumpDataLine(line)) {
        if (!sending::isHexText(d->data)) __builtin_trap();
    }
    return 0;
}
