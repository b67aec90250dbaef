#include "retrieve/TcpConfigRecords.h"

#include "linkutil/TlMiscCodecs.h"
#include "retrieve/FieldReaders.h"

namespace retrieve {

namespace {

// Readers at positions counted from 0, as the record layouts give them.
struct Data {
    QByteArrayView d;
    QVariant decimal(int at, int width) const {
        const int64_t v = decimalAt(d, at + 1, width);
        return width <= 2 ? QVariant(int16_t(v)) : QVariant(qlonglong(v));
    }
    int32_t hex(int at, int width) const { return hexAt(d, at + 1, width); }
    int16_t byte(int at) const { return hexByteAt(d, at + 1); }
    QString ipv4(int at) const {
        return linkutil::mung_ipaddr(QString::fromLatin1(d.toByteArray().mid(at, 8)));
    }
};

bool bit(int32_t word, int n) {
    return (word >> n) & 1;
}

int16_t nibble(int32_t word, int n) {
    return int16_t((word >> (4 * n)) & 0xF);
}

TcpColumns gamingSettings(const Data& r) {
    const int32_t flags1 = r.hex(12, 4), word2 = r.hex(44, 4), flags3 = r.hex(52, 4);
    return {
        {QStringLiteral("GamingInterface"), r.decimal(0, 2)},
        {QStringLiteral("GamingMCRTrack"), r.decimal(2, 2)},
        {QStringLiteral("GamingSystemID"), r.hex(4, 4)},
        {QStringLiteral("GamingAccrueAcc"), r.decimal(8, 2)},
        {QStringLiteral("GamingRedeemAcc"), r.decimal(10, 2)},
        {QStringLiteral("GamingMemberPricelevel"), int16_t(flags1 & 0xF)},
        {QStringLiteral("GamingVoidsRedeem"), bit(flags1, 4)},
        {QStringLiteral("GamingRefundsRedeem"), bit(flags1, 5)},
        {QStringLiteral("GamingPointsCalc"), bit(flags1, 8)},
        {QStringLiteral("GamingPreCheckPoints"), bit(flags1, 9)},
        {QStringLiteral("GamingAllowPPtsOnServerTimeout"), bit(flags1, 10)},
        {QStringLiteral("GamingManualCardEntryMGR"), bit(flags1, 12)},
        {QStringLiteral("GamingManualCardEntryVOID"), bit(flags1, 13)},
        {QStringLiteral("GamingSuppressErrorOnServerTimeout"), bit(flags1, 14)},
        {QStringLiteral("GamingServerPort"), r.hex(16, 4)},
        {QStringLiteral("GamingAccrueConv"), r.decimal(20, 10)},
        {QStringLiteral("GamingRedeemConv"), r.decimal(30, 10)},
        {QStringLiteral("GamingServerTimeout"), r.hex(40, 2)},
        {QStringLiteral("GamingCountdownTimer"), r.hex(42, 2)},
        {QStringLiteral("GamingPointsTab"), nibble(word2, 0)},
        {QStringLiteral("GamingAccrueRounding"), nibble(word2, 1)},
        {QStringLiteral("GamingRedeemRounding"), nibble(word2, 2)},
        {QStringLiteral("GamingCardDigitsToDisplay"), nibble(word2, 3)},
        {QStringLiteral("GamingServerRedeemTimeout"), r.hex(50, 2)},
        {QStringLiteral("GamingManualCardEntryREG"), bit(flags3, 0)},
        {QStringLiteral("GamingPPtsOnManualCardEntryREG"), bit(flags3, 1)},
        {QStringLiteral("TLogSendingEnabled"), bit(flags3, 2)},
        {QStringLiteral("GamingPosnEqualSign"), nibble(flags3, 1)},
        {QStringLiteral("GamingDisallowPartVisaTend"), bit(flags3, 10)},
        {QStringLiteral("GamingDisallowPartPPts"), bit(flags3, 12)},
        {QStringLiteral("GamingRestrictPPtsToAccruePoints"), bit(flags3, 13)},
        {QStringLiteral("GamingRestrictPPtsToOncePerTransaction"), bit(flags3, 14)},
    };
}

TcpColumns networkAndModem(const Data& r) {
    return {
        {QStringLiteral("GatewayAddress"), r.ipv4(16)},
        {QStringLiteral("DNSServerAddress"), r.ipv4(24)},
        {QStringLiteral("Modemretries"), r.byte(32)},
        {QStringLiteral("modemtimeout"), r.byte(34)},
        {QStringLiteral("ModemHoldoff"), r.byte(36)},
        {QStringLiteral("UseModem"), r.byte(38)},
        {QStringLiteral("GamingComputaGameReConvertRate"), r.decimal(40, 10)},
        {QStringLiteral("GamingModemBaudRate"), r.byte(50)},
    };
}

TcpColumns pointsLimits(const Data& r) {
    return {
        {QStringLiteral("GamingTransIdLow"), r.hex(0, 8)},
        {QStringLiteral("GamingTransIdHigh"), r.hex(8, 8)},
        {QStringLiteral("GamingTransIdCurrent"), r.hex(16, 8)},
        {QStringLiteral("GamingAccrueMinLevel"), r.decimal(24, 6)},
        {QStringLiteral("GamingAccrueMaxLevel"), r.decimal(30, 6)},
        {QStringLiteral("GamingAccrueMultiple"), r.decimal(36, 6)},
        {QStringLiteral("GamingRedeemMinLevel"), r.decimal(42, 6)},
        {QStringLiteral("GamingRedeemMaxLevel"), r.decimal(48, 6)},
        {QStringLiteral("GamingRedeemMultiple"), r.decimal(54, 6)},
    };
}

QString textOf(QByteArrayView hex) {
    return linkutil::hextoasc(QString::fromLatin1(hex), true);
}

} // namespace

TcpColumns tcpRecordColumns(int type, QByteArrayView data, QByteArrayView text) {
    const Data r{data};
    switch (type) {
    case 2:
        return gamingSettings(r);
    case 3:
        return networkAndModem(r);
    case 4:
        return {{QStringLiteral("ISPPhoneNumber"), textOf(text)}};
    case 5:
        return {{QStringLiteral("ISPUserName"), textOf(text)}};
    case 6:
        return {{QStringLiteral("ISPPassword"), textOf(text)}};
    case 7:
        return {{QStringLiteral("SMTPServer"), textOf(text)}};
    case 8:
        return {{QStringLiteral("EmailRecipient"), textOf(text)}};
    case 9:
        return {{QStringLiteral("GamingServerAddress"), textOf(text)}};
    case 13:
        return pointsLimits(r);
    case 14:
        return {{QStringLiteral("TLogServerAddress"), r.ipv4(0)}};
    default:
        return {};
    }
}

} // namespace retrieve
