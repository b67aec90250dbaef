/*
 * Builds the outgoing packet for each transport and checks the serial frames that come in.
 * buildPacket picks the form from commsType: a serial frame, an HTTP request head for a web job
 * with serial frames for its other packets, a binary frame with its length in front, or a quoted
 * line. serialFrame and scanSerialFrame are each other's reverse and share one checksum. Nothing
 * is kept here between calls; the block number and job flags are read from comms_t, so sendJob
 * sets the flags before the request head is built.
 */
#include "link/Framing.h"

#include "base/AnsiText.h"
#include "base/Config.h"
#include "linkutil/RegisterNumbers.h"

#include "platform/socket/SocketControl.h"

#include <QStringList>

namespace comms {
namespace {

bool inChecksumSet(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '/' || c == '-' || c == 'H' || c == 'R';
}

QByteArray checksumText(int16_t sum) {
    return sum < 0 ? QByteArray("FF") : base::numToHex(sum, 2);
}

int localAddressByte(const runstate::comms_t& ct) {
    if (ct.Winsock) {
        const QStringList parts = ct.Winsock->localIP().split(QLatin1Char('.'));
        if (parts.size() == 4) return parts[3].toInt() & 0xFF;
    }
    return 0;
}

} // namespace

// A Count of 0 takes the whole message, up to 9999 bytes. The serial sum is the low byte of the
// negated total, so "01" (48 + 49 = 97) gives 159, sent as 9F; a character outside the set gives
// -1, which no real sum can be.
int16_t calc_checksum(QByteArrayView Message, int Count, int checksumType) {
    if (Count == 0) Count = 9999;
    int32_t sum = 0;
    const qsizetype n = std::min<qsizetype>(Message.size(), Count);
    for (qsizetype i = 0; i < n; ++i) {
        const char c = Message[i];
        if (checksumType == checksumSerial && !inChecksumSet(c)) return -1;
        sum += static_cast<uint8_t>(c);
    }
    if (checksumType == checksumSerial) return static_cast<int16_t>((-sum) & 0xFF);
    return static_cast<int16_t>(sum & 0xFF);
}

QByteArray serialFrame(int32_t block, const QByteArray& text) {
    QByteArray body;
    body.reserve(text.size() + 1);
    // Negative block numbers also become one digit: 12 gives 2 and -1 gives 9.
    body += static_cast<char>('0' + ((block % 10) + 10) % 10);
    body += text;
    QByteArray frame;
    frame.reserve(body.size() + 4);
    frame += STX;
    frame += body;
    frame += checksumText(calc_checksum(body, 0, checksumSerial));
    frame += CR;
    return frame;
}

QByteArray httpRequestHead(const runstate::comms_t& ct, const QByteArray& job) {
    const bool synchronous = base::getConfig(base::cfgSynchronousTcpipComms).toBool();
    QByteArray head = ct.isSendJob ? "POST" : "GET";
    head += " /";
    if (synchronous && ct.isRamSendJob) head += 's';
    head += "comms.cgi?job=" + job + " HTTP/1.0\r\n";
    head += "Authorization: Basic " +
            base::encodeBase64(base::toAnsi(ct.netName) + ':' + base::toAnsi(ct.netPassword));
    head += "\r\n\r\n";
    return head;
}

QByteArray mwsFrame(int localAddressByte, int32_t block, int code, const QByteArray& text) {
    // The length field has two bytes and counts the text and the four bytes before it, not itself
    // or the checksum, so 65531 + 4 = 65535 is its limit.
    if (text.size() > 65531) return {};
    const int length = static_cast<int>(text.size()) + 4;
    QByteArray frame;
    frame.reserve(length + 3);
    frame += static_cast<char>(length / 256);
    frame += static_cast<char>(length % 256);
    frame += static_cast<char>(localAddressByte & 0xFF);
    frame += static_cast<char>(block & 0xFF);
    frame += static_cast<char>(code & 0xFF);
    frame += '\0';
    frame += text;
    // The sum covers the length bytes too. The size is passed because a Count of 0 would stop the
    // sum at 9999 bytes.
    frame += static_cast<char>(calc_checksum(frame, static_cast<int>(frame.size()), checksumSocket));
    return frame;
}

QByteArray kbdLine(const QByteArray& text) {
    return '"' + text + '"';
}

// Other file numbers give an empty name, on which kbdSendJob fails.
QString kbdFileName(int fileNumber, int kbdFileNumber) {
    const char* prefix = nullptr;
    switch (fileNumber) {
    case 0xB3:
        prefix = "Ddp";
        break;
    case 0xC3:
        prefix = "Fkl";
        break;
    case 0xCC:
        prefix = "Ksz";
        break;
    case 0xCD:
        prefix = "Kdn";
        break;
    case 0xCE:
        prefix = "Kat";
        break;
    default:
        return {};
    }
    return QLatin1String(prefix) + base::NNFormat(kbdFileNumber, QStringLiteral("00")) + QLatin1String(".kb");
}

QByteArray buildPacket(const runstate::comms_t& ct, runstate::pktType_t pktType, const QByteArray& Text,
                       bool lastFlag, bool endFlag) {
    switch (ct.commsType) {
    case runstate::commsSerial:
        return serialFrame(ct.send.block, Text);
    case runstate::commsWeb:
        return pktType == runstate::pktJob ? httpRequestHead(ct, Text) : serialFrame(ct.send.block, Text);
    case runstate::commsMws: {
        // Only this frame carries the two flags, as 64 and 128 added to the packet type.
        const int code = static_cast<int>(pktType) + (lastFlag ? 64 : 0) + (endFlag ? 128 : 0);
        return mwsFrame(localAddressByte(ct), ct.send.block, code, Text);
    }
    case runstate::commsFile:
        return kbdLine(Text);
    default:
        return {};
    }
}

SerialFrameScan scanSerialFrame(const QByteArray& received) {
    SerialFrameScan scan;
    const qsizetype cr = received.indexOf(CR);
    if (cr < 0) {
        scan.check = received.size() > maxReceivedFrame ? FrameCheck::BadPacket : FrameCheck::Incomplete;
        return scan;
    }
    const qsizetype p = cr + 1; // the frame's length up to and with its CR
    // The shortest frame has six bytes: STX, block digit, one text character, two checksum digits
    // and CR, so an empty text is refused.
    if (p <= 5 || received[0] != STX || received[1] < '0' || received[1] > '9') {
        scan.check = FrameCheck::BadPacket;
        return scan;
    }
    // The body runs from the block digit to the last text character, leaving out STX, checksum and
    // CR: 2 bytes of a 6-byte frame.
    const QByteArrayView body(received.constData() + 1, p - 4);
    const int16_t sum = calc_checksum(body, static_cast<int>(body.size()), checksumSerial);
    const int16_t given = base::scan_hexbyte(QByteArrayView(received.constData() + p - 3, 2));
    if (sum < 0 || given < 0 || sum != given) {
        scan.check = FrameCheck::BadChecksum;
        return scan;
    }
    scan.check = FrameCheck::Good;
    scan.blockDigit = received[1] - '0';
    scan.text = received.mid(2, p - 5);
    return scan;
}

} // namespace comms
