/*
 * Seeds a log file with one line, writes through the log functions and compares the whole file
 * afterwards; also checks that the sales totals are zeroed. Options are process-wide, so the
 * fixture puts the defaults back at its end.
 */
#include "linkutil/TlMiscLog.h"
#include "linkutil_helpers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace linkutil;

namespace {
struct LogFile {
    testsupport::WorkDir dir;
    LogFile() { dir.write("PalquinLog.Txt", "earlier\r\n"); }
    ~LogFile() { fixture::setOptions({}); }
    QByteArray text() const { return dir.read("PalquinLog.Txt"); }
};

struct OpenLog : LogFile {
    // The base struct is built first, so the seed line is on disk before the log opens on it.
    std::optional<fixture::OpenCommsLog> open{std::in_place, dir.file("PalquinLog.Txt")};
    QByteArray closedText() {
        // Closes the log before reading, so the comparison sees the finished file.
        open.reset();
        return text();
    }
};
} // namespace

TEST(CommsLogLines, AppendsTheTextAsItCame) {
    OpenLog log;
    WriteToTavikLinkCommsLog("");
    WriteToTavikLinkCommsLog("one\r\ntwo");
    // The character E9 must arrive as that single byte, not as a two-byte UTF-8 sequence.
    WriteToTavikLinkCommsLog(QStringLiteral("Send: <STX>caf") + QChar(0xE9));
    EXPECT_EQ(log.closedText(), QByteArray("earlier\r\n\r\none\r\ntwo\r\nSend: <STX>caf\xE9\r\n"));
}

TEST(CommsLogLines, NothingWhileTheLogIsClosed) {
    LogFile log;
    WriteToTavikLinkCommsLog("lost");
    fixture::setOptions("debuggingmode = True\r\n");
    logTrace("lost too");
    EXPECT_EQ(log.text(), QByteArray("earlier\r\n"));
}

TEST(CommsLogLines, TraceOnlyInDebuggingMode) {
    OpenLog log;
    logTrace("Recv: off");
    fixture::setOptions("debuggingmode = True\r\n");
    logTrace("Recv: <ACK>");
    EXPECT_EQ(log.closedText(), QByteArray("earlier\r\nRecv: <ACK>\r\n"));
}

TEST(CollectedSales, ZeroedByInit) {
    totalSales = {12345, 2, 3};
    // Logging the totals leaves them as they were.
    BraskLogTotalSales("PLU Sales");
    EXPECT_EQ(totalSales.total, 12345);
    initTotalSales();
    EXPECT_EQ(totalSales.total, 0);
    EXPECT_EQ(totalSales.second, 0);
    EXPECT_EQ(totalSales.third, 0);
    totalSales.second = 5;
    initTotalSales();
    EXPECT_EQ(totalSales.second, 0);
}
