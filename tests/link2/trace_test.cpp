#include "base/ProgramNames.h"
#include "link/LinkLog.h"
#include "link/TcpConversation.h"
#include "link2_helpers.h"

using namespace comms;

namespace {
// Collects the comms log's trace lines while debugging mode is on.
struct TraceLines {
    QStringList lines;
    TraceLines() {
        startup::bDebugMode = true;
        linkLogSinks().commsLogOpen = [] { return true; };
        linkLogSinks().trace = [this](const QString& line) { lines << line; };
    }
    ~TraceLines() {
        startup::bDebugMode = false;
        linkLogSinks() = LinkLogSinks{};
    }
};
} // namespace

TEST(LinkTrace, CredentialsNeverReachTheCommsLog) {
    EXPECT_EQ(
        maskedCredentials("GET /comms.cgi?job=ct HTTP/1.0\r\nAuthorization: Basic YWRtaW46c2VjcmV0\r\n\r\n"),
        "GET /comms.cgi?job=ct HTTP/1.0\r\nAuthorization: Basic ****\r\n\r\n");
    EXPECT_EQ(maskedCredentials("Authorization: Basic abc"), "Authorization: Basic ****");
    EXPECT_EQ(maskedCredentials("/HDR1/11"), "/HDR1/11");

    TraceLines trace;
    LinkOverTransport link(commsWeb);
    EXPECT_EQ(registerCommsTest(link.ct()), 1);
    const QString all = trace.lines.join('\n');
    EXPECT_TRUE(all.contains("Authorization: Basic ****")) << all.toStdString();
    EXPECT_FALSE(all.contains("YWRtaW46c2VjcmV0"));
    EXPECT_FALSE(all.contains("secret"));
    EXPECT_TRUE(all.contains("Recv: Return=1"));
}
