/*
 * Cuts received bytes into reply lines and frames and turns them into result values, working on
 * the caller's buffer without socket or clock. A whole unit is removed from the front; otherwise
 * the buffer stays untouched, so the caller can append and try again.
 */
#include "link/TcpTransportCodec.h"

#include <cctype>
#include <cmath>

namespace comms {

std::optional<QByteArray> takeReplyLine(QByteArray& buffer) {
    const qsizetype end = buffer.indexOf("\r\n");
    if (end < 0) return std::nullopt;
    QByteArray line = buffer.left(end);
    buffer.remove(0, end + 2);
    return line;
}

bool replyLineOverflows(const QByteArray& buffer) {
    // The two extra bytes let a line of exactly maxReplyLine characters keep its CR LF.
    return buffer.size() > maxReplyLine && buffer.left(maxReplyLine + 2).indexOf("\r\n") < 0;
}

namespace {
// The leading number of the text as the register writes it: blanks, a sign, digits and a fraction.
double leadingNumber(const QByteArray& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && (std::isdigit(uchar(text[i])) || text[i] == '.'))
        ++i;
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}
} // namespace

ReplyLine classifyReplyLine(const QByteArray& line) {
    ReplyLine reply;
    if (line.startsWith("Return=")) {
        reply.kind = ReplyKind::Return;
        const double rounded = std::nearbyint(leadingNumber(line.mid(7))); // half to even
        // Checked before the cast, because converting an out-of-range double to int16_t is
        // undefined.
        reply.returnInRange = rounded >= -32768 && rounded <= 32767;
        reply.returnValue = reply.returnInRange ? int16_t(rounded) : 0;
    } else if (line.startsWith("HTTP/1.0 401 Unauthorized")) {
        // Tested before the general status line, which would match it too.
        reply.kind = ReplyKind::Unauthorized;
    } else if (line.startsWith("HTTP/1.0 ")) {
        reply.kind = ReplyKind::Status;
    } else if (line.startsWith("*")) {
        reply.kind = ReplyKind::Star;
    }
    return reply;
}

FrameTake takeMwsFrame(QByteArray& buffer, MwsFrame& frame) {
    if (buffer.size() <= 6) return FrameTake::Incomplete;
    // Length bytes 0 and 9 mean 12 bytes in all, with 5 text bytes from index 6.
    const int length = uint8_t(buffer[0]) * 256 + uint8_t(buffer[1]);
    if (length < 4) return FrameTake::Malformed;
    if (buffer.size() < length + 3) return FrameTake::Incomplete;
    frame.whole = buffer.left(length + 3);
    frame.text = frame.whole.mid(6, length - 4);
    frame.code = uint8_t(frame.whole[4]);
    buffer.remove(0, length + 3);
    return FrameTake::Frame;
}

// Code 69 (64 + 5) gives 5. Code 131 (128 + 3) gives 6, or 1 with flagsOnlyForData.
int16_t mwsFrameResult(uint8_t code, bool flagsOnlyForData) {
    const bool last = code & 64, end = code & 128;
    if (!last && !end) return 1;
    if ((code & 63) == 3 && flagsOnlyForData) return 1;
    if (last) return 5;
    return code == 130 ? -1 : 6;
}

bool marksLastPacket(uint8_t code) {
    return code == 'E' || code == 'C';
}

} // namespace comms
