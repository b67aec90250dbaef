#include "linkutil/LinkNeighbours.h"
#include "linkutil/TlMiscLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace linkutil;

namespace {
struct OpenLog {
    testsupport::WorkDir dir;
    OpenLog() {
        dir.write("PalquinLog.Txt", "earlier\r\n");
        nb::openCommsLog(dir.file("PalquinLog.Txt"));
    }
    ~OpenLog() {
        nb::closeCommsLog();
        nb::setOptionForTests(optionDebuggingMode, false);
    }
    QByteArray text() const { return dir.read("PalquinLog.Txt"); }
};
} // namespace

TEST(CommsLogLines, AppendsTheTextAsItCame) {
    OpenLog log;
    WriteToTavikLinkCommsLog("");
    WriteToTavikLinkCommsLog("one\r\ntwo");
    WriteToTavikLinkCommsLog(QStringLiteral("Send: <STX>caf") + QChar(0xE9));
    EXPECT_EQ(log.text(), QByteArray("earlier\r\n\r\none\r\ntwo\r\nSend: <STX>caf\xE9\r\n"));
}

TEST(CommsLogLines, NothingWhileTheLogIsClosed) {
    testsupport::WorkDir dir;
    dir.write("PalquinLog.Txt", "earlier\r\n");
    WriteToTavikLinkCommsLog("lost");
    nb::setOptionForTests(optionDebuggingMode, true);
    logTrace("lost too");
    nb::setOptionForTests(optionDebuggingMode, false);
    EXPECT_EQ(dir.read("PalquinLog.Txt"), QByteArray("earlier\r\n"));
}

TEST(CommsLogLines, TraceOnlyInDebuggingMode) {
    OpenLog log;
    logTrace("Recv: off");
    nb::setOptionForTests(optionDebuggingMode, true);
    logTrace("Recv: <ACK>");
    EXPECT_EQ(log.text(), QByteArray("earlier\r\nRecv: <ACK>\r\n"));
}

TEST(CollectedSales, ZeroedByInit) {
    totalSales = {12345, 2, 3};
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
