// Socket-protocol bytes as they arrive, taken off frame by frame.
#include "link/TcpTransportCodec.h"

#include <cstddef>
#include <cstdint>

// Frames are taken until the first result that is not Frame; the bytes then left are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray buffer(reinterpret_cast<const char*>(data), qsizetype(size));
    comms::MwsFrame frame;
    for (;;) {
        const qsizetype before = buffer.size();
        const comms::FrameTake take = comms::takeMwsFrame(buffer, frame);
        if (take != comms::FrameTake::Frame) break;
        // Each frame must shorten the buffer, or this loop could spin forever; a 10-byte frame
        // must carry 3 bytes of text.
        if (buffer.size() >= before || frame.whole.size() < 7 || frame.text.size() != frame.whole.size() - 7)
            __builtin_trap();
        (void)comms::mwsFrameResult(frame.code, true);
    }
    return 0;
}
