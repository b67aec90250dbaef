// The data-packet head reader: whenever it accepts a head, every record it announces lies inside the
// packet, so a handler walking the records never reads past its end.
#include "linkutil/TlMiscPackets.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace linkutil;
    if (size < 6) return 0;
    static const int16_t types[] = {107, 120, 130, 160, 240, 244, 254, 260, 270,  350,  360,
                                    370, 380, 390, 870, 872, 890, 891, 892, 5800, 5899, 0};
    runstate::comms_t ct;
    ct.commsType = data[0] % 4;
    ct.regtype = types[data[1] % (sizeof(types) / sizeof(types[0]))];
    ct.scanFile = static_cast<int16_t>(static_cast<int8_t>(data[2]));
    ct.recordWidth = static_cast<int16_t>(2 * (data[3] % 64));
    int16_t recBase = static_cast<int16_t>(static_cast<int8_t>(data[4]));
    const QByteArray packet(reinterpret_cast<const char*>(data + 5), static_cast<qsizetype>(size - 5));

    int32_t nrecs = -1;
    int32_t address = -1;
    if (!getNrecs(ct, packet, nrecs, recBase, address)) return 0;
    const qsizetype hexLength = ct.commsType == runstate::commsMws ? 2 * packet.size() : packet.size();
    if (nrecs < 0 || address < 0 || address > 0xFFFF || recBase < 1 || recBase - 1 > hexLength) std::abort();
    if (ct.recordWidth > 0 && (recBase - 1) + qint64(nrecs) * ct.recordWidth > hexLength) std::abort();
    return 0;
}
