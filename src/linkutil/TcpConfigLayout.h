#pragma once

#include <array>
#include <cstdint>
#include <span>

// The register's TCP/IP settings file 0Fh, written by the TCP/IP sender and read back by the retrieval:
// record 1 opens a register's settings, records 2 to 14 carry them, the records after those carry their
// number alone, and the last one ends them. A position counts the hex digits of a record after its
// record number, from 0.
namespace linkutil {

inline constexpr int16_t tcpConfigFile = 0x0F;

// The content of record 1, the same for every register.
inline constexpr const char* tcpOpeningRecord = "0000010001060213";

// How a field's hex digits hold its value.
enum class TcpDigits {
    Decimal,     // a number column in decimal digits
    Binary,      // a number column in hex digits
    Address,     // an IPv4 address column, 8 hex digits
    Packed,      // the columns of its parts packed into one word
    OwnAddress,  // the register's own address (its register number); no column
    NetMask,     // the net mask 255.255.255.0; no column
    TransChange, // 01 when the send may change the transaction numbers, else 00; no column
};

// A column within a packed word: a Yes/No column in one bit, or a number in the four bits from `shift`.
struct TcpPart {
    const char* column;
    int shift;
    bool flag;
};

struct TcpField {
    TcpDigits digits;
    int at;    // the first hex digit
    int width; // in hex digits
    const char* column = nullptr;
    std::span<const TcpPart> parts = {};
};

namespace tcplayout {

inline constexpr std::array<TcpPart, 9> gamingFlags = {{
    {"GamingMemberPriceLevel", 0, false},
    {"GamingVoidsRedeem", 4, true},
    {"GamingRefundsRedeem", 5, true},
    {"GamingPointsCalc", 8, true},
    {"GamingPreCheckPoints", 9, true},
    {"GamingAllowPPtsOnServerTimeout", 10, true},
    {"GamingManualCardEntryMGR", 12, true},
    {"GamingManualCardEntryVOID", 13, true},
    {"GamingSuppressErrorOnServerTimeout", 14, true},
}};

inline constexpr std::array<TcpPart, 4> pointsDisplay = {{
    {"GamingPointsTab", 0, false},
    {"GamingAccrueRounding", 4, false},
    {"GamingRedeemRounding", 8, false},
    {"GamingCardDigitsToDisplay", 12, false},
}};

inline constexpr std::array<TcpPart, 8> registerFlags = {{
    {"GamingManualCardEntryREG", 0, true},
    {"GamingPPtsOnManualCardEntryREG", 1, true},
    {"TLogSendingEnabled", 2, true},
    {"GamingPosnEqualSign", 4, false},
    {"GamingDisallowPartVisaTend", 10, true},
    {"GamingDisallowPartPPts", 12, true},
    {"GamingRestrictPPtsToAccruePoints", 13, true},
    {"GamingRestrictPPtsToOncePerTransaction", 14, true},
}};

using D = TcpDigits;

inline constexpr std::array<TcpField, 15> gaming = {{
    {D::Decimal, 0, 2, "GamingInterface"},
    {D::Decimal, 2, 2, "GamingMcrTrack"},
    {D::Binary, 4, 4, "GamingSystemID"},
    {D::Decimal, 8, 2, "GamingAccrueAcc"},
    {D::Decimal, 10, 2, "GamingRedeemAcc"},
    {D::Packed, 12, 4, nullptr, gamingFlags},
    {D::Binary, 16, 4, "GamingServerPort"},
    {D::Decimal, 20, 10, "GamingAccrueConv"},
    {D::Decimal, 30, 10, "GamingRedeemConv"},
    {D::Binary, 40, 2, "GamingServerTimeout"},
    {D::Binary, 42, 2, "GamingCountdownTimer"},
    {D::Packed, 44, 4, nullptr, pointsDisplay},
    {D::TransChange, 48, 2},
    {D::Binary, 50, 2, "GamingServerRedeemTimeout"},
    {D::Packed, 52, 4, nullptr, registerFlags},
}};

inline constexpr std::array<TcpField, 10> network = {{
    {D::OwnAddress, 0, 8},
    {D::NetMask, 8, 8},
    {D::Address, 16, 8, "GatewayAddress"},
    {D::Address, 24, 8, "DNSServerAddress"},
    {D::Binary, 32, 2, "Modemretries"},
    {D::Binary, 34, 2, "ModemTimeout"},
    {D::Binary, 36, 2, "ModemHoldoff"},
    {D::Binary, 38, 2, "UseModem"},
    {D::Decimal, 40, 10, "GamingComputaGameReConvertRate"},
    {D::Binary, 50, 2, "GamingModemBaudRate"},
}};

inline constexpr std::array<TcpField, 9> pointsLimits = {{
    {D::Binary, 0, 8, "GamingTransIdLow"},
    {D::Binary, 8, 8, "GamingTransIdHigh"},
    {D::Binary, 16, 8, "GamingTransIdCurrent"},
    {D::Decimal, 24, 6, "GamingAccrueMinLevel"},
    {D::Decimal, 30, 6, "GamingAccrueMaxLevel"},
    {D::Decimal, 36, 6, "GamingAccrueMultiple"},
    {D::Decimal, 42, 6, "GamingRedeemMinLevel"},
    {D::Decimal, 48, 6, "GamingRedeemMaxLevel"},
    {D::Decimal, 54, 6, "GamingRedeemMultiple"},
}};

inline constexpr std::array<TcpField, 1> tlogServer = {{{D::Address, 0, 8, "TLogServerAddress"}}};

// Each field starts where the one before it ends.
constexpr bool contiguous(std::span<const TcpField> fields) {
    int at = 0;
    for (const TcpField& f : fields) {
        if (f.at != at) return false;
        at += f.width;
    }
    return true;
}
static_assert(contiguous(gaming) && contiguous(network) && contiguous(pointsLimits) && contiguous(tlogServer));

inline constexpr std::array<const char*, 6> textColumns = {
    "ISPPhoneNumber", "ISPUserName", "ISPPassword", "SMTPServer", "EmailRecipient", "GamingServerAddress"};

} // namespace tcplayout

// The fields of record `record`: those of records 2, 3, 13 and 14; none for the others.
constexpr std::span<const TcpField> tcpRecordFields(int record) {
    switch (record) {
    case 2:
        return tcplayout::gaming;
    case 3:
        return tcplayout::network;
    case 13:
        return tcplayout::pointsLimits;
    case 14:
        return tcplayout::tlogServer;
    default:
        return {};
    }
}

// The text column that fills record `record` (4 to 9), else nullptr. Records 10 to 12 hold the
// register's name, network user name and network password, which its settings row does not keep.
constexpr const char* tcpTextColumn(int record) {
    return record >= 4 && record <= 9 ? tcplayout::textColumns[size_t(record - 4)] : nullptr;
}

} // namespace linkutil
