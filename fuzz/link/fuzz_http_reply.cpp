// HTTP reply bytes as they arrive, split into lines and classified.
#include "link/TcpTransportCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray buffer(reinterpret_cast<const char*>(data), qsizetype(size));
    while (auto line = comms::takeReplyLine(buffer)) {
        if (line->contains("\r\n")) __builtin_trap();
        (void)comms::classifyReplyLine(*line);
    }
    (void)comms::replyLineOverflows(buffer);
    return 0;
}
