#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <span>

// The FDS header the program sends before a file's records and before every block of a block file.
namespace comms {

struct FdsHeaderFields {
    int file = 0; // 0 for a RAM area
    int area = 0; // RAM area number for a RAM area, else 0
    int32_t maxRecords = 0;
    int block = 0;
    int lastBlock = 0;
    int labelSize = 0;
    std::span<const int16_t> fieldSizes; // one per field of the directory entry, 0 when not sent
};

// Hex transports write the label size as two decimal digits, the socket protocol as a byte.
// Empty when a value has no form in the header (a byte outside 0..255, a count of 65536 or
// more, a label of 100 bytes or more on a hex transport, more than 79 fields).
std::optional<QByteArray> fdsHeaderText(bool socketForm, const FdsHeaderFields& fields);

// The header values of the file in the send state, with as many field sizes as its directory entry
// has fields (`numFields`).
FdsHeaderFields fdsHeaderFieldsOf(const runstate::sendState_t& s, int numFields);

// The header of the file in the send state of `ct`, with as many field sizes as its directory
// entry has fields; empty when a value has no form in the header.
QByteArray buildFDSHeader(const runstate::comms_t& ct);

} // namespace comms
