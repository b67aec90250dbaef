#pragma once

#include "link/LinkFaults.h"
#include "link/ReceiveResults.h"
#include "link/RecordAccess.h"
#include "link/ScanFds.h"
#include "linkutil/TlMiscFiles.h"
#include "linkutil/TlMiscLog.h"
#include "linkutil/TlMiscPackets.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"
#include "sales/SalesState.h"

#include <QByteArray>

#include <cstdint>
#include <limits>

// The packet and record walk that every record handler of this subsystem shares: the file header
// lays out the records, each data packet is cut into records by the layout, and a record or packet
// that cannot be read is reported rather than guessed at.
namespace sales::walk {

using runstate::comms_t;
using enum comms::HandlerVerdict; // goOn, stopTransfer

inline bool isHeaderPacket(int32_t packet, const QByteArray& buf, bool firstPacketIsHeader) {
    return buf.startsWith("/HDR1/") || (firstPacketIsHeader && packet == 0);
}

// Lays out the records that follow; stopTransfer for a header the layout cannot hold.
inline comms::HandlerVerdict takeHeader(comms_t& ct, const QByteArray& buf) {
    return comms::scan_fds(ct, buf) ? goOn : stopTransfer;
}

inline QByteArray wholeField(const comms_t& ct, const QByteArray& buf, int16_t base, int16_t index) {
    if (index < 0 || index >= int16_t(ct.packedSizes.size())) return {};
    return comms::fld(ct, buf, base, index, 0, ct.packedSizes[index]);
}

inline QByteArray recordHex(const comms_t& ct, const QByteArray& buf, int16_t base) {
    QByteArray hex;
    for (int16_t i = 0; i < ct.packedCount; ++i)
        hex += wholeField(ct, buf, base, i);
    return hex;
}

// A record this system cannot read gives no line; it is kept in the comms log as it came.
inline void reportUnreadable(const comms_t& ct, const QByteArray& buf, int16_t base) {
    ++unreadableRecords;
    linkutil::WriteToTavikLinkCommsLog(QStringLiteral("Sales:  Unreadable record ") +
                                       QString::fromLatin1(recordHex(ct, buf, base)));
}

enum class Keys { Required, NotNeeded };

// Calls onRecord with the hex position of each record of a data packet, counting each one.
// stopTransfer when the packet's head or records do not fit it: nothing of it is decoded.
template <class OnRecord>
comms::HandlerVerdict forEachRecord(comms_t& ct, const QByteArray& buf, OnRecord onRecord,
                                    Keys keys = Keys::Required) {
    int32_t count = 0, address = 0;
    int16_t base = 0;
    if (!linkutil::getNrecs(ct, buf, count, base, address) ||
        int64_t(base) + int64_t(count) * ct.recordWidth > std::numeric_limits<int16_t>::max()) {
        runstate::lastLinkError = comms::errRecordDoesNotFit;
        return stopTransfer;
    }
    // Without a key every field would be taken for the one before it.
    const bool keyless = keys == Keys::Required && ct.sizeByField[0] == 0;
    for (int32_t i = 0; i < count; ++i) {
        ++ct.recordCount;
        const int16_t at = int16_t(base + i * ct.recordWidth);
        if (keyless)
            reportUnreadable(ct, buf, at);
        else
            onRecord(at);
    }
    return goOn;
}

// The output file is open and has taken every line so far (lastLinkError 47 otherwise).
inline bool outputOpen() {
    return linkutil::outputWritable();
}

} // namespace sales::walk
