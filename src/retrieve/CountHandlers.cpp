/*
 * Tallies the records announced by data packets; file headers go to takeFileHeader uncounted, and
 * a packet that cannot be read stops the transfer.
 */
#include "retrieve/CountHandlers.h"

#include "base/FailSafe.h"
#include "retrieve/HandlerSupport.h"

namespace retrieve {

comms::HandlerVerdict count_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("count_handler");
    if (isFileHeader(packet, buf)) return takeFileHeader(ct, buf);
    const std::optional<DataPacket> p = readDataPacket(ct, buf);
    if (!p) return stopTransfer;
    recordTotal += p->count;
    return goOn;
}

comms::HandlerVerdict presetTable_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("presetTable_handler");
    if (isFileHeader(packet, buf)) return takeFileHeader(ct, buf);
    const std::optional<DataPacket> p = readDataPacket(ct, buf);
    if (!p) return stopTransfer;
    // Adds to the count kept in ct, while count_handler adds to the program-wide recordTotal.
    ct.recordCount += p->count;
    return goOn;
}

} // namespace retrieve
