#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

// What the TCP/IP transports take out of the received bytes: HTTP reply lines ended by CR LF, and
// socket-protocol frames (two length bytes L, address, block, code, 0, L - 4 text bytes, sum).
namespace comms {

inline constexpr qsizetype maxReplyLine = 64 * 1024; // far above the longest packet text

// The text before the first CR LF, removed with it from the buffer; nothing while no CR LF came.
std::optional<QByteArray> takeReplyLine(QByteArray& buffer);
// A buffer that holds no CR LF within the line limit can never give a line.
bool replyLineOverflows(const QByteArray& buffer);

enum class ReplyKind { Return, Unauthorized, Status, Star, Data };

struct ReplyLine {
    ReplyKind kind = ReplyKind::Data;
    int16_t returnValue = 0; // the number after "Return=", when it is a 16-bit number
    bool returnInRange = true;
};

ReplyLine classifyReplyLine(const QByteArray& line);

enum class FrameTake { Incomplete, Frame, Malformed };

struct MwsFrame {
    QByteArray whole; // the L + 3 bytes
    QByteArray text;  // bytes 7 to L + 2
    uint8_t code = 0;
};

// Takes the first whole frame off the buffer; leaves a partial one for the next arrival. A length
// below 4 cannot hold the frame's own header and is malformed.
FrameTake takeMwsFrame(QByteArray& buffer, MwsFrame& frame);

// The wait's result for the code byte: 1 packet, 5 last packet, 6 end, -1 refused (code 130).
int16_t mwsFrameResult(uint8_t code, bool flagsOnlyForData);
bool marksLastPacket(uint8_t code); // codes "E" and "C"

} // namespace comms
