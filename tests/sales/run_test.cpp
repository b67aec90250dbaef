/*
 * Runs whole sales reads against a simulated register and checks the jobs it was sent, the bytes
 * of sales.csv, the rows of the results window and the totals left in the register. A test builds
 * a SalesRegister, loads a model's sales, sets options or faults, calls storeDirectory so that the
 * program sees those files, and then reads. Hooks on the simulated register act in the middle of a
 * run, when a given job arrives. The later tests hold to one rule: totals are cleared only after
 * the kinds ended Ok and the file was saved.
 */
#include "runstate/LinkFlags.h"
#include "sales_helpers.h"
#include "support/NoRoomOnDisk.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace salestest;

namespace {

// The transport constant is itself the index into the names, so the array must keep the order of
// the constants, and a transport beyond the third needs a name here first.
std::string transportName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"Serial", "Http", "Socket"};
    return names[info.param];
}

// ---- The read jobs, kind by kind.

struct JobsCase {
    const char* name;
    int transport;
    int regtype;
    bool zRead;
    QList<QByteArray> jobs; // the read jobs, in order (report jobs left out)
};

// Drops the /32- report jobs and the /99-01/ job from what the register received and keeps the
// order of arrival, so a case lists the reads alone and a changed sequence fails the comparison.
QList<QByteArray> readJobs(const SalesRegister& r) {
    QList<QByteArray> out;
    for (const QByteArray& job : r.jobs())
        if (!job.startsWith("/32-") && job != "/99-01/") out.append(job);
    return out;
}

class ReadJobs : public ::testing::TestWithParam<JobsCase> {};

// The masks read as bits from the left, one for each field: 11000100 has ones at 4, 8 and 24,
// which the item layout gives to the name and two counters, and 01000100 leaves out the name. A
// file of 15 fields has a mask of four hex digits, so 0100 is field 8; one of 9 fields has three
// digits, so 010 is field 8 as well.
TEST_P(ReadJobs, KindByKindInTheirOrder) {
    const JobsCase& c = GetParam();
    SalesRegister r(c.transport, c.regtype);
    if (c.regtype == 370) {
        loadMcB370Sales(r.sales);
    } else if (c.regtype == 360) {
        // Type 360 is fed with the KV-380's sales, where 0x31 holds eight-byte counters instead of
        // items and 0x5F takes the place of 0x92.
        loadKv380Sales(r.sales);
    } else {
        // The MC-B120's directory as the register's limits give it: 15 fields a file.
        QList<int> fifteen(15, 0);
        // Index 7 is field 8, the one field given a size here. The item job asks for field 4 all
        // the same, as its expected mask 1100 shows.
        fifteen[7] = 8;
        for (int file : {0x11, 0x01, 0x31, 0x61, 0x42, 0x52})
            r.sales.addFile(file, 2, fifteen);
        // Fields 1 and 4 have sizes, two and twelve bytes, and the expected mask 9000 names those
        // two. File 0x51 gets the same mask although its field 2 has a size too.
        r.sales.addFile(0x41, 1, {2, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        r.sales.addFile(0x51, 1, {7, 1, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    // The directory copies the files present at this moment, so it has to be stored after the last
    // addFile.
    r.storeDirectory();
    (void)r.read(c.zRead);
    EXPECT_EQ(readJobs(r), c.jobs);
}

// On the serial line the clerk and cashier totals, 0x52 and 0x42, are asked for with 20 on an X
// read and with 21 on a Z read, while the other jobs of the MC-B370 stay the same. Over the socket
// its jobs are all 20, with the same files, order and masks.
INSTANTIATE_TEST_SUITE_P(
    Models, ReadJobs,
    ::testing::Values(
        JobsCase{"McB370XRead",
                 runstate::commsSerial,
                 370,
                 false,
                 {"/21-02/11///11000100/01000100/", "/21-02/31///11000100/01000100/",
                  "/21-02/01///1100/0100/", "/21-02/21///0100/0100/", "/21-02/61///010/010/", "/21-00/51/",
                  "/20-02/52///010/010/", "/21-00/41/", "/20-02/42///010/010/", "/20-00/92/"}},
        JobsCase{"McB370ZRead",
                 runstate::commsSerial,
                 370,
                 true,
                 {"/21-02/11///11000100/01000100/", "/21-02/31///11000100/01000100/",
                  "/21-02/01///1100/0100/", "/21-02/21///0100/0100/", "/21-02/61///010/010/", "/21-00/51/",
                  "/21-02/52///010/010/", "/21-00/41/", "/21-02/42///010/010/", "/20-00/92/"}},
        JobsCase{"McB370OverTheSocket",
                 runstate::commsMws,
                 370,
                 false,
                 {"/20-02/11///11000100/01000100/", "/20-02/31///11000100/01000100/",
                  "/20-02/01///1100/0100/", "/20-02/21///0100/0100/", "/20-02/61///010/010/", "/20-00/51/",
                  "/20-02/52///010/010/", "/20-00/41/", "/20-02/42///010/010/", "/20-00/92/"}},
        JobsCase{"Kv360",
                 runstate::commsSerial,
                 360,
                 true,
                 {"/20-02/11///01000000/01000000/", "/20-02/01///1100/0100/", "/20-02/31///0100/0100/",
                  "/20-02/61///010/010/", "/20-00/51/", "/20-02/52///010/010/", "/20-00/41/",
                  "/20-02/42///010/010/", "/20-00/5F/"}},
        JobsCase{"McB120",
                 runstate::commsSerial,
                 120,
                 false,
                 {"/21-02/11///1100/0100/", "/21-02/01///1100/0100/", "/21-00/31///0100/",
                  "/21-02/61///0100/0100/", "/20-00/41///9000/", "/20-00/42///0100/", "/20-00/51///9000/",
                  "/20-00/52///0100/"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadJobsOptions, UseTermFileNamesTheZ2Totals) {
    SalesRegister r(runstate::commsSerial, 370);
    loadMcB370Sales(r.sales);
    r.storeDirectory();
    // The options are set after the register is built, because its constructor puts the defaults
    // back. Each counter moves up by one field: 10800080 has ones at 4, 9 and 25 instead of 4, 8
    // and 24, and 0080 is field 9. The hourly job keeps field 8.
    setOptions("usetermfile = True\r\n");
    (void)r.read(false, true, false);
    EXPECT_EQ(
        readJobs(r).mid(0, 5),
        (QList<QByteArray>{"/21-02/11///10800080/00800080/", "/21-02/31///10800080/00800080/",
                           "/21-02/01///1080/0080/", "/21-02/21///0080/0080/", "/20-02/61///010/010/"}));
}

TEST(ReadJobsOptions, WithoutClerksNoClerkSectionAndTheHourlyJobIsTwenty) {
    SalesRegister r(runstate::commsSerial, 370);
    loadMcB370Sales(r.sales);
    r.storeDirectory();
    EXPECT_TRUE(r.read(false, true, false));
    const QList<QByteArray> jobs = readJobs(r);
    // value(4) gives an empty job when the list is too short, so a missing hourly job fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(jobs.value(4), "/20-02/61///010/010/");
    // With clerks the same model gets ten jobs; the four for 0x51, 0x52, 0x41 and 0x42 are gone.
    EXPECT_EQ(jobs.size(), 6); // items, EAN, departments, transactions, hours, customers
}

// ---- The sales file, byte for byte.

struct GoldenCase {
    const char* name;
    int transport;
    int regtype;
    // Fills the simulated register. The golden text fits just these sales, so a loader and its
    // golden file have to change together.
    void (*load)(sim::SimSales&);
    const char* golden;
    // Empty leaves the defaults in force.
    QByteArray options;
    bool lastPartOfAddress; // option 26: the ECR column is the address's last part
};

class GoldenFiles : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFiles, ByteForByte) {
    const GoldenCase& c = GetParam();
    SalesRegister r(c.transport, c.regtype);
    c.load(r.sales);
    r.storeDirectory();
    setOptions(c.options);
    EXPECT_TRUE(r.read(false));
    const QString regno = r.ct().regno;
    // section takes everything from the fourth dotted part on, so a.b.c.d gives d; a number with
    // fewer than three dots would give an empty column.
    const QString ecr = c.lastPartOfAddress ? regno.section(u'.', 3) : regno;
    EXPECT_EQ(r.salesFile(), golden(QString::fromLatin1(c.golden), regno, ecr));
}

INSTANTIATE_TEST_SUITE_P(
    Models, GoldenFiles,
    ::testing::Values(
        GoldenCase{"McB370EveryKind", runstate::commsSerial, 370, loadMcB370Sales, "mcb370.csv", {}, false},
        GoldenCase{"Kv380Options38And26", runstate::commsMws, 380, loadKv380Sales, "kv380.csv",
                   "multiplysalesqtyby1000 = True\r\noverriders232withtcp = 2\r\n", true},
        GoldenCase{"Kv890TerminalGroup", runstate::commsWeb, 890, loadTerminalSales, "kv890.csv", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each kind's row; an Ok row of the item, department and hourly kinds carries the first sum of its
// amounts (the PLU kind: 2.5 + 12.5 + 3 - 5), the others none.
TEST(SalesRows, OkRowsOfTheSummedKindsCarryTheirFirstSum) {
    // The sums are taken in cents from field 8 alone, so the -75 in field 24 of the second item is
    // not part of the $13.00. Departments give 12345 - 300 = 12045 and hours 500 + 1234 = 1734.
    SalesRegister r(runstate::commsSerial, 370);
    loadMcB370Sales(r.sales);
    r.storeDirectory();
    EXPECT_TRUE(r.read(false));
    EXPECT_EQ(r.rowSummaries(), (QStringList{"Collect PLU Sales|Ok|$13.00", "Collect EAN Sales|Ok|$1.89",
                                             "Collect Dept Sales|Ok|$120.45", "Collect Transaction Sales|Ok|",
                                             "Collect Hourly Sales|Ok|$17.34", "Collect Clerk Sales|Ok|",
                                             "Collect Cashier Sales|Ok|", "Collect Customer Sales|Ok|"}));
}

// ---- Z reads: the file first, then the clearing.

class ZRead : public ::testing::TestWithParam<int> {};

TEST_P(ZRead, FileIsWholeOnDiskBeforeTheFirstReportJob) {
    SalesRegister r(GetParam(), 370);
    loadMcB370Sales(r.sales);
    r.storeDirectory();
    QByteArray onDiskAtFirstReport;
    // The hook runs in the middle of the read and copies what sales.csv holds when the first
    // clearing job comes. If the file were not in place by then, the copy would stay empty and
    // differ from the golden text.
    r.sales.onFirstReport = [&](const sim::SimReportJob&) {
        QFile f(r.salesPath());
        if (f.open(QIODevice::ReadOnly)) onDiskAtFirstReport = f.readAll();
    };
    EXPECT_TRUE(r.read(true));
    EXPECT_EQ(onDiskAtFirstReport, golden("mcb370.csv", r.ct().regno, r.ct().regno));
    // The clearing that follows must leave the saved file as it was.
    EXPECT_EQ(r.salesFile(), onDiskAtFirstReport);
    EXPECT_TRUE(r.sales.totalsCleared());
    // Two of the seven are the same 0120 report, sent once for the items and once for the
    // customers.
    EXPECT_EQ(r.reportJobs().size(), 7); // clerk, cashier, PLU, EAN, transaction, hourly, customer
    // Hidden files are listed too, so a temporary file with a leading dot would be found as long
    // as its name contains sales.
    EXPECT_EQ(QDir::current().entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("sales")),
              QStringList{"sales.csv"}); // no temporary file left beside it
}

TEST_P(ZRead, XReadSendsNoReportJob) {
    SalesRegister r(GetParam(), 370);
    loadMcB370Sales(r.sales);
    r.storeDirectory();
    const auto before = r.sales.snapshot();
    EXPECT_TRUE(r.read(false));
    EXPECT_TRUE(r.reportJobs().isEmpty());
    // The whole snapshot is compared, so a total changed by some other job than a report would
    // show up as well.
    EXPECT_EQ(r.sales.snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Transports, ZRead,
                         ::testing::Values(runstate::commsSerial, runstate::commsWeb, runstate::commsMws),
                         transportName);

TEST(SalesFile, ThatCannotBeCreatedStopsTheRunBeforeTheRegisterIsAsked) {
    SalesRegister r(runstate::commsSerial, 370);
    loadMcB370Sales(r.sales);
    r.storeDirectory();
    ASSERT_TRUE(QDir().mkpath(r.salesPath())); // a folder where the file should go
    // Even a Z read tries its output first. As no job has gone out, the register still holds its
    // sales and the user can simply run the read again.
    EXPECT_FALSE(r.read(true));
    EXPECT_TRUE(r.jobs().isEmpty());
    EXPECT_EQ(runstate::lastLinkError, 47);
    EXPECT_EQ(r.prompts.messages().size(), 1);
}

// A Z read onto a disk without room: the register is not cleared, the last row says the file could not
// be saved, the user is told which file and the number of the failure, and the file of the last
// collection stays.
TEST(SalesFile, OnAFullDiskNothingIsClearedAndTheUserIsTold) {
    SalesRegister r(runstate::commsSerial, 370);
    loadMcB370Sales(r.sales);
    r.storeDirectory();
    QFile last(r.salesPath());
    // Known bytes under the file's name let the last check tell an untouched file from a replaced
    // or shortened one.
    ASSERT_TRUE(last.open(QIODevice::WriteOnly) && last.write("the last collection\r\n") > 0);
    last.close();
    const auto before = r.sales.snapshot();
    // The disk fills once every kind is read (the register has no customer file), so that the
    // directory rows the reads store still fit.
    r.sales.refusedReads = {0x92};
    // The optional lets the shortage begin inside the hook, in the middle of the read, and end
    // with reset before the results are checked.
    std::optional<NoRoomOnDisk> noRoom;
    r.sales.onJobArrived = [&noRoom](const QByteArray& job) {
        if (job == "/20-00/92/") noRoom.emplace();
    };
    EXPECT_FALSE(r.read(true));
    noRoom.reset();
    EXPECT_TRUE(r.reportJobs().isEmpty());
    EXPECT_EQ(r.sales.snapshot(), before);
    // The row is taken by position: the failed save comes after the rows of the kinds, and no
    // clearing row may follow it.
    EXPECT_EQ(r.rowSummaries().value(r.rowSummaries().size() - 1),
              "Save Sales File|Failed|Cannot write to output file");
    QStringList told;
    for (const auto& box : r.prompts.messages())
        told << box.prompt;
    EXPECT_TRUE(told.contains("Exporting data to file " + r.salesPath() +
                              " was not successful (Error 61).  The disk is full."))
        << told.join(u'\n').toStdString();
    EXPECT_EQ(r.salesFile(), QByteArray("the last collection\r\n"));
}

TEST(SalesFile, RegisterWithoutSalesGivesTheHeaderAlone) {
    SalesRegister r(runstate::commsSerial, 370);
    // The item file has 31 fields but no record, and the other files are not in the directory at
    // all. The run still ends true.
    r.sales.addFile(0x11, 7, QList<int>(31, 1));
    r.storeDirectory();
    EXPECT_TRUE(r.read(false));
    EXPECT_EQ(r.salesFile(),
              "Date,ECR Number,Sales Type,Level/Clerk,Item Number,Item Description,Qty 1,Dlr 1,Qty "
              "2,Dlr 2,Qty 3,Dlr 3\r\n");
}

// ---- Collections that do not end well never clear.

struct Interruption {
    const char* name;
    bool zRead;
    // Runs before the directory is stored and the snapshot is taken, so sales added here belong to
    // the state that has to survive.
    std::function<void(SalesRegister&)> arrange;
    QStringList rows; // operation|result|comment of every row, in order
};

class Interrupted : public ::testing::TestWithParam<Interruption> {};

TEST_P(Interrupted, NothingIsClearedAndARowSaysWhy) {
    const Interruption& c = GetParam();
    SalesRegister r(runstate::commsSerial, 370);
    loadMcB370Sales(r.sales);
    c.arrange(r);
    r.storeDirectory();
    const auto before = r.sales.snapshot();
    // False is expected for the refused customer job of an X read too, although its rows are all
    // Ok. After a Z read with the same refusal the clearing makes the result true.
    EXPECT_FALSE(r.read(c.zRead));
    EXPECT_TRUE(r.reportJobs().isEmpty());
    EXPECT_EQ(r.sales.snapshot(), before);
    QStringList rows = r.rowSummaries();
    // An Ok row loses its sum, so the cases need no amounts: Collect PLU Sales|Ok|$13.00 becomes
    // Collect PLU Sales|Ok|. A failed row keeps its reason.
    for (QString& row : rows)
        if (row.startsWith(u"Collect") && row.contains(u"|Ok|")) row = row.section(u'|', 0, 1) + u'|';
    EXPECT_EQ(rows, c.rows);
}

// The five kinds read before the clerk sales; a case that ends later appends its own rows.
const QStringList collectedToHours{"Collect PLU Sales|Ok|", "Collect EAN Sales|Ok|", "Collect Dept Sales|Ok|",
                                   "Collect Transaction Sales|Ok|", "Collect Hourly Sales|Ok|"};

INSTANTIATE_TEST_SUITE_P(
    Cases, Interrupted,
    ::testing::Values(
        Interruption{"LineDroppedInTheDepartmentRead",
                     true,
                     [](SalesRegister& r) {
                         // The inner lambda keeps a reference to the test's register, which
                         // outlives the read. The line goes dead with the department job, so two
                         // kinds are already Ok and no row follows the failed one.
                         r.sales.onJobArrived = [&r](const QByteArray& job) {
                             if (job.startsWith("/21-02/01/")) r.link.serial->faults.dropAfterPackets = 0;
                         };
                     },
                     {"Collect PLU Sales|Ok|", "Collect EAN Sales|Ok|",
                      "Collect Dept Sales|Failed|Timed out (RS232 comms)"}},
        Interruption{"StopInTheClerkRead", true,
                     [](SalesRegister& r) {
                         // The prefix is that of a Z read. An X read asks for 0x52 with 20, and
                         // this hook would then not raise the stop flag.
                         r.sales.onJobArrived = [](const QByteArray& job) {
                             if (job.startsWith("/21-02/52/")) runstate::bStopComms = true;
                         };
                     },
                     collectedToHours + QStringList{"Collect Clerk Sales|Failed|Comms Stopped by User"}},
        Interruption{"CustomerJobRefusedOnAnXRead", false,
                     [](SalesRegister& r) { r.sales.refusedReads = {0x92}; },
                     collectedToHours + QStringList{"Collect Clerk Sales|Ok|", "Collect Cashier Sales|Ok|",
                                                    "Collect Customer Sales|Ok|"}},
        Interruption{
            "UnreadableCounter",
            true,
            [](SalesRegister& r) {
                // The 18 hex digits fill the nine bytes of the counter field, but an A stands
                // where a decimal digit belongs. One such record fails the whole kind, so its
                // figures are not cleared unread.
                r.sales.addRecord(0x01, "09", {{4, sim::simText("BAD", 12)}, {8, "00000A250C0000002C"}});
            },
            {"Collect PLU Sales|Ok|", "Collect EAN Sales|Ok|",
             "Collect Dept Sales|Failed|1 records could not be read"}},
        Interruption{"FileThatCannotBeCommitted", true,
                     [](SalesRegister& r) {
                         // The name sales.csv is still free during the last read, so mkpath can
                         // make it a folder with something in it. The run has passed its check at
                         // the start by then, and the save fails although each kind is Ok.
                         r.sales.onJobArrived = [&r](const QByteArray& job) {
                             if (job == "/20-00/92/")
                                 (void)QDir().mkpath(r.salesPath() + QStringLiteral("/taken"));
                         };
                     },
                     collectedToHours + QStringList{"Collect Clerk Sales|Ok|", "Collect Cashier Sales|Ok|",
                                                    "Collect Customer Sales|Ok|",
                                                    "Save Sales File|Failed|Cannot write to output file"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A Z read clears the register when its kinds ended Ok, and a kind the register answers with EOT (it has
// no such file) is Ok; the clearing then gives the run its result.
TEST(ZRead, ClearsWhenEveryKindEndedOkARefusedKindIncluded) {
    const struct {
        const char* name;
        QSet<int> refusedReads;
    } cases[] = {
        {"every kind read", {}},
        {"customer sales refused with EOT", {0x92}},
        {"cashier sales refused with EOT", {0x42}},
        {"EAN and clerk sales refused with EOT", {0x31, 0x52}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a register of its own, because a Z read leaves the totals cleared.
        SalesRegister r(runstate::commsSerial, 370);
        loadMcB370Sales(r.sales);
        r.sales.refusedReads = c.refusedReads;
        r.storeDirectory();
        EXPECT_TRUE(r.read(true));
        // A refused read does not drop the kind's report: the full seven go out in each case.
        EXPECT_EQ(r.reportJobs().size(), 7);
        EXPECT_TRUE(r.sales.totalsCleared());
        for (const QString& row : r.rowSummaries())
            EXPECT_TRUE(row.startsWith(u"Collect") && row.contains(u"|Ok|")) << row.toStdString();
    }
}

// The clerk and cashier sales are cleared only when they were read: a Z read without the clerk
// sections leaves them out of the clearing too, whatever was asked for them.
TEST(ZRead, WithoutClerksReadTheirSalesAreNotCleared) {
    SalesRegister r(runstate::commsSerial, 370);
    loadMcB370Sales(r.sales);
    r.storeDirectory();
    const auto before = r.sales.snapshot();
    // The clerks are asked to be cleared but not to be read, and not being read decides.
    EXPECT_TRUE(r.read(true, true, false));
    const QByteArray range = "//00000000000001-99999999999999/";
    // Five of the usual seven jobs are left. The first 0120 is for the items and the last for the
    // customers, and these two carry the range of numbers.
    EXPECT_EQ(r.reportJobs(), (QList<QByteArray>{"/32-31/0120" + range, "/32-31/0109/", "/32-31/0100/",
                                                 "/32-31/0160/", "/32-31/0120" + range}));
    EXPECT_EQ(r.sales.snapshot()[0x52], before[0x52]);
    EXPECT_EQ(r.sales.snapshot()[0x42], before[0x42]);
    // The skipped clearing shows as a Failed row, yet the result of the run above is true.
    EXPECT_TRUE(r.rowSummaries().contains("Clearing Clerk/Cashier Sales|Failed|User Skipped Clerk/Cashier"));
}

TEST(Interrupted, FailedReadKeepsTheLinesItRead) {
    SalesRegister r(runstate::commsSerial, 370);
    loadMcB370Sales(r.sales);
    r.sales.onJobArrived = [&r](const QByteArray& job) {
        if (job.startsWith("/21-02/01/")) r.link.serial->faults.dropAfterPackets = 0;
    };
    r.storeDirectory();
    EXPECT_FALSE(r.read(true));
    const QList<QByteArray> lines = r.salesFile().split('\n');
    // The item file has five records, but NOT SOLD has no counter and gives no line. The last line
    // ends with a line break too, so split leaves one empty piece after it.
    EXPECT_EQ(lines.size(), 1 + 4 + 1 + 1); // the header, four PLU lines, one EAN line, nothing after
}

} // namespace
