/*
 * Checks that the login sent to the register is masked before a request is written to the comms
 * log. maskedCredentials is tried on its own first; then a web test call runs with tracing on, and
 * the logged lines are searched.
 */
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "link/TcpConversation.h"
#include "link2_helpers.h"
#include "support/TestSupport.h"

using namespace comms;

namespace {
// Collects the comms log's trace lines while comms logging, the debugging flag and option 2 are on.
struct TraceLines {
    testsupport::CommsLogFile log;
    TraceLines() {
        testsupport::setOptions("debuggingmode = y\r\n");
        database::OpenTheLogFile();
        startup::bDebugMode = true;
    }
    ~TraceLines() {
        startup::bDebugMode = false;
        testsupport::setOptions({});
    }
    QStringList lines() const { return log.lines(); }
};
} // namespace

TEST(LinkTrace, CredentialsNeverReachTheCommsLog) {
    EXPECT_EQ(
        maskedCredentials("GET /comms.cgi?job=ct HTTP/1.0\r\nAuthorization: Basic YWRtaW46c2VjcmV0\r\n\r\n"),
        "GET /comms.cgi?job=ct HTTP/1.0\r\nAuthorization: Basic ****\r\n\r\n");
    EXPECT_EQ(maskedCredentials("Authorization: Basic abc"), "Authorization: Basic ****");
    EXPECT_EQ(maskedCredentials("/HDR1/11"), "/HDR1/11");

    // Tracing has to be on before the link talks, or the request would be missing from the log.
    TraceLines trace;
    LinkOverTransport link(commsWeb);
    EXPECT_EQ(registerCommsTest(link.ct()), LinkResult::done);
    const QString all = trace.lines().join('\n');
    // Finding the masked line and the reply shows that the exchange was logged; without them the
    // two absences would prove nothing.
    EXPECT_TRUE(all.contains("Authorization: Basic ****")) << all.toStdString();
    EXPECT_FALSE(all.contains("YWRtaW46c2VjcmV0"));
    EXPECT_FALSE(all.contains("secret"));
    EXPECT_TRUE(all.contains("Recv: Return=1"));
}
