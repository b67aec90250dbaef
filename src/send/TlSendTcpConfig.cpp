#include "base/FailSafe.h"
#include "errortrap/Redact.h"
#include "link/ScanFds.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscCodecs.h"
#include "linkutil/TlMiscLog.h"
#include "send/RecordBuilder.h"
#include "send/TlSend.h"
#include "send/TlSendFrame.h"
#include "send/TlSendLayouts.h"

// A register's TCP/IP settings (its row of tblTcpConfig, and its name, network user and password from
// the comms record) as the numbered records of file 0Fh. The offsets are those the register and the
// retrieval of these settings share.
namespace sending {

namespace {

constexpr int16_t fileTcpConfig = 0x0F;
constexpr int contentRecords = 14; // records past the 14th carry their number alone

QByteArray ipAddress(const QVariant& text, bool netMask = false) {
    return linkutil::unmung_ipaddr(text, netMask).toLatin1();
}

// One text record: the characters as they are, cut at the field or padded with blanks.
QByteArray textRecord(const QVariant& text, int S1) {
    const QString s = (!text.isValid() || text.isNull()) ? QString() : text.toString();
    return linkutil::StrToHex(s, int16_t(S1), QStringLiteral("20")).toLatin1();
}

void gamingRecord(RecordBuilder& r, const RowValue& v, bool allowHalcTransChange) {
    auto column = [&](const char* name) { return v(QString::fromLatin1(name)); };
    r.dec(column("GamingInterface"), 2);
    r.dec(column("GamingMcrTrack"), 2);
    r.bin(column("GamingSystemID"), 4);
    r.dec(column("GamingAccrueAcc"), 2);
    r.dec(column("GamingRedeemAcc"), 2);
    const std::optional<qint64> priceLevel = wholeNumber(column("GamingMemberPriceLevel"));
    r.bin(priceLevel ? std::optional<qint64>(*priceLevel +
                                             flagSum(v, {{"GamingVoidsRedeem", 16},
                                                         {"GamingRefundsRedeem", 32},
                                                         {"GamingPointsCalc", 256},
                                                         {"GamingPreCheckPoints", 512},
                                                         {"GamingAllowPPtsOnServerTimeout", 1024},
                                                         {"GamingManualCardEntryMGR", 4096},
                                                         {"GamingManualCardEntryVOID", 8192},
                                                         {"GamingSuppressErrorOnServerTimeout", 16384}}))
                     : std::nullopt,
          4);
    r.bin(column("GamingServerPort"), 4);
    r.dec(column("GamingAccrueConv"), 10);
    r.dec(column("GamingRedeemConv"), 10);
    r.bin(column("GamingServerTimeout"), 2);
    r.bin(column("GamingCountdownTimer"), 2);
    r.bin(weighted(v, {{"GamingPointsTab", 1},
                       {"GamingAccrueRounding", 16},
                       {"GamingRedeemRounding", 256},
                       {"GamingCardDigitsToDisplay", 4096}}),
          4);
    r.hexText(allowHalcTransChange ? "01" : "00");
    r.bin(column("GamingServerRedeemTimeout"), 2);
    const std::optional<qint64> equalSign = wholeNumber(column("GamingPosnEqualSign"));
    r.bin(equalSign ? std::optional<qint64>(16 * *equalSign +
                                            flagSum(v, {{"GamingManualCardEntryREG", 1},
                                                        {"GamingPPtsOnManualCardEntryREG", 2},
                                                        {"TLogSendingEnabled", 4},
                                                        {"GamingDisallowPartVisaTend", 1024},
                                                        {"GamingDisallowPartPPts", 4096},
                                                        {"GamingRestrictPPtsToAccruePoints", 8192},
                                                        {"GamingRestrictPPtsToOncePerTransaction", 16384}}))
                    : std::nullopt,
          4);
}

void networkRecord(RecordBuilder& r, const RowValue& v, const comms_t& ct) {
    r.hexText(ipAddress(comms::RNFormat(ct.regno)));
    r.hexText(ipAddress(QStringLiteral("255.255.255.0"), true));
    r.hexText(ipAddress(v(QStringLiteral("GatewayAddress"))));
    r.hexText(ipAddress(v(QStringLiteral("DNSServerAddress"))));
    r.bin(v(QStringLiteral("Modemretries")), 2);
    r.bin(v(QStringLiteral("ModemTimeout")), 2);
    r.bin(v(QStringLiteral("ModemHoldoff")), 2);
    r.bin(v(QStringLiteral("UseModem")), 2);
    r.dec(v(QStringLiteral("GamingComputaGameReConvertRate")), 10);
    r.bin(v(QStringLiteral("GamingModemBaudRate")), 2);
}

void transactionRecord(RecordBuilder& r, const RowValue& v) {
    for (const char* c : {"GamingTransIdLow", "GamingTransIdHigh", "GamingTransIdCurrent"})
        r.bin(v(QString::fromLatin1(c)), 8);
    for (const char* c : {"GamingAccrueMinLevel", "GamingAccrueMaxLevel", "GamingAccrueMultiple",
                          "GamingRedeemMinLevel", "GamingRedeemMaxLevel", "GamingRedeemMultiple"})
        r.dec(v(QString::fromLatin1(c)), 6);
}

// The content of record k (nothing past the 14th).
void recordContent(RecordBuilder& r, int k, const RowValue& v, const comms_t& ct, int S1,
                   bool allowHalcTransChange) {
    static const char* const textColumns[] = {"ISPPhoneNumber", "ISPUserName",    "ISPPassword",
                                              "SMTPServer",     "EmailRecipient", "GamingServerAddress"};
    switch (k) {
    case 1:
        return r.hexText("0000010001060213");
    case 2:
        return gamingRecord(r, v, allowHalcTransChange);
    case 3:
        return networkRecord(r, v, ct);
    case 10:
        return r.hexText(
            textRecord(ct.regname.isEmpty() ? QStringLiteral("Register ") + ct.regno : ct.regname, S1));
    case 11:
        return r.hexText(textRecord(ct.netName, S1));
    case 12:
        return r.hexText(textRecord(ct.netPassword, S1));
    case 13:
        return transactionRecord(r, v);
    case 14:
        return r.hexText(ipAddress(v(QStringLiteral("TLogServerAddress"))));
    default:
        if (k >= 4 && k <= 9) r.hexText(textRecord(v(QString::fromLatin1(textColumns[k - 4])), S1));
        return;
    }
}

// The passwords go out as hex digits (serial, HTTP) or as their characters (socket): an error report
// must show neither form. (The trace of the packets is withheld while they go.)
void keepPasswordsOutOfReports(const QVariant& ispPassword, const QString& netPassword, int S1) {
    for (const QString& p : {ispPassword.toString(), netPassword}) {
        if (p.isEmpty()) continue;
        fs::addSecret(p);
        fs::addSecret(linkutil::StrToHex(p, int16_t(qMin<qsizetype>(p.size(), S1))));
    }
}

} // namespace

bool SendTcpConfig(comms_t& ct, bool allowHalcTransChange) {
    FS_FUNC("SendTcpConfig");
    SenderExit exit(ct);
    // The settings carry no register type: there is nothing to check.
    ct.rs = ct.db.OpenRecordset(QStringLiteral("SELECT * FROM tblTcpConfig WHERE RegisterNumber = ?"),
                                {comms::RNFormat(ct.regnoKey)});
    const int32_t m = ct.rs.RecordCount();
    (void)lookUpPluFile(ct);
    const std::optional<Transfer> target = fileTarget(ct, fileTcpConfig, 1, {1});
    if (!target) return false;
    const int S1 = target->dsizes.sizes[0];
    const int N = target->maxrecno;

    QList<Record> records;
    const RowValue v = [&ct](const QString& column) { return ct.rs.value(column); };
    for (; !ct.rs.eof(); ct.rs.MoveNext()) {
        keepPasswordsOutOfReports(v(QStringLiteral("ISPPassword")), ct.netPassword, S1);
        for (int k = 1; k <= N; ++k) {
            RecordBuilder r;
            r.hexText(comms::numToHex(k & 0xFF, 2));
            recordContent(r, k, v, ct, S1, allowHalcTransChange);
            r.padTo(0, 1 + S1);
            const std::optional<QByteArray> text = r.result();
            if (!text) return refuseValueTooLarge();
            records.append({*text, 1, k == N ? 1 : 0, {}});
        }
    }
    const linkutil::WithheldTrace secret; // records 6 and 12 hold the provider's and the network password
    return sendRecords(ct, *target, records, {QStringLiteral("Sending TCP/IP Config"), m});
}

} // namespace sending
