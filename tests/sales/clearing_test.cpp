#include "database/CommsLog.h"
#include "link/LinkTiming.h"
#include "runstate/LinkFlags.h"
#include "sales/TlRJE.h"
#include "sales_helpers.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>

#include <optional>

#include <gtest/gtest.h>

using namespace sales;
using namespace salestest;

namespace {

// The comms log open for the life of a scope: the rows of the sections that ran go with it.
class OpenCommsLog {
public:
    OpenCommsLog() { database::OpenTheLogFile(); }
    ~OpenCommsLog() { database::CloseTheLogFile(); }

private:
    testsupport::CommsLogFile file;
};

// ---- The job texts.

TEST(ClearingJobs, TextsByKindAndModel) {
    const QByteArray range14 = "//00000000000001-99999999999999/";
    const struct {
        ClearKind kind;
        int regtype;
        int print;
        const char* report;
        int digits;
        QByteArray job;
    } cases[] = {
        {ClearKind::Clerk, 107, 3, "0140", 14, "/32-11/0150/"},
        {ClearKind::Clerk, 360, 3, "0140", 14, "/32-31/0140////07/"},
        {ClearKind::Clerk, 370, 2, "0240", 14, "/32-21/0240/"},
        {ClearKind::Cashier, 160, 3, "0150", 14, "/32-11/0150/"},
        {ClearKind::Cashier, 380, 3, "0150", 14, "/32-31/0150////02/"},
        {ClearKind::Cashier, 370, 3, "0150", 14, "/32-31/0150/"},
        {ClearKind::Plu, 107, 3, "0120", 14, "/32-11/0120///"},
        {ClearKind::Plu, 160, 3, "0120", 14, "/32-11/0120//0001-0500/"},
        {ClearKind::Plu, 350, 0, "0120", 14, "/32-01/0120//0001-9999/"},
        {ClearKind::Plu, 360, 3, "0120", 14, "/32-31/0120////03/"},
        {ClearKind::Plu, 370, 3, "0120", 14, "/32-31/0120" + range14},
        {ClearKind::Plu, 370, 3, "0220", 14, "/32-31/0220" + range14},
        {ClearKind::Plu, 362, 3, "0120", 4, "/32-31/0120//0001-9999/"}, // not a KV-360
        {ClearKind::Ean, 370, 1, "0109", 14, "/32-11/0109/"},
        {ClearKind::Transaction, 107, 3, "0100", 14, "/32-11/0100/"},
        {ClearKind::Transaction, 160, 3, "0100", 14, "/32-11/0100/"},
        {ClearKind::Transaction, 360, 3, "0100", 14, "/32-31/0100////05/"},
        {ClearKind::Transaction, 370, 3, "0200", 14, "/32-31/0200/"},
        {ClearKind::Hourly, 160, 3, "0160", 14, "/32-11/0160/"},
        {ClearKind::Hourly, 380, 3, "0160", 14, "/32-31/0160////06/"},
        {ClearKind::Hourly, 370, 0, "0160", 14, "/32-01/0160/"},
        {ClearKind::Customer, 370, 3, "0120", 14, "/32-31/0120" + range14},
        {ClearKind::Customer1, 380, 3, "", 0, "/32-31/028A////03/"},
        {ClearKind::Customer2, 360, 2, "", 0, "/32-21/028B////03/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clearingJobText(c.kind, c.regtype, c.print, QString::fromLatin1(c.report), c.digits), c.job)
            << c.regtype << " " << c.job.constData();
}

// ---- Clearing a register over the wire.

class Clearing : public ::testing::Test {
protected:
    explicit Clearing(int transport = runstate::commsSerial, int regtype = 370) : r(transport, regtype) {}
    void SetUp() override {
        if (r.ct().regtype == 380 || r.ct().regtype == 360)
            loadKv380Sales(r.sales);
        else
            loadMcB370Sales(r.sales);
    }
    bool clear(bool includeClerks = true) {
        r.storeDirectory();
        return ZedTheRegister(r.ct(), includeClerks);
    }
    SalesRegister r;
};

TEST_F(Clearing, McB370ClearsKindByKind) {
    {
        OpenCommsLog log; // the rows of the sections go with the comms log
        EXPECT_TRUE(clear());
    }
    const QByteArray range = "//00000000000001-99999999999999/";
    EXPECT_EQ(r.reportJobs(),
              (QList<QByteArray>{"/32-31/0140/", "/32-31/0150/", "/32-31/0120" + range, "/32-31/0109/",
                                 "/32-31/0100/", "/32-31/0160/", "/32-31/0120" + range}));
    EXPECT_TRUE(r.sales.totalsCleared());
    EXPECT_EQ(r.rowSummaries(),
              (QStringList{"Clearing Clerk Sales|Ok|", "Clearing Cashier Sales|Ok|", "Clearing PLU Sales|Ok|",
                           "Clearing EAN Sales|Ok|", "Clearing Transaction Sales|Ok|",
                           "Clearing Hourly Sales|Ok|", "Clearing Customer Sales|Ok|"}));
}

TEST_F(Clearing, PrintControlOptions) {
    setOptions("reportprintcontrol = 2\r\npluReportPrintControl = 0\r\neanreportprintcontrol = 0\r\n");
    EXPECT_TRUE(clear());
    for (const QByteArray& job : r.reportJobs())
        EXPECT_TRUE(job.startsWith("/32-21/")) << job.constData();
    r.link.reg.jobs.clear();
    setOptions("reportprintcontrol = 3\r\npluReportPrintControl = 0\r\neanreportprintcontrol = 1\r\n");
    EXPECT_TRUE(ZedTheRegister(r.ct(), true));
    EXPECT_EQ(r.reportJobs().value(2).left(7), "/32-01/");
    EXPECT_EQ(r.reportJobs().value(3), "/32-11/0109/");
    EXPECT_EQ(r.reportJobs().value(0).left(7), "/32-31/");
}

TEST_F(Clearing, UseTermFileTakesTheZ2ReportNumbersButNotForHours) {
    setOptions("usetermfile = True\r\n");
    r.sales.resets.insert("0220", {{0x11, 9}});
    EXPECT_TRUE(clear(false));
    const QList<QByteArray> jobs = r.reportJobs();
    ASSERT_EQ(jobs.size(), 5);
    EXPECT_TRUE(jobs[0].startsWith("/32-31/0220//")); // PLU
    EXPECT_EQ(jobs[1], "/32-31/0209/");               // EAN
    EXPECT_EQ(jobs[2], "/32-31/0200/");               // transactions: field 9 of the department file
    EXPECT_EQ(jobs[3], "/32-31/0160/");
    EXPECT_EQ(r.rowSummaries().value(0), "Clearing Clerk/Cashier Sales|Failed|User Skipped Clerk/Cashier");
}

TEST_F(Clearing, RefusedJobsAreSentAgainAfterAPause) {
    comms::LinkTiming t = comms::linkTiming();
    t.rjeRetryPauseMs = 20;
    comms::ScopedLinkTiming shorter(t);
    r.sales.refuseReports = 3;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(clear(false));
    EXPECT_GE(clock.elapsed(), 3 * 20);
    EXPECT_EQ(r.reportJobs().mid(0, 4), QList<QByteArray>(4, r.reportJobs().value(0)));
    EXPECT_EQ(r.reportJobs().size(), 3 + 5);
}

// The row of a section that ran, Ok or failed, is written only while the comms log is open; the rows
// of skipped kinds and of clerks left out always are.
TEST(ClearingRows, SectionRowsOnlyWithTheCommsLogOpen) {
    const QStringList skipped{"Clearing Clerk/Cashier Sales|Failed|User Skipped Clerk/Cashier",
                              "Clearing EAN Sales|Failed|Skipped - previous job failed",
                              "Clearing Transaction Sales|Failed|Skipped - previous job failed",
                              "Clearing Hourly Sales|Failed|Skipped - previous job failed",
                              "Clearing Customer Sales|Failed|Skipped - previous job failed"};
    const struct {
        bool logOpen;
        bool pluRefused;
        QStringList rows;
    } cases[] = {
        {false, false, {"Clearing Clerk/Cashier Sales|Failed|User Skipped Clerk/Cashier"}},
        {true,
         false,
         {"Clearing Clerk/Cashier Sales|Failed|User Skipped Clerk/Cashier", "Clearing PLU Sales|Ok|",
          "Clearing EAN Sales|Ok|", "Clearing Transaction Sales|Ok|", "Clearing Hourly Sales|Ok|",
          "Clearing Customer Sales|Ok|"}},
        {false, true, skipped},
        {true, true,
         QStringList{skipped[0], "Clearing PLU Sales|Failed|No register detected"} + skipped.mid(1)},
    };
    comms::LinkTiming t = comms::linkTiming();
    t.rjeRetryPauseMs = 1;
    comms::ScopedLinkTiming shorter(t);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.logOpen ? "log open" : "log closed") +
                     (c.pluRefused ? ", PLU refused" : ""));
        SalesRegister r(runstate::commsSerial, 370);
        loadMcB370Sales(r.sales);
        if (c.pluRefused) r.sales.refusedReports = {"0120"};
        r.storeDirectory();
        std::optional<OpenCommsLog> log;
        if (c.logOpen) log.emplace();
        EXPECT_EQ(ZedTheRegister(r.ct(), false), !c.pluRefused);
        EXPECT_EQ(r.reportJobs().size(), c.pluRefused ? 10 : 5);
        EXPECT_EQ(r.rowSummaries(), c.rows);
    }
}

TEST_F(Clearing, OpenGlusRetryThenCancel) {
    r.sales.refusedReports = {"0140"};
    r.prompts.answerMsg(platform::vbRetry);
    r.prompts.answerMsg(platform::vbCancel);
    OpenCommsLog log;
    EXPECT_FALSE(clear());
    EXPECT_EQ(r.reportJobs(), (QList<QByteArray>{"/32-31/0140/", "/32-31/0140/"}));
    EXPECT_TRUE(runstate::bStopComms);
    ASSERT_EQ(r.prompts.messages().size(), 2);
    const auto asked = r.prompts.messages().first();
    EXPECT_EQ(asked.title, "Error Clearing Clerk Sales");
    EXPECT_EQ(asked.style, platform::vbRetryCancel + platform::vbQuestion);
    EXPECT_EQ(asked.prompt,
              "Register 000042, an MC-B370, appears to have some open GLU's.  Palquin Link cannot clear "
              "the Clerk Sales while GLU's are open.  If you wish to continue, please close the GLU's "
              "and press Retry, else press Cancel, and Clerk Sales won't be cleared.");
    EXPECT_EQ(r.rowSummaries(),
              (QStringList{"Clearing Clerk Sales|Failed|Not Cleared - Open GLU's",
                           "Clearing Clerk Sales|Failed|User Aborted",
                           "Clearing Cashier Sales|Failed|Skipped - previous job failed",
                           "Clearing PLU Sales|Failed|Skipped - previous job failed",
                           "Clearing EAN Sales|Failed|Skipped - previous job failed",
                           "Clearing Transaction Sales|Failed|Skipped - previous job failed",
                           "Clearing Hourly Sales|Failed|Skipped - previous job failed",
                           "Clearing Customer Sales|Failed|Skipped - previous job failed"}));
}

TEST_F(Clearing, StopEndsTheAttemptsWithoutTheQuestion) {
    r.sales.refusedReports = {"0140"};
    r.sales.onJobArrived = [](const QByteArray& job) {
        if (job.startsWith("/32-")) runstate::bStopComms = true;
    };
    OpenCommsLog log;
    EXPECT_FALSE(clear());
    EXPECT_EQ(r.reportJobs().size(), 1);
    EXPECT_TRUE(r.prompts.messages().isEmpty());
    EXPECT_EQ(r.rowSummaries().value(0), "Clearing Clerk Sales|Failed|User Aborted");
}

TEST_F(Clearing, EnteredStoppedItSendsNothing) {
    runstate::bStopComms = true;
    EXPECT_FALSE(clear());
    EXPECT_TRUE(r.jobs().isEmpty());
    EXPECT_EQ(r.rowSummaries().value(0), "Clearing Cashier Sales|Failed|Skipped - previous job failed");
    EXPECT_EQ(r.rowSummaries().size(), 6); // the clerk's row goes with the comms log only
}

TEST_F(Clearing, SkipDuzuzZricClearsNothing) {
    setOptions("skipduzuzzric = True\r\n");
    EXPECT_TRUE(clear());
    EXPECT_TRUE(r.jobs().isEmpty());
    EXPECT_TRUE(r.rows().isEmpty());
}

TEST_F(Clearing, WithoutAPluFileOrItsKeySizeNothingIsSent) {
    r.sales.files.remove(0x11);
    r.link.reg.files.remove(0x11);
    EXPECT_FALSE(clear());
    EXPECT_TRUE(r.rows().isEmpty()); // no PLU file: nothing sent and no row
    r.sales.addFile(0x11, 0, QList<int>(31, 1));
    EXPECT_FALSE(clear());
    EXPECT_EQ(r.rowSummaries(), QStringList{"Clear ECR Sales|Failed|PLU file incorrectly setup"});
    EXPECT_TRUE(r.jobs().isEmpty());
}

TEST(ClearingModels, Type107ClearsItsClerksAnd160ItsCashiersWithTheFixedJobs) {
    for (int type : {107, 160}) {
        SalesRegister r(runstate::commsSerial, type);
        r.sales.addFile(0x11, 2, {2, 0, 3, 12, 0, 0, 0, 9});
        r.sales.addFile(0x51, 1, {1, 2, 0, 12});
        r.sales.addFile(0x52, 2, {0, 0, 0, 0, 0, 0, 0, 9, 9});
        r.storeDirectory();
        EXPECT_TRUE(ZedTheRegister(r.ct(), true));
        const QList<QByteArray> expected =
            type == 107 ? QList<QByteArray>{"/32-11/0150/", "/32-11/0120///", "/32-11/0100/", "/32-11/0160/"}
                        : QList<QByteArray>{"/32-11/0150/", "/32-11/0120//0001-0500/", "/32-11/0100/",
                                            "/32-11/0160/"};
        EXPECT_EQ(r.reportJobs(), expected) << type;
    }
}

// Over HTTP the register's own result comes back: -1 shows Ok only for the customer job; from another
// job every later section is skipped and the clearing fails.
TEST(ClearingHttp, MinusOneFailsEveryJobButTheCustomerJob) {
    {
        SalesRegister r(runstate::commsWeb, 370);
        loadMcB370Sales(r.sales);
        r.storeDirectory();
        r.sales.httpRefusal = -1;
        r.sales.refusedReports = {"0109"};
        OpenCommsLog log;
        EXPECT_FALSE(ZedTheRegister(r.ct(), false));
        EXPECT_EQ(r.reportJobs().count("/32-31/0109/"), 10);
        EXPECT_TRUE(r.rowSummaries().contains("Clearing EAN Sales|Failed|ECR reported a failure"));
        EXPECT_TRUE(
            r.rowSummaries().contains("Clearing Transaction Sales|Failed|Skipped - previous job failed"));
        EXPECT_TRUE(
            r.rowSummaries().contains("Clearing Customer Sales|Failed|Skipped - previous job failed"));
    }
    {
        SalesRegister r(runstate::commsWeb, 370);
        loadMcB370Sales(r.sales);
        r.storeDirectory();
        setOptions("usetermfile = True\r\n"); // the PLU job reads "0220", the customer job "0120"
        r.sales.httpRefusal = -1;
        r.sales.refusedReports = {"0120"};
        EXPECT_TRUE(ZedTheRegister(r.ct(), false));
        EXPECT_EQ(r.reportJobs().size(), 4 + 10); // every attempt of the customer job is answered -1
        EXPECT_EQ(r.rowSummaries(),
                  QStringList{"Clearing Clerk/Cashier Sales|Failed|User Skipped Clerk/Cashier"});
    }
}

// Over HTTP a refusal comes back as the register's own -1. The clearing is True only when every job
// that was due was accepted, the customer job of a model other than the KV-360 and KV-380 counting
// -1 as accepted; a Z read reports what the clearing gives. The jobs are the same either way.
TEST(ClearingHttp, ResultOfTheClearingAndOfTheZRead) {
    comms::LinkTiming t = comms::linkTiming();
    t.rjeRetryPauseMs = 1;
    t.statusPollPauseMs = 1;
    comms::ScopedLinkTiming shorter(t);
    const QByteArray range = "//00000000000001-99999999999999/";
    const QList<QByteArray> mcB370 = {"/32-31/0140/", "/32-31/0150/", "/32-31/0120" + range, "/32-31/0109/",
                                      "/32-31/0100/", "/32-31/0160/", "/32-31/0120" + range};
    const QList<QByteArray> kv380 = {"/32-31/0140////07/", "/32-31/0150////02/", "/32-31/0120////03/",
                                     "/32-31/0100////05/", "/32-31/0160////06/", "/32-31/028A////03/",
                                     "/32-31/028B////03/"};
    // With option 0 the PLU job names "0220" and the customer job "0120", so the customer job alone
    // can be refused.
    const QList<QByteArray> z2 = {"/32-31/0240/", "/32-31/0250/", "/32-31/0220" + range,
                                  "/32-31/0209/", "/32-31/0200/", "/32-31/0160/"};
    const struct {
        const char* name;
        int regtype;
        const char* refused; // the report number answered -1
        bool useTermFile;
        QList<QByteArray> jobs;
        bool result;
        int missingFile = 0; // a file the register does not have
    } cases[] = {
        {"MC-B370, nothing refused", 370, nullptr, false, mcB370, true},
        {"MC-B370, EAN answered -1", 370, "0109", false, mcB370.mid(0, 3) + QList<QByteArray>(10, mcB370[3]),
         false},
        {"MC-B370, transactions answered -1", 370, "0100", false,
         mcB370.mid(0, 4) + QList<QByteArray>(10, mcB370[4]), false},
        {"MC-B370, customer job answered -1", 370, "0120", true,
         z2 + QList<QByteArray>(10, "/32-31/0120" + range), true},
        {"KV-380, nothing refused", 380, nullptr, false, kv380, true},
        {"KV-380, transactions answered -1", 380, "0100", false, kv380.mid(0, 4), false},
        {"KV-380, customer part 1 refused", 380, "028A", false, kv380.mid(0, 6), false},
        {"KV-380, customer part 2 refused", 380, "028B", false, kv380, false},
        {"KV-380 without a customer file: no customer part is due", 380, nullptr, false, kv380.mid(0, 5),
         true, 0x5F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool zRead : {false, true}) {
            SCOPED_TRACE(zRead ? "Z read" : "clearing alone");
            SalesRegister r(runstate::commsWeb, c.regtype);
            c.regtype == 380 ? loadKv380Sales(r.sales) : loadMcB370Sales(r.sales);
            if (c.useTermFile) setOptions("usetermfile = True\r\n");
            r.sales.httpRefusal = -1;
            if (c.refused) r.sales.refusedReports = {c.refused};
            r.sales.files.remove(c.missingFile);
            r.link.reg.files.remove(c.missingFile);
            r.storeDirectory();
            EXPECT_EQ(zRead ? r.read(true) : ZedTheRegister(r.ct(), true), c.result);
            EXPECT_EQ(r.reportJobs(), c.jobs);
        }
    }
}

// ---- The KV-360 and KV-380: one attempt, then status polls.

class Kv380Clearing : public Clearing {
protected:
    Kv380Clearing() : Clearing(runstate::commsSerial, 380) {}
    QList<QByteArray> jobsAndPolls() const { return r.jobs(); }
};

TEST_F(Kv380Clearing, EachJobIsFollowedByPollsUntilItsCodeIsDone) {
    comms::LinkTiming t = comms::linkTiming();
    t.statusPollPauseMs = 1;
    comms::ScopedLinkTiming shorter(t);
    r.sales.pollsBeforeDone = 2;
    EXPECT_TRUE(clear());
    QList<QByteArray> expected;
    for (const char* job :
         {"/32-31/0140////07/", "/32-31/0150////02/", "/32-31/0120////03/", "/32-31/0100////05/",
          "/32-31/0160////06/", "/32-31/028A////03/", "/32-31/028B////03/"})
        expected << job << "/99-01/"
                 << "/99-01/"
                 << "/99-01/";
    EXPECT_EQ(r.jobs(), expected);
    EXPECT_TRUE(r.sales.totalsCleared());
}

// What the status polls leave: ten polls without the code done leave the job's result as the job left
// it; a poll that fails makes the job count as failed, after the clerk's row (written before its poll)
// and before the row of any other section.
TEST(Kv380ClearingPolls, TheJobsResultAsThePollsLeaveIt) {
    comms::LinkTiming t = comms::linkTiming();
    t.statusPollPauseMs = 1;
    comms::ScopedLinkTiming shorter(t);
    const QString skipped = QStringLiteral("|Failed|Skipped - previous job failed");
    const struct {
        const char* name;
        bool neverDone;
        const char* refusePollAfter; // the report whose first poll the register refuses
        bool result;
        int polls;
        QStringList rows;
    } cases[] = {
        {"ten polls without the code done",
         true,
         nullptr,
         true,
         7 * 10,
         {"Clearing Clerk Sales|Ok|", "Clearing Cashier Sales|Ok|", "Clearing PLU Sales|Ok|",
          "Clearing Transaction Sales|Ok|", "Clearing Hourly Sales|Ok|", "Clearing Customer Sales 1|Ok|",
          "Clearing Customer Sales 2|Ok|"}},
        {"the clerk's poll fails",
         false,
         "0140",
         false,
         2,
         {"Clearing Clerk Sales|Ok|", "Clearing Cashier Sales" + skipped, "Clearing PLU Sales" + skipped,
          "Clearing EAN Sales" + skipped, "Clearing Transaction Sales" + skipped,
          "Clearing Hourly Sales" + skipped, "Clearing Customer Sales" + skipped}},
        {"the PLU poll fails",
         false,
         "0120",
         false,
         1 + 1 + 2,
         {"Clearing Clerk Sales|Ok|", "Clearing Cashier Sales|Ok|", "Clearing PLU Sales|Failed|",
          "Clearing EAN Sales" + skipped, "Clearing Transaction Sales" + skipped,
          "Clearing Hourly Sales" + skipped, "Clearing Customer Sales" + skipped}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SalesRegister r(runstate::commsSerial, 380);
        loadKv380Sales(r.sales);
        r.sales.neverDone = c.neverDone;
        if (c.refusePollAfter) {
            const QByteArray report = c.refusePollAfter;
            r.sales.onJobArrived = [&r, report](const QByteArray& job) {
                if (job.startsWith("/32-") && job.mid(7, 4) == report) r.sales.refusePolls = 1;
            };
        }
        r.storeDirectory();
        OpenCommsLog log;
        EXPECT_EQ(ZedTheRegister(r.ct(), true), c.result);
        EXPECT_EQ(r.jobs().count("/99-01/"), c.polls);
        QStringList rows = r.rowSummaries();
        for (QString& row : rows)
            if (row.contains(u"|Failed|") && !row.endsWith(u"failed")) row = row.section(u'|', 0, 1) + u'|';
        EXPECT_EQ(rows, c.rows);
    }
}

// The status poll follows every job that carries a discernment code, a refused one too: the register
// reports only the cashier's code done, so all ten polls come and the job stays failed.
TEST_F(Kv380Clearing, RefusedJobHasOneAttemptThenItsPolls) {
    comms::LinkTiming t = comms::linkTiming();
    t.statusPollPauseMs = 1;
    comms::ScopedLinkTiming shorter(t);
    r.sales.refusedReports = {"0120"};
    OpenCommsLog log;
    EXPECT_FALSE(clear());
    const QList<QByteArray> jobs = r.jobs();
    ASSERT_EQ(jobs.size(), 2 * 2 + 1 + 10); // clerk and cashier with a poll each, the refused PLU job
    EXPECT_EQ(jobs[4], "/32-31/0120////03/");
    EXPECT_EQ(jobs.mid(5), QList<QByteArray>(10, "/99-01/"));
    EXPECT_EQ(r.rowSummaries().value(2), "Clearing PLU Sales|Failed|No register detected");
    EXPECT_EQ(r.rowSummaries().value(3), "Clearing EAN Sales|Failed|Skipped - previous job failed");
}

// Retry in the open-GLU question brings the next attempt only while one remains: the one attempt of a
// KV-380, the tenth of an MC-B370, is the last; the clerk job then ends failed, after its pause, and
// every later section is skipped.
TEST(ClearingOpenGlus, RetryOnTheLastAttemptBringsNoOther) {
    comms::LinkTiming t = comms::linkTiming();
    t.rjeRetryPauseMs = 1;
    t.statusPollPauseMs = 1;
    comms::ScopedLinkTiming shorter(t);
    for (auto [regtype, attempts] : {std::pair{380, 1}, {370, 10}}) {
        SCOPED_TRACE(regtype);
        SalesRegister r(runstate::commsSerial, regtype);
        regtype == 380 ? loadKv380Sales(r.sales) : loadMcB370Sales(r.sales);
        r.sales.refusedReports = {"0140"};
        for (int i = 0; i < attempts; ++i)
            r.prompts.answerMsg(platform::vbRetry);
        r.prompts.answerMsg(platform::vbCancel); // ends an attempt beyond the last, were there one
        r.storeDirectory();
        OpenCommsLog log;
        EXPECT_FALSE(ZedTheRegister(r.ct(), true));
        EXPECT_EQ(r.reportJobs().size(), attempts);
        EXPECT_EQ(r.prompts.messages().size(), attempts);
        EXPECT_FALSE(runstate::bStopComms);
        EXPECT_EQ(r.rowSummaries().value(0), "Clearing Clerk Sales|Failed|No register detected");
        EXPECT_EQ(r.rowSummaries().value(1), "Clearing Cashier Sales|Failed|Skipped - previous job failed");
    }
}

// A customer part that fails fails the clearing, though every job before it went through. The refused
// part is polled for all the same; the code the first part left done ends the poll, and the refused
// part stays failed.
TEST_F(Kv380Clearing, AFailedCustomerPartFailsTheClearing) {
    comms::LinkTiming t = comms::linkTiming();
    t.statusPollPauseMs = 1;
    comms::ScopedLinkTiming shorter(t);
    r.sales.refusedReports = {"028B"};
    OpenCommsLog log;
    EXPECT_FALSE(clear());
    EXPECT_EQ(r.rowSummaries().last(), "Clearing Customer Sales 2|Failed|No register detected");
    const QList<QByteArray> jobs = r.jobs();
    EXPECT_EQ(jobs.mid(jobs.indexOf("/32-31/028B////03/") + 1), QList<QByteArray>{"/99-01/"});
}

} // namespace
