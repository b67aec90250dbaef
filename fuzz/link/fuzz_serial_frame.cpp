// Bytes a register sends on the serial line, checked as one answer frame.
#include "link/Framing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray received(reinterpret_cast<const char*>(data), qsizetype(size));
    const comms::SerialFrameScan scan = comms::scanSerialFrame(received);
    if (scan.check == comms::FrameCheck::Good && scan.text.size() >= received.size()) __builtin_trap();
    return 0;
}
