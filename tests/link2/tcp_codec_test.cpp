/*
 * Checks the taking apart of what the register sends over TCP: text lines from HTTP and binary
 * frames from the socket. Received bytes are added to a buffer, and the take functions remove one
 * complete unit from its front and leave the rest for the next call, since TCP keeps no message
 * borders. classifyReplyLine and mwsFrameResult then tell what a unit means.
 */
#include "link/TcpTransportCodec.h"

#include <gtest/gtest.h>

using namespace comms;

TEST(HttpReplyLines, JoinedAndSplitLines) {
    QByteArray buffer = "0102\r\nReturn=1\r\n";
    EXPECT_EQ(takeReplyLine(buffer), "0102");
    EXPECT_EQ(takeReplyLine(buffer), "Return=1");
    EXPECT_FALSE(takeReplyLine(buffer));
    buffer = "ABCD\r";
    // A CR alone does not end a line; its LF may come with the next bytes.
    EXPECT_FALSE(takeReplyLine(buffer));
    buffer += "\nEF";
    EXPECT_EQ(takeReplyLine(buffer), "ABCD");
    EXPECT_EQ(buffer, "EF");
    EXPECT_FALSE(replyLineOverflows(QByteArray(maxReplyLine, 'A')));
    EXPECT_TRUE(replyLineOverflows(QByteArray(maxReplyLine + 3, 'A')));
}

TEST(HttpReplyLines, Kinds) {
    struct Case {
        const char* line;
        ReplyKind kind;
        int value;
        bool inRange;
    };
    // The leading number of a Return value counts and the rest is ignored: 12abc gives 12, 2.5
    // gives 2, x7 or nothing gives 0. A number too large also gives 0, but with returnInRange
    // false, which sets it apart from a real 0.
    const Case cases[] = {
        {"Return=1", ReplyKind::Return, 1, true},
        {"Return=0", ReplyKind::Return, 0, true},
        {"Return=", ReplyKind::Return, 0, true},
        {"Return=x7", ReplyKind::Return, 0, true},
        {"Return= 12abc", ReplyKind::Return, 12, true},
        {"Return=-3", ReplyKind::Return, -3, true},
        {"Return=2.5", ReplyKind::Return, 2, true},
        {"Return=99999", ReplyKind::Return, 0, false},
        {"HTTP/1.0 401 Unauthorized", ReplyKind::Unauthorized, 0, true},
        {"HTTP/1.0 200 OK", ReplyKind::Status, 0, true},
        {"*12", ReplyKind::Star, 0, true},
        {"/HDR1/11", ReplyKind::Data, 0, true},
        {"", ReplyKind::Data, 0, true},
    };
    for (const Case& c : cases) {
        const ReplyLine r = classifyReplyLine(c.line);
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_EQ(r.returnValue, c.value) << c.line;
        EXPECT_EQ(r.returnInRange, c.inRange) << c.line;
    }
}

namespace {
// The length covers the four bytes before the text and the text, not its own two bytes or the sum.
// For ABC it is 7, and the frame has 2 + 7 + 1 = 10 bytes. The sum adds up all bytes before it,
// modulo 256.
QByteArray frame(uint8_t code, const QByteArray& text) {
    const int l = int(text.size()) + 4;
    QByteArray f;
    f += char(l / 256);
    f += char(l % 256);
    f += char(5);
    f += char(1);
    f += char(code);
    f += char(0);
    f += text;
    uint8_t sum = 0;
    for (char c : f)
        sum = uint8_t(sum + uint8_t(c));
    return f + char(sum);
}
} // namespace

TEST(MwsFrames, SplitJoinedAndMalformed) {
    const QByteArray a = frame(4, "ABC"), b = frame(68, QByteArray(300, 'z'));
    QByteArray buffer = a.left(3);
    MwsFrame f;
    EXPECT_EQ(takeMwsFrame(buffer, f), FrameTake::Incomplete);
    buffer += a.mid(3, 5);
    EXPECT_EQ(takeMwsFrame(buffer, f), FrameTake::Incomplete);
    buffer += a.mid(8) + b.left(b.size() / 2);
    ASSERT_EQ(takeMwsFrame(buffer, f), FrameTake::Frame);
    EXPECT_EQ(f.text, "ABC");
    EXPECT_EQ(f.whole, a);
    EXPECT_EQ(f.code, 4);
    EXPECT_EQ(buffer, b.left(b.size() / 2)); // the half frame stays
    EXPECT_EQ(takeMwsFrame(buffer, f), FrameTake::Incomplete);
    buffer += b.mid(b.size() / 2);
    ASSERT_EQ(takeMwsFrame(buffer, f), FrameTake::Frame);
    EXPECT_EQ(f.text.size(), 300);
    EXPECT_TRUE(buffer.isEmpty());

    // A length of 3 cannot cover even the four fixed bytes, so waiting for more data would not
    // help: Malformed, not Incomplete.
    QByteArray shortLength = QByteArray::fromHex("00030000040000");
    EXPECT_EQ(takeMwsFrame(shortLength, f), FrameTake::Malformed);
}

TEST(MwsFrames, ResultOfTheCodeByte) {
    EXPECT_EQ(mwsFrameResult(4, true), 1);
    EXPECT_EQ(mwsFrameResult(68, true), 5);
    EXPECT_EQ(mwsFrameResult(69, true), 5);
    EXPECT_EQ(mwsFrameResult(67, true), 1); // an FDS header with the last flag, reading a file
    EXPECT_EQ(mwsFrameResult(67, false), 5);
    EXPECT_EQ(mwsFrameResult(130, true), -1);
    EXPECT_EQ(mwsFrameResult(132, true), 6);
    EXPECT_TRUE(marksLastPacket(69));
    EXPECT_TRUE(marksLastPacket(67));
    // 68 gives result 5 but does not mark the last packet, while 67 marks it and can still give 1,
    // so neither function can stand in for the other.
    EXPECT_FALSE(marksLastPacket(68));
}
