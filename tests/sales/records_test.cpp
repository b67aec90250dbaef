/*
 * Runs the sales handlers against a simulated register and compares the lines, totals, counts,
 * progress text and log entries that come out. A test adds files and records to the simulator,
 * feed() passes its answer to a job through one handler, and lines() closes the output file and
 * reads it back. The handlers work on global state (the comms record, clerk list, customer totals
 * and output file), so the fixture resets it before each test. Clerk presets have to be fed before
 * the clerk sales that refer to them.
 */
#include "database/CommsLog.h"
#include "linkutil/TlMiscFiles.h"
#include "linkutil/TlMiscLog.h"
#include "runstate/MainWindowState.h"
#include "sales/SalesLines.h"
#include "sales/SalesState.h"
#include "sales/TlRecvSalesHandlers.h"
#include "sales_helpers.h"
#include "sim/SimSales.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace sales;
using comms::HandlerId;
using sim::simBcd;
using sim::simItemCounter;
using sim::simShortCounter;
using sim::simText;

namespace {

// Field sizes in bytes. Jobs count fields from 1 and this list from 0, so sizes[3] is field 4, the
// description, and sizes[7] is field 8, a counter of 9 bytes: 18 digits, ten for the amount and
// eight for the quantity.
const QList<int> pluLayout = [] {
    QList<int> sizes(31, 1);
    sizes[3] = 16;
    sizes[7] = sizes[8] = sizes[23] = sizes[24] = 9;
    return sizes;
}();

// The handlers fed the simulated register's answer to a read job, packet by packet, as the receive
// loop hands them over (the keyboard-file transport's hex form, which keeps no directory rows).
class Records : public ::testing::Test {
protected:
    // The globals outlive a fixture object, so whatever a test can change is set again here; a
    // clerk list or total left by an earlier test would alter the next one's lines.
    void SetUp() override {
        runstate::TlCt = runstate::comms_t{};
        ct().commsType = runstate::commsFile;
        ct().regno = QStringLiteral("000042");
        setType(370);
        salesDate = QDate(2026, 12, 14);
        salesType = salesClerk;
        unreadableRecords = 0;
        resetClerkList();
        resetCustSales();
        ct().staticInt2 = -1;
        linkutil::totalSales = {};
        linkutil::ioFilePath = dir.file(QStringLiteral("out.csv"));
        // The path has to be set before the file is created. A fatal failure here makes the
        // framework skip the test body.
        ASSERT_TRUE(linkutil::createOutputFile());
    }
    // The result of closing is ignored because a test that called lines() has closed the file
    // already. Options are global too, so those set by one test are put back here.
    void TearDown() override {
        (void)linkutil::closeOutputFile();
        salestest::setOptions();
        runstate::TlCt = runstate::comms_t{};
    }

    runstate::comms_t& ct() { return runstate::TlCt; }
    // The simulator and the handlers each hold a register type. Change both together, or the
    // answer may be laid out for one type and read as another.
    void setType(int regtype) {
        reg.regtype = regtype;
        ct().regtype = int16_t(regtype);
    }
    // The packet's index goes to the handler along with its data; index 0 is the header, which has
    // to come first. An ASSERT that fails here leaves only this helper, and the calling test runs
    // on.
    void feed(comms::HandlerId handler, const QByteArray& job) {
        const QList<QByteArray> packets = reg.answer(job);
        ASSERT_FALSE(packets.isEmpty()) << job.constData();
        for (int i = 0; i < packets.size(); ++i)
            ASSERT_EQ(salesRecordHandler(handler)(ct(), i, packets[i]), comms::HandlerVerdict::goOn) << i;
    }
    // Call this after the last feed: it closes the output so that everything written is on disk
    // before reading. Skipping empty parts drops the piece after the final line end, but would
    // also hide a blank line in the file.
    QStringList lines() {
        EXPECT_TRUE(linkutil::closeOutputFile());
        QFile f(linkutil::ioFilePath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    testsupport::WorkDir dir;
    // Has to stay above sales, which is built from it; members are initialized in the order they
    // are declared.
    sim::SimRegister reg{"000042", 370};
    sim::SimSales sales{reg};
};

TEST_F(Records, ItemRecordsGiveALineEachAsTheyCome) {
    sales.addFile(0x11, 7, pluLayout);
    sales.addRecord(0x11, "00000000012345", {{4, simText("COLA", 16)}, {8, "000000250C0000002C"}});
    // An item without a counter still gives a line of zeros, unlike a department, transaction or
    // hour.
    sales.addRecord(0x11, "00000000000200", {{4, simText("ALL ZERO", 16)}});
    sales.addRecord(0x11, "00000000000300", {{4, simText("MINUS", 16)}, {8, "000000500D0000001D"}});
    sales.addRecord(0x11, "00000000000400", {{4, simText("CAF\xFD", 16)}, {8, simItemCounter(100, 1)}});
    // The zero byte ends the description, so the byte 58 after it isn't shown.
    sales.addRecord(0x11, "00000000000500", {{4, "4E554C0058"}, {8, simItemCounter(100, 1)}});
    feed(HandlerId::is_handler, "/20-00/11///11000000/"); // fields 4 and 8, every record
    EXPECT_EQ(lines(), (QStringList{
                           "14/12/2026,000042,1,1,12345,\"COLA\",2,2.5,0,0,0,0",
                           "14/12/2026,000042,1,1,200,\"ALL ZERO\",0,0,0,0,0,0",
                           "14/12/2026,000042,1,1,300,\"MINUS\",-1,-5,0,0,0,0",
                           "14/12/2026,000042,1,1,400,\"CAF^\",1,1,0,0,0,0",
                           "14/12/2026,000042,1,1,500,\"NUL\",1,1,0,0,0,0",
                       }));
    // Amounts are added in ten-thousandths as they stand, not multiplied by quantity: COLA adds
    // 25000 for its two units. The sum is -5000, or -0.50.
    EXPECT_EQ(linkutil::totalSales.total, 25000 - 50000 + 10000 + 10000);
    // The record of zeros is counted as well.
    EXPECT_EQ(ct().recordCount, 5);
}

// The factor of 1000 reaches item sales alone: the item quantity 2 becomes 2000, while the hourly
// quantity stays 3. The ECR number is shortened in both kinds of line.
TEST_F(Records, OptionsMultiplyItemQuantitiesAndShortenTheEcrNumber) {
    salestest::setOptions("multiplysalesqtyby1000 = True\r\noverriders232withtcp = 1\r\n");
    ct().regno = QStringLiteral("10.0.0.7");
    sales.addFile(0x11, 7, pluLayout);
    sales.addRecord(0x11, "00000000012345", {{4, simText("COLA", 16)}, {8, simItemCounter(250, 2)}});
    // Field 8 has 8 bytes here, not 9: the amount keeps its ten digits and the quantity has six.
    sales.addFile(0x61, 1, {1, 1, 1, 1, 1, 1, 1, 8});
    sales.addRecord(0x61, "13", {{8, simShortCounter(500, 3)}});
    feed(HandlerId::is_handler, "/20-00/11///11000000/");
    // The count carries on from one job to the next unless it is cleared.
    ct().recordCount = 0;
    feed(HandlerId::ih_handler, "/20-00/61///01/");
    EXPECT_EQ(lines(), (QStringList{"14/12/2026,7,1,1,12345,\"COLA\",2000,2.5,0,0,0,0",
                                    "14/12/2026,7,4,0,13,\"\",3,5,0,0,0,0"}));
}

TEST_F(Records, TerminalGroupItemsHaveNoDescription) {
    setType(890);
    sales.addFile(0x11, 7, pluLayout);
    sales.addRecord(0x11, "00000000000042", {{4, simText("NOT SENT", 16)}, {8, simItemCounter(199, 1)}});
    sales.addFile(0x01, 1, {1, 1, 1, 12, 1, 1, 1, 9});
    sales.addRecord(0x01, "07", {{4, simText("WINE\xFF", 12)}, {8, simItemCounter(199, 1)}});
    // The mask is hexadecimal with field 1 as its highest bit. 01 is 0000 0001, field 8 alone, so
    // the description stays empty; 11 in the next job is 0001 0001, fields 4 and 8.
    feed(HandlerId::is_handler, "/20-00/11///01000000/");
    feed(HandlerId::id_handler, "/20-00/01///11/");
    EXPECT_EQ(lines(), (QStringList{"14/12/2026,000042,1,1,42,\"\",1,1.99,0,0,0,0",
                                    "14/12/2026,000042,2,0,7,\"WINE^\",1,1.99,0,0,0,0"}));
}

TEST_F(Records, ZeroDepartmentTransactionAndHourRecordsAreCountedButGiveNoLine) {
    sales.addFile(0x01, 1, {1, 1, 1, 12, 1, 1, 1, 9});
    sales.addRecord(0x01, "02", {{4, simText("EMPTY", 12)}});
    sales.addFile(0x21, 1, {1, 1, 1, 1, 1, 1, 1, 8});
    // Transaction keys keep their hex form, so 0A appears unchanged, while the hour 09 below is
    // written as the number 9.
    sales.addRecord(0x21, "0A", {{8, "000001999C00042C"}});
    sales.addRecord(0x21, "0B", {});
    sales.addFile(0x61, 1, {1, 1, 1, 1, 1, 1, 1, 8});
    sales.addRecord(0x61, "13", {});
    // Amount and quantity carry their own signs: the amount stays 1 while the quantity is -1.
    sales.addRecord(0x61, "09", {{8, simShortCounter(100, -1)}});
    feed(HandlerId::id_handler, "/20-00/01///11/");
    EXPECT_EQ(ct().recordCount, 1);
    feed(HandlerId::iz_handler, "/20-00/21///01/");
    feed(HandlerId::ih_handler, "/20-00/61///01/");
    // The third column tells the kinds apart: 3 for transactions and 4 for hours here, 1 for
    // items, 2 for departments, 5 for clerks and 7 for customers in the other tests.
    EXPECT_EQ(lines(), (QStringList{"14/12/2026,000042,3,0,0A,\"\",42,19.99,0,0,0,0",
                                    "14/12/2026,000042,4,0,9,\"\",-1,1,0,0,0,0"}));
}

TEST_F(Records, ClerkBlocksNameTheirClerkByItsPlaceInThePresets) {
    sales.addFile(0x51, 1, {2, 1, 1, 12});
    // Preset keys are hexadecimal: 11, 17 and 05 are clerks 17, 23 and 5. They keep this order,
    // not a sorted one, because a sales block refers to a clerk by place.
    for (const char* clerk : {"11", "17", "05"})
        sales.addRecord(0x51, clerk, {});
    sales.addFile(0x52, 2, {1, 1, 1, 1, 1, 1, 1, 8});
    // The last argument is the clerk's place, so 1 picks the first preset, clerk 17. The amount
    // ends in 0 where a sign would stand, which counts as positive: 1250 hundredths, 12.5.
    sales.addRecord(0x52, "4000",
                    {{8, "0000012500"
                         "00003C"}},
                    1);
    sales.addRecord(0x52, "0200",
                    {{8, "000001234D"
                         "00003D"}},
                    3);
    sales.addRecord(0x52, "4001",
                    {{8, "0000000000"
                         "00000C"}},
                    3); // no line, no progress
    // Place 4 lies past the three presets, so the clerk is written as -1. The quantity is zero,
    // but an amount of 0.5 is enough to give a line.
    sales.addRecord(0x52, "4002",
                    {{8, "0000000500"
                         "00000C"}},
                    4);
    sales.addRecord(0x52, "4003", {{8, simShortCounter(100, 1)}}, 0);
    // Fills clerkList, which the two sales jobs below use to turn places into clerk numbers. The
    // leading 0 in the list takes place 0, so a place can serve directly as an index.
    feed(HandlerId::clerkpreset_handler, "/20-00/51/");
    EXPECT_EQ(clerkList, (std::vector<uint32_t>{0, 17, 23, 5}));
    feed(HandlerId::iw_handler, "/20-00/52///01/");
    feed(HandlerId::clerkPLUSales_handler,
         "/20-00/52///01/"); // clerk PLU sales: the code without its leading zeros
    const QStringList all = lines();
    EXPECT_EQ(all.mid(0, 4), (QStringList{"14/12/2026,000042,5,17,4000,\"\",3,12.5,0,0,0,0",
                                          "14/12/2026,000042,5,5,0200,\"\",-3,-12.34,0,0,0,0",
                                          "14/12/2026,000042,5,-1,4002,\"\",0,0.5,0,0,0,0",
                                          "14/12/2026,000042,5,0,4003,\"\",1,1,0,0,0,0"}));
    // Each job writes four lines, since 4001 is zero in both, so index 5 is the second line of the
    // second job. There the key 0200 loses its leading zero. value() gives an empty string if the
    // list is too short, so the check fails without a crash.
    EXPECT_EQ(all.value(5), "14/12/2026,000042,5,5,200,\"\",-3,-12.34,0,0,0,0");
}

// FFFF has to come out as 65535; read as a signed 16-bit number it would be -1.
TEST_F(Records, PresetNumbersAreUnsigned) {
    sales.addFile(0x41, 2, {2});
    sales.addRecord(0x41, "012C", {});
    sales.addRecord(0x41, "FFFF", {});
    feed(HandlerId::clerkpreset_handler, "/20-00/41/");
    EXPECT_EQ(clerkList, (std::vector<uint32_t>{0, 300, 65535}));
}

// Customer records: 20 bytes of data after the customer number.
QByteArray customerData(std::initializer_list<std::pair<int, QByteArray>> parts) {
    // Twenty bytes make 40 hex digits, zero wherever no part is given.
    QByteArray digits(40, '0');
    for (const auto& [from, text] : parts)
        digits.replace(from - 1, text.size(), text);
    return digits;
}

// One run of customer records and the lines expected from it. The order of the records is part of
// the case, because some are read by their place within a customer's run.
struct CustomerCase {
    const char* name;
    int regtype;
    QList<std::pair<QByteArray, QByteArray>> records; // customer, data
    QStringList lines;
    int packetChars = 242; // the register's packet size decides which records share a packet
};

class CustomerRecords : public Records, public ::testing::WithParamInterface<CustomerCase> {};

// The handler only gathers totals in custSales. The lines are written here, after the last packet,
// because a later record can still add to a total.
TEST_P(CustomerRecords, FoldIntoTotals) {
    const CustomerCase& c = GetParam();
    setType(c.regtype);
    // Has to be set before the answer is built, as the packets are cut when feed() asks for them.
    reg.packetChars = c.packetChars;
    sales.addFile(0x92, 3, {20});
    for (const auto& [customer, data] : c.records)
        sales.addRecord(0x92, customer, {{1, data}});
    feed(HandlerId::cust_sales_handler, "/20-00/92/");
    for (const custSale_t& total : custSales)
        linkutil::ioTextStream->writeLine(customerLineText(total, salesDate, ct().regno));
    EXPECT_EQ(lines(), c.lines);
}

const QByteArray b370Skip = customerData({});
// The tag goes in last, over digits 1 and 2, so the other parts have to start at digit 3 or later.
QByteArray b370(const char* tag, std::initializer_list<std::pair<int, QByteArray>> rest) {
    QByteArray d = customerData(rest);
    d.replace(0, 2, tag);
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomerRecords,
    ::testing::Values(
        CustomerCase{"NoTotalsGiveTheEmptyLine",
                     870,
                     {{"000001", customerData({{1, "F0"}})}},
                     {"14/12/2026,000042,7,0,0,,0,0,0,0,0,0"}},
        CustomerCase{"Kv360KindsByTheirCode",
                     360,
                     {{"000007", customerData({})},
                      {"000007", customerData({})},
                      {"000007", customerData({{1, "00000000012345"}, {19, simBcd(100, 10)}})},
                      {"000007", customerData({{1, "00000000123456"}, {29, simBcd(2, 7)}})}},
                     {"14/12/2026,000042,7,7,0,1,0,0,0,0,0,0", "14/12/2026,000042,7,7,0,2,0,0,0,0,0,0",
                      ",000042,7,7,12345,F2,0,1,0,0,0,0", ",000042,7,7,123456,0,0.02,0,0,0,0,0"}},
        CustomerCase{"F0DatesFoldOnlyWhenEqualAndDateTheTotalsThatFollow",
                     380,
                     {{"000042", customerData({})},
                      {"000042", customerData({})},
                      {"000042", customerData({{1, "F0260305"}, {19, simBcd(100, 10)}})},
                      {"000042", customerData({{1, "F0260305"}, {19, simBcd(200, 10)}})},
                      {"000042", customerData({{1, "F0260306"}, {19, simBcd(300, 10)}})},
                      {"000008", customerData({})},
                      {"000008", customerData({})},
                      {"000008", customerData({{1, "F107"}, {29, simBcd(150, 7)}})}},
                     {"14/12/2026,000042,7,42,0,1,0,0,0,0,0,0", "14/12/2026,000042,7,42,0,2,0,0,0,0,0,0",
                      "14/12/2026,000042,7,42,5/03/2026,F0,0,3,0,0,0,0",
                      "14/12/2026,000042,7,42,6/03/2026,F0,0,3,0,0,0,0",
                      "14/12/2026,000042,7,8,0,1,0,0,0,0,0,0", "14/12/2026,000042,7,8,0,2,0,0,0,0,0,0",
                      "06/03/2026,000042,7,8,7,F1,1.5,0,0,0,0,0"},
                     990},
        CustomerCase{"B370PlacesOneToFourMakeNothing",
                     370,
                     {{"000007", b370Skip},
                      {"000007", b370Skip},
                      {"000007", b370Skip},
                      {"000007", b370Skip},
                      {"000007", customerData({{21, simBcd(990, 10)}})},
                      {"000007", customerData({})},
                      {"000007", b370("F2", {{3, "001234"}, {17, simBcd(50, 10)}, {27, simBcd(3, 8)}})},
                      {"000008", b370Skip},
                      {"000007", b370Skip}},
                     {"14/12/2026,000042,7,7,0,1,0,9.9,0,0,0,0", "14/12/2026,000042,7,7,0,2,0,0,0,0,0,0",
                      ",000042,7,7,1234,F2,0.03,0.5,0,0,0,0"}},
        CustomerCase{"ResumedRunStartsAgainAtPlaceOne",
                     390,
                     {{"000007", b370Skip},
                      {"000007", b370Skip},
                      {"000007", b370Skip},
                      {"000007", b370Skip},
                      {"000007", customerData({{21, simBcd(100, 10)}})},
                      {"000008", b370Skip},
                      {"000007", b370Skip},
                      {"000007", b370Skip},
                      {"000007", b370Skip},
                      {"000007", b370Skip},
                      {"000007", customerData({{21, simBcd(100, 10)}})},
                      {"000007", customerData({})},
                      {"000007", b370("F1", {{3, "09"}, {27, "0000150C"}})}},
                     {"14/12/2026,000042,7,7,0,1,0,2,0,0,0,0", "14/12/2026,000042,7,7,0,2,0,0,0,0,0,0",
                      ",000042,7,7,9,F1,1.5,0,0,0,0,0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the progress form shows while a kind's records arrive: the read, the kind and the records
// handled so far. A zero record of a one-counter kind leaves the text the record before it left.
TEST_F(Records, ProgressNamesTheKindAndTheRecordsSoFar) {
    runstate::readDescription = QStringLiteral("X read and save to file sales.csv");
    const QString head = QStringLiteral("Retrieve from ECR 000042|X read and save to file sales.csv|");
    const QList<int> oneCounter{1, 1, 1, 1, 1, 1, 1, 8};
    sales.addFile(0x11, 7, pluLayout);
    sales.addFile(0x31, 7, pluLayout);
    sales.addFile(0x01, 1, {1, 1, 1, 12, 1, 1, 1, 9});
    sales.addFile(0x21, 1, oneCounter);
    sales.addFile(0x61, 1, oneCounter);
    sales.addFile(0x51, 1, {2});
    sales.addFile(0x52, 2, oneCounter);
    // The zero record comes second to show the difference: items count it in the text and reach 2,
    // while departments leave the text at 1.
    for (const int file : {0x11, 0x31, 0x01}) {
        sales.addRecord(file, "01", {{4, simText("A", 12)}, {8, simItemCounter(100, 1)}});
        sales.addRecord(file, "02", {{4, simText("B", 12)}});
    }
    for (const int file : {0x21, 0x61}) {
        sales.addRecord(file, "01", {{8, simShortCounter(100, 1)}});
        sales.addRecord(file, "02", {});
    }
    sales.addRecord(0x51, "0007", {});
    sales.addRecord(0x52, "4000", {{8, simShortCounter(100, 1)}}, 1);
    sales.addRecord(0x52, "4001", {}, 1);
    // The order of the rows matters. The clerk preset job shows no text of its own, so its row
    // expects what the hourly job just before it left behind.
    const struct {
        HandlerId handler;
        const char* job;
        bool ean;
        const char* info;
    } kinds[] = {
        {HandlerId::is_handler, "/20-00/11///11000000/", false, "Retrieving PLU Sales [2 records up-loaded]"},
        {HandlerId::is_handler, "/20-00/31///11000000/", true, "Retrieving EAN Sales [2 records up-loaded]"},
        {HandlerId::id_handler, "/20-00/01///11/", false,
         "Retrieving Department Sales [1 records up-loaded]"},
        {HandlerId::iz_handler, "/20-00/21///01/", false,
         "Retrieving Transaction Sales [1 records up-loaded]"},
        {HandlerId::ih_handler, "/20-00/61///01/", false, "Retrieving Hourly Sales [1 records up-loaded]"},
        {HandlerId::clerkpreset_handler, "/20-00/51/", false,
         "Retrieving Hourly Sales [1 records up-loaded]"},
        {HandlerId::iw_handler, "/20-00/52///01/", false,
         "Retrieving Clerk/Cashier Sales [1 records up-loaded]"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.job);
        ct().recordCount = 0;
        // PLU and EAN sales share one handler, and this global flag picks the wording. The last
        // row leaves it false for the tests that follow.
        bEanSales = k.ean;
        feed(k.handler, k.job);
        EXPECT_EQ(salestest::progressShown(), head + QString::fromLatin1(k.info));
    }
    // The type changes only after the loop, since the jobs above are meant to run as type 370. A
    // customer record of zeros still moves the progress text.
    setType(380);
    sales.addFile(0x5F, 3, {20});
    sales.addRecord(0x5F, "000001", {{1, QByteArray(40, '0')}});
    ct().recordCount = 0;
    feed(HandlerId::cust_sales_handler, "/20-00/5F/");
    EXPECT_EQ(salestest::progressShown(),
              head + QStringLiteral("Retrieving Customer Sales [1 records up-loaded]"));
}

// Three records fail for different reasons: a letter among the digits of an amount, an hour key
// that isn't a number, and an empty key. None of them stops the transfer, as feed() requires goOn
// for every packet, and the good record after the first bad one still gives its line.
TEST_F(Records, UnreadableRecordsGiveNoLineAndGoRawToTheCommsLog) {
    database::commsLogPath = dir.file(QStringLiteral("PalquinLog.Txt"));
    database::OpenTheLogFile();
    sales.addFile(0x11, 7, pluLayout);
    sales.addRecord(0x11, "00000000000001", {{4, simText("BAD", 16)}, {8, "00000A250C0000002C"}});
    sales.addRecord(0x11, "00000000000002", {{4, simText("GOOD", 16)}, {8, simItemCounter(100, 1)}});
    sales.addFile(0x61, 1, {1, 1, 1, 1, 1, 1, 1, 8});
    sales.addRecord(0x61, "1X", {{8, simShortCounter(100, 1)}});
    sales.addFile(0x21, 0, {1, 1, 1, 1, 1, 1, 1, 8}); // a key of size 0
    sales.addRecord(0x21, "", {{8, simShortCounter(100, 1)}});
    feed(HandlerId::is_handler, "/20-00/11///11000000/");
    feed(HandlerId::ih_handler, "/20-00/61///01/");
    feed(HandlerId::iz_handler, "/20-00/21///01/");
    // Closed before it is read back, so that every entry has reached the file.
    database::CloseTheLogFile();
    EXPECT_EQ(unreadableRecords, 3);
    EXPECT_EQ(lines(), QStringList{"14/12/2026,000042,1,1,2,\"GOOD\",1,1,0,0,0,0"});
    QFile log(database::commsLogPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // The entry holds the key, description and counter digits joined as they were received, with
    // nothing decoded.
    EXPECT_TRUE(text.contains("Sales:  Unreadable record 00000000000001" + simText("BAD", 16) +
                              "00000A250C0000002C\r\n"));
    EXPECT_TRUE(text.contains("Sales:  Unreadable record 1X000000100C00001C\r\n"));
    EXPECT_EQ(text.count("Unreadable record"), 3);
}

TEST_F(Records, HeaderOrPacketThatCannotBeLaidOutStopsTheTransfer) {
    // The handlers are called directly here because feed() accepts no verdict but goOn. This
    // header is refused at once, before any record arrives.
    EXPECT_EQ(is_handler(ct(), 0, "/HDR1/1100000100"), comms::HandlerVerdict::stopTransfer);
    sales.addFile(0x61, 1, {1, 1, 1, 1, 1, 1, 1, 8});
    sales.addRecord(0x61, "13", {{8, simShortCounter(100, 1)}});
    const QList<QByteArray> packets = reg.answer("/20-00/61///01/");
    // The header has to be accepted first, as the records in packet 1 are laid out by it.
    ASSERT_EQ(ih_handler(ct(), 0, packets[0]), comms::HandlerVerdict::goOn);
    EXPECT_EQ(ih_handler(ct(), 1, packets[1].left(packets[1].size() - 2)),
              comms::HandlerVerdict::stopTransfer); // one record short
    // The refused packet has written nothing, not even a part of its record.
    EXPECT_TRUE(lines().isEmpty());
}

} // namespace
