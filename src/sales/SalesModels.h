#pragma once

// Model groups that the sales read and the clearing treat alike.
namespace sales {

// Registers of the terminal group: item sales without descriptions, no EAN sales, transaction
// sales in file 31h.
inline bool isTerminalGroup(int regtype) {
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

// The KV-360 and KV-380: "/20-" jobs only, customer sales in file 5Fh, one attempt per report job
// followed by on-line status polls.
inline bool isKv360Or380(int regtype) {
    return regtype == 360 || regtype == 380;
}

// The MC-B120 and MC-B130: transaction sales in file 31h, job type 00 for their sales files.
inline bool isMcB120Or130(int regtype) {
    return regtype == 120 || regtype == 130;
}

} // namespace sales
