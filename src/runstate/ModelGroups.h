#pragma once

#include <cstdint>

// Groups of register type codes that several layers treat alike.
namespace comms {

// The terminal group: the keyed records of function texts and logo lines, the double-width marker
// 255, the B3h direct-key and B5h auto-key files; the sales read asks them for item sales without
// descriptions, skips EAN sales and reads transaction sales from file 31h.
constexpr bool isTerminalGroup(int regtype) {
    switch (regtype) {
    case 360:
    case 380:
    case 870:
    case 871:
    case 872:
    case 890:
    case 891:
    case 5800:
    case 5801:
    case 5899:
        return true;
    default:
        return false;
    }
}

// Packet limits of a register type: 990 data characters and 4 count digits (of a RAM-area record
// count) for the newer models.
struct PacketLimits {
    int16_t maxPacketChars;
    int16_t countWidth;
};

constexpr PacketLimits packetLimitsFor(int regtype) {
    switch (regtype) {
    case 107:
    case 120:
    case 130:
    case 160:
    case 244:
    case 254:
    case 360:
    case 380:
    case 872:
    case 890:
    case 891:
    case 5800:
    case 5801:
    case 5899:
        return {990, 4};
    default:
        return {242, 2};
    }
}

} // namespace comms
