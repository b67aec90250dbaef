#include "base/FailSafe.h"
#include "errortrap/Redact.h"
#include "link/ScanFds.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TcpConfigLayout.h"
#include "linkutil/TlMiscCodecs.h"
#include "linkutil/TlMiscLog.h"
#include "send/RecordBuilder.h"
#include "send/TlSend.h"
#include "send/TlSendFrame.h"
#include "send/TlSendLayouts.h"

#include <QVarLengthArray>

// A register's TCP/IP settings (its row of tblTcpConfig, and its name, network user and password from
// the comms record) as the numbered records of file 0Fh, laid out as linkutil's TCP/IP layout says.
namespace sending {

namespace {

using linkutil::TcpDigits;

QByteArray ipAddress(const QVariant& text, bool netMask = false) {
    return linkutil::unmung_ipaddr(text, netMask).toLatin1();
}

// One text record: the characters as they are, cut at the field or padded with blanks.
QByteArray textRecord(const QVariant& text, int S1) {
    const QString s = (!text.isValid() || text.isNull()) ? QString() : text.toString();
    return linkutil::StrToHex(s, int16_t(S1), QStringLiteral("20")).toLatin1();
}

// A packed word: each Yes/No column in its bit, each number in its four bits; nothing when a number does
// not fit its bits.
std::optional<qint64> packedWord(const RowValue& v, std::span<const linkutil::TcpPart> parts) {
    constexpr int numberBits = 4;
    QVarLengthArray<BitField, 16> fields;
    for (const linkutil::TcpPart& p : parts) {
        const QVariant value = v(QString::fromLatin1(p.column));
        if (p.flag)
            fields.append({isYes(value) ? 1 : 0, p.shift, 1});
        else
            fields.append({wholeNumber(value), p.shift, numberBits});
    }
    return packedBits(std::span<const BitField>(fields.cbegin(), fields.size()));
}

void writeField(RecordBuilder& r, const linkutil::TcpField& f, const RowValue& v, const comms_t& ct,
                bool allowHalcTransChange) {
    const auto column = [&] { return v(QString::fromLatin1(f.column)); };
    switch (f.digits) {
    case TcpDigits::Decimal:
        return r.dec(column(), f.width);
    case TcpDigits::Binary:
        return r.bin(column(), f.width);
    case TcpDigits::Address:
        return r.hexText(ipAddress(column()));
    case TcpDigits::Packed:
        return r.bin(packedWord(v, f.parts), f.width);
    case TcpDigits::OwnAddress:
        return r.hexText(ipAddress(base::RNFormat(ct.regno)));
    case TcpDigits::NetMask:
        return r.hexText(ipAddress(QStringLiteral("255.255.255.0"), true));
    case TcpDigits::TransChange:
        return r.hexText(allowHalcTransChange ? "01" : "00");
    }
}

// The content of record k (nothing past the 14th).
void recordContent(RecordBuilder& r, int k, const RowValue& v, const comms_t& ct, int S1,
                   bool allowHalcTransChange) {
    switch (k) {
    case 1:
        return r.hexText(linkutil::tcpOpeningRecord);
    case 10:
        return r.hexText(
            textRecord(ct.regname.isEmpty() ? QStringLiteral("Register ") + ct.regno : ct.regname, S1));
    case 11:
        return r.hexText(textRecord(ct.netName, S1));
    case 12:
        return r.hexText(textRecord(ct.netPassword, S1));
    default:
        if (const char* text = linkutil::tcpTextColumn(k))
            return r.hexText(textRecord(v(QString::fromLatin1(text)), S1));
        for (const linkutil::TcpField& f : linkutil::tcpRecordFields(k))
            writeField(r, f, v, ct, allowHalcTransChange);
        return;
    }
}

// The passwords go out as hex digits (serial, HTTP) or as their characters (socket): an error report
// must show neither form. (The trace of the packets is withheld while they go.)
void keepPasswordsOutOfReports(const QVariant& ispPassword, const QString& netPassword, int S1) {
    for (const QString& p : {ispPassword.toString(), netPassword}) {
        if (p.isEmpty()) continue;
        errortrap::addSecret(p);
        errortrap::addSecret(linkutil::StrToHex(p, int16_t(qMin<qsizetype>(p.size(), S1))));
    }
}

} // namespace

bool SendTcpConfig(comms_t& ct, bool allowHalcTransChange) {
    FS_FUNC("SendTcpConfig");
    SenderExit exit(ct);
    clearLeftOut();
    // The settings carry no register type: there is nothing to check.
    ct.rs = ct.db.OpenRecordset(QStringLiteral("SELECT * FROM tblTcpConfig WHERE RegisterNumber = ?"),
                                {base::RNFormat(ct.regnoKey)});
    const int32_t m = ct.rs.RecordCount();
    (void)lookUpPluFile(ct);
    const std::optional<Transfer> target = fileTarget(ct, linkutil::tcpConfigFile, 1, {1});
    if (!target) return false;
    const int S1 = target->dsizes.sizes[0];
    const int N = target->maxrecno;

    QList<Record> records;
    const RowValue v = [&ct](const QString& column) { return ct.rs.value(column); };
    for (; !ct.rs.eof(); ct.rs.MoveNext()) {
        keepPasswordsOutOfReports(v(QStringLiteral("ISPPassword")), ct.netPassword, S1);
        for (int k = 1; k <= N; ++k) {
            RecordBuilder r;
            r.hexText(base::numToHex(k & 0xFF, 2));
            recordContent(r, k, v, ct, S1, allowHalcTransChange);
            r.padTo(0, 1 + S1);
            const std::optional<QByteArray> text = r.result();
            const int32_t rows = k == N ? 1 : 0;
            if (!text) { // never sent cut: a cut value would change the setting beside it
                leaveOut(QStringLiteral("Record %1").arg(k));
                records.append({{}, 1, rows, {}, true});
                continue;
            }
            records.append({*text, 1, rows, {}});
        }
    }
    const linkutil::WithheldTrace secret; // records 6 and 12 hold the provider's and the network password
    if (!sendRecords(ct, *target, records, {QStringLiteral("Sending TCP/IP Config"), m})) return false;
    return noneLeftOut();
}

} // namespace sending
