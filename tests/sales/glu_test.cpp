/*
 * Checks how raw GLU and T-Log records become text lines, and how the buffers holding them are
 * read from a simulated register and cleared. The first tests feed hex digit text to the
 * interpreter: table and record code choose a format, and its tokens consume the record from left
 * to right. The later ones load the buffer of a SalesRegister, set the output path, run the
 * transfer, then compare the file, the jobs that arrived and the records left. Settings in
 * runstate and linkutil are globals shared by the tests, so they have to be set before a transfer
 * starts.
 */
#include "base/NumberTexts.h"
#include "base/csv.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "linkutil/TlMiscFiles.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "sales/GLUhdlr.h"
#include "sales/GluInterpreter.h"
#include "sales/TlRecvGlu.h"
#include "sales_helpers.h"
#include "sim/SimGlu.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace sales;
using namespace salestest;

namespace {

// One static object serves every call, so a reference from an earlier call sees its type code
// change with the next one. The callers here pass it straight on and keep nothing.
runstate::comms_t& recordOf(int regtype) {
    static runstate::comms_t ct;
    ct.regtype = int16_t(regtype);
    return ct;
}

// ---- The interpreter: values and widths by type code, on formats given as text.

struct ValueCase {
    // Becomes part of the test's name, where googletest accepts only letters, digits and
    // underscores, and has to be unique in the table.
    const char* name;
    // Decides how many digits a binary token takes. For *15 over ABCDEF12, type 5800 takes ABCDEF
    // and leaves 12 to the next token, while type 370 takes AB and leaves CDEF.
    int regtype;
    // Tokens split by commas, applied in order to what follows the record code. A bare number n
    // copies n bytes, that is 2n digits, without quotes; -n passes over as many and writes no
    // field, so -15,1 skips 30 digits and writes the next two.
    const char* format;
    // Hex digits as text, two to a byte, starting with the four of the record code. An amount
    // takes ten: nine with two decimals, then one for the sign, so 000001250D is 1250 hundredths
    // made negative, -12.5. A quantity takes eight and has no decimals, so 0000003D is -3.
    QByteArray record;
    // A record that ends early still yields its fields. With 00000125 left, the first amount loses
    // its last digit and reads 0000012, or 0.12; the next gives 0, a binary field zeros in its
    // full width, quoted text an empty pair of quotes, and plain digits nothing between the
    // commas.
    QString output;
};

// Five bytes of FF, four bits to each of the ten digits: the widest binary field in the table
// below.
const QString ones40(40, u'1');

// The records keep their fields apart, a literal each.
// clang-format off
const ValueCase valueCases[] = {
    {"AmountsOf0005", 370, "a,a,a,a,a", "0005" "0000012500" "0000000000" "0000000010" "0001000000" "0001234560",
     "\"0005\",12.5,0,0.01,1000,1234.56"},
    {"LastDigitDMakesAmountAndQuantityNegative", 370, "a,q", "0003" "000001250D" "0000003D",
     "\"0003\",-12.5,-3"},
    {"AmountThatIsNotDecimalReadsZero", 370, "a,q", "0003" "00000A250C" "00000B3C", "\"0003\",0,0"},
    {"Star3WritesBinary", 370, "*3", "0000A5", "\"0000\",\"10100101\""},
    {"Star1On370AsItIs", 370, "*1", "0000A5", "\"0000\",A5"},
    {"Star1On391AsItIs", 391, "*1", "0000A5", "\"0000\",A5"},
    {"Star1On890Binary", 890, "*1", "0000A5", "\"0000\",\"10100101\""},
    {"Star15TakesSixOn5800", 5800, "*15,2", "0000ABCDEF12", "\"0000\",\"101010111100110111101111\",12"},
    {"Star15TakesTwoOn370", 370, "*15,2", "0000ABCDEF12", "\"0000\",\"10101011\",CDEF"},
    {"Star20TakesTenOn891", 891, "*20", "0000FFFFFFFFFF", "\"0000\",\"" + ones40 + "\""},
    {"Star15And20TakeTwoOn872", 872, "*15,*20,2", "0000ABCD12", "\"0000\",\"10101011\",\"11001101\",12"},
    {"Hash3TakesFourOn370", 370, "#3,1", "0000000112", "\"0000\",\"0000000000000001\",12"},
    {"Hash3TakesFourOn890", 890, "#3,1", "0000000112", "\"0000\",\"0000000000000001\",12"},
    {"Hash1TakesTwo", 370, "#1,1", "00008012", "\"0000\",\"10000000\",12"},
    {"Hash47TakesFourOn380", 380, "#47,1", "0000000112", "\"0000\",\"0000000000000001\",12"},
    {"Hash47TakesTwoOn890", 890, "#47,1", "0000000112", "\"0000\",\"00000000\",01"},
    {"Hash11TakesNoneOn390", 390, "#11,1", "00008012", "\"0000\",\"\",80"},
    {"Hash11TakesTwoOn890", 890, "#11,1", "00008012", "\"0000\",\"10000000\",12"},
    {"Hash3On870TakesThe890Width", 870, "#3,#1", "0000000180", "\"0000\",\"0000000000000001\",\"10000000\""},
    {"Hash3OnAModelWithoutTableTakesNone", 250, "#3,1", "00000112", "\"0000\",\"\",01"},
    {"S16StopsAtTheNullByte", 370, "s16", "B500" "41424300" "4445", "\"B500\",\"ABC\""},
    {"S4KeepsAQuoteSingle", 370, "s4", "B500" "41224320", "\"B500\",\"A\"C\""},
    {"TextOfOddDigitsIsEmpty", 370, "s4", "B500" "41424", "\"B500\",\"\""},
    {"Minus15SkipsThirtyDigits", 370, "-15,1", "0000" + QByteArray(30, '7') + "12", "\"0000\",12"},
    {"Minus47LeavesTheCodeAlone", 890, "-47", "FB00" + QByteArray(94, '1'), "\"FB00\""},
    {"RestOfTheRecordQuoted", 370, "!", "0007ABC", "\"0007\",\"ABC\""},
    {"TrailingCommaAddsNothing", 370, "a,", "0005000000100C", "\"0005\",1"},
    {"DigitsTokensAsTheyAre", 370, "d,t,%,u,c,n,2",
     "0001" "140326" "1705" "0123456789" "11223344556677" "AABBCCDDEEFF00" "0102030405060708" "ABCD",
     "\"0001\",140326,1705,0123456789,\"11223344556677\",\"AABBCCDDEEFF00\",\"0102030405060708\",ABCD"},
    {"ShortRecordGivesWhatIsLeft", 370, "a,a,#3,s2,u,2", "0005" "00000125",
     "\"0005\",0.12,0,\"0000000000000000\",\"\",\"\","},
    {"BinaryReadsOnlyCompletePairs", 370, "#3", "0000A5B", "\"0000\",\"0000000010100101\""},
    {"BinaryOfAFieldThatIsNotHexIsZero", 370, "*2", "0000G1", "\"0000\",\"00000000\""},
    {"TLogHash47FourOn360", 360, "#47,1", "0001000112", "\"0001\",\"0000000000000001\",12"},
    {"TLogHash47TwoOn5800", 5800, "#47,1", "0001000112", "\"0001\",\"00000000\",01"},
};
// clang-format on

class Values : public ::testing::TestWithParam<ValueCase> {};

// The format is handed in directly, so the choice of a format by record code plays no part here
// and a failure points to a token's rule or width.
TEST_P(Values, AsTheTokensSay) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(parseGLUstring(recordOf(c.regtype), c.record, QString::fromLatin1(c.format)), c.output);
}

INSTANTIATE_TEST_SUITE_P(Interpreter, Values, ::testing::ValuesIn(valueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The interpreter: which format a record code takes, stage by stage.

struct ChoiceCase {
    // The same code can lead to different formats: 0x4ABC has a layout in Mc870 but gets ! in the
    // other three GLU tables.
    GluTable table;
    uint16_t code;
    // The token ! writes all that follows the code as one quoted field, so the digits of a code
    // such as 0x0007 on Kv890 are kept even without a layout for them.
    const char* format;
};

// Many cases sit at the edges between stages. In Mc870 the exact code 0x4000 must win over the
// range that 0x4ABC falls in; trying the range first would give it the wrong layout. In TLog380,
// 0x0F00 has a layout while its neighbour 0x0F01 gets !.
TEST(Interpreter, FormatsChosenByCodeInStages) {
    const ChoiceCase cases[] = {
        {GluTable::Mc370, 0x0305, "*1,3,u,-4,a,-3,%,*2,*3,*4,*5,*6,*10,-1,*13,-3,*12,*9"},
        {GluTable::Mc370, 0x0310, "!"},
        {GluTable::Mc870, 0x4ABC, "-8,a,-8,*7,-16,*9,*11,*14,-6"},
        {GluTable::Mc870, 0x4000, "-1,2,-12,a,-19,*12,*9"}, // an exact code before the 4xxx range
        {GluTable::Mc370, 0x4ABC, "!"},
        {GluTable::Kv890, 0x4ABC, "!"},
        {GluTable::Kv5800, 0x4ABC, "!"},
        {GluTable::Mc370, 0xB000, "*1,3,u,q,a,q,q,*2,*3,*4,*5,*6,*10,*11,*13,3,*12,*9"},
        {GluTable::Kv890, 0xB000, "-8,a,-25,*9,*11,*14,-6"},
        {GluTable::Kv890, 0xFC00, "38,*9,-8"},
        {GluTable::Kv5800, 0xFC00, "38,*9,-8"},
        {GluTable::Kv890, 0x2C00, "-4,q,-30,*9,*11,*14,-6"},
        {GluTable::Kv5800, 0x2C00, "-4,q,-30,*9,*11,*14,-6,5"},
        {GluTable::Kv890, 0x0007, "!"},
        {GluTable::Mc370, 0x0211, "*1,3,-7,q,a,q,q,*2,*3,*4,*5,*6,*10,-1,*13,-3,*12,*9"},
        {GluTable::Mc370, 0x0217, "!"},
        {GluTable::Mc370, 0x3105, "-15,a,-19,*12,*9"}, // one of the 300x to A40x group
        {GluTable::Mc370, 0x3015, "!"},                // ... which holds 301x no more than 3011
        {GluTable::Mc370, 0x14FF, "-15,a,-8,*7,-10,*12,*9"},
        {GluTable::Kv890, 0xFE12, "-38,*9,*11,*4,-6"},
        // T-Log records.
        {GluTable::TLog380, 0x0213, "*1,u,q,a,a,-3,1,*2,*4,*3,*21"},
        {GluTable::TLog380, 0x0217, "*1,u,q,a,a,3,1,*2,*4,*3,*21"},
        {GluTable::TLog380, 0x0210, "!"},
        {GluTable::TLog380, 0x0F00, "a,a,a,%,-8,-2"},
        {GluTable::TLog380, 0x0F01, "!"},
        {GluTable::TLog380, 0xBC00, "c,s16,-5,-2"},
        {GluTable::TLog380, 0xBC01, "c,s20,-3"},
        {GluTable::TLog380, 0xBC02, "c,s20,-3"},
        {GluTable::TLog380, 0xBC03, "!"},
        {GluTable::TLog380, 0x0D0A, "-15,a,-19,*12,-1"},
        {GluTable::TLog380, 0x1412, "-4,-4,-4,-5,a,-4,-2,-2"},
        {GluTable::TLog380, 0x0310, "!"},
        {GluTable::TLog380, 0x1C00, "-4,-4,-4,-5,-9,-2,-2"},
        {GluTable::TLog380, 0x1C05, "!"},
        {GluTable::TLog380, 0x0100, "*1,-7,q,a,a,4,*2,*4,*3,*21"},
        {GluTable::TLog380, 0xA30C, "!"},
    };
    // EXPECT_STREQ compares the characters, where == on two char pointers would compare addresses.
    for (const ChoiceCase& c : cases)
        EXPECT_STREQ(gluFormatFor(c.table, c.code), c.format)
            << int(c.table) << " " << QString::number(c.code, 16).toStdString();
}

// A slip in a copied table (a token no rule knows) would silently shift every field after it.
TEST(Interpreter, EveryFormatOfTheTablesCompiles) {
    // Token widths depend on the type code, so a format is compiled for the types listed beside
    // its table and not just once.
    const struct {
        GluTable table;
        std::initializer_list<int> regtypes;
    } tables[] = {{GluTable::Mc370, {370, 391}},
                  {GluTable::Mc870, {870}},
                  {GluTable::Kv890, {890, 891}},
                  {GluTable::Kv5800, {5800, 5801}},
                  {GluTable::TLog380, {360, 380, 890, 5800}}};
    // Counts pairs of format and type: a Mc370 format counts twice, once for 370 and once for 391.
    int formats = 0;
    for (const auto& t : tables)
        for (const char* format : gluFormatsOf(t.table))
            for (const int regtype : t.regtypes) {
                // Receives the token that could not be compiled, so a failure names the slip as
                // well as the format.
                QString bad;
                EXPECT_TRUE(compileGluFormat(QString::fromLatin1(format), regtype, &bad))
                    << format << " token " << bad.toStdString();
                ++formats;
            }
    // Loops over empty tables would pass without checking anything; this floor rules that out.
    EXPECT_GT(formats, 300);
    QString bad;
    // The compiler has to refuse as well as accept: x is no token and is handed back by name, ab
    // lacks a comma between its letters, and * lacks its number.
    EXPECT_FALSE(compileGluFormat(u"a,x,q", 370, &bad));
    EXPECT_EQ(bad, QStringLiteral("x"));
    EXPECT_FALSE(compileGluFormat(u"ab", 370));
    EXPECT_FALSE(compileGluFormat(u"*", 370));
}

// Variants share the table of their model, as 371 does with 370. Type 380 gets none here, although
// the T-Log formats are compiled for it above, so a caller must be ready for an empty result. The
// code 00G5 cannot be looked up as a number, and its record is written as ! would write it.
TEST(Interpreter, TablesByTypeCode) {
    EXPECT_EQ(gluTableOf(371), GluTable::Mc370);
    EXPECT_EQ(gluTableOf(872), GluTable::Mc870);
    EXPECT_EQ(gluTableOf(891), GluTable::Kv890);
    EXPECT_EQ(gluTableOf(5801), GluTable::Kv5800);
    EXPECT_EQ(gluTableOf(380), std::nullopt);
    // A record of a code that is not hex comes out whole.
    EXPECT_EQ(process370GLU(recordOf(370), "00G5AB"), QStringLiteral("\"00G5\",\"AB\""));
}

// ---- The GLU buffer over the wire.

std::string transportName(const ::testing::TestParamInfo<int>& info) {
    // The transport number is the index, so commsSerial, commsWeb and commsMws have to be 0, 1 and
    // 2 in this order; another value would read outside the array.
    static const char* const names[] = {"Serial", "Http", "Socket"};
    return names[info.param];
}

// Gives each test a type 370 register with eight GLU records, on the transport of the parameter.
// googletest builds a new fixture for every test, so a buffer cleared by one is full again in the
// next.
class GluRead : public ::testing::TestWithParam<int> {
protected:
    // The output settings are globals that outlive the fixture, so they are set anew for every
    // test.
    GluRead() : r(GetParam(), 370) {
        sim::loadGluBuffer(r.sales,
                           sim::readGluFixture(testsupport::fixture(QStringLiteral("sales/glu370.txt"))));
        r.storeDirectory();
        linkutil::appendToOutput = false;
        linkutil::ioFilePath = gluPath();
    }

    QString gluPath() const { return QDir::current().filePath(QStringLiteral("20260314R000001ZGLU.CSV")); }
    // A file that is missing or cannot be opened reads as empty, and so shows up as a difference
    // from the golden text.
    QByteArray gluFile() const {
        QFile f(gluPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // EXPECT_TRUE and not ASSERT_TRUE, because the fatal form returns without a value and does not
    // compile in a function that has a result.
    QByteArray goldenGlu() const {
        QFile f(testsupport::fixture(QStringLiteral("sales/glu370.csv")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The main window's GLU read: the clearing follows only a read that brought the whole buffer.
    bool zRead() {
        // The early return keeps the order that matters: ZedGLUs empties the register, so after a
        // failed read the records must still be there for another try.
        runstate::readKind = QStringLiteral("Z");
        if (!GetGLUBuffer(r.ct(), true)) return false;
        return ZedGLUs(r.ct(), true);
    }
    // Keeps the reads of file 91 and the clearings in the order they arrived, and drops whatever
    // other jobs the link needed, so the tests do not depend on those.
    QList<QByteArray> gluJobs() const {
        QList<QByteArray> out;
        for (const QByteArray& job : r.jobs())
            if (job.contains("/91/") || job.contains("/0180/")) out.append(job);
        return out;
    }

    SalesRegister r;
};

TEST_P(GluRead, ZReadFileWholeOnDiskBeforeTheClearingThenTheBufferIsEmpty) {
    QByteArray onDiskAtClearing;
    // Copies the file as it stands when the register gets its first report job, here the clearing.
    // Lines still unwritten at that moment would make the copy differ from the golden file, even
    // if the file were complete by the end.
    r.sales.onFirstReport = [&](const sim::SimReportJob&) { onDiskAtClearing = gluFile(); };
    EXPECT_TRUE(zRead());
    EXPECT_EQ(onDiskAtClearing, goldenGlu());
    EXPECT_EQ(gluFile(), goldenGlu());
    // Over commsMws the Z read asks with 20-00, just as an X read does; the other two links ask
    // with 21-00. The clearing job is the same on all three.
    const QByteArray readJob = GetParam() == runstate::commsMws ? "/20-00/91/" : "/21-00/91/";
    EXPECT_EQ(gluJobs(), (QList<QByteArray>{readJob, "/32-31/0180/"}));
    EXPECT_EQ(r.sales.files[sim::gluBufferFile].records(), 0);
    // The register is empty by now, but the count of records read must survive the clearing.
    EXPECT_EQ(r.ct().recordCount, 8);
    // An empty label marks a clearing that went through; a refused one leaves its stage there.
    EXPECT_TRUE(runstate::stageLabel.isEmpty());
    EXPECT_EQ(progressShown(), "Send RJE to ECR " + base::RNFormat(r.ct().regno) +
                                   "|Z Read GLU Buffer into file " + gluPath() +
                                   "|Clearing the GLU Buffer . . .");
}

// The whole job list is compared, so a clearing job sent by mistake would fail the test even if
// the register had refused it. All eight records stay, and the read could be repeated.
TEST_P(GluRead, XReadAsksWithTwentyAndClearsNothing) {
    runstate::readKind = QStringLiteral("X");
    EXPECT_TRUE(GetGLUBuffer(r.ct(), false));
    EXPECT_EQ(gluJobs(), QList<QByteArray>{"/20-00/91/"});
    EXPECT_EQ(r.sales.files[sim::gluBufferFile].records(), 8);
    EXPECT_EQ(runstate::readDescription, QStringLiteral("X Read GLU Buffer into file ") + gluPath());
    EXPECT_EQ(progressShown(), "Retrieve from ECR " + base::RNFormat(r.ct().regno) + "|" +
                                   runstate::readDescription + "|8 records up-loaded");
}

INSTANTIATE_TEST_SUITE_P(Transports, GluRead,
                         ::testing::Values(runstate::commsSerial, runstate::commsWeb, runstate::commsMws),
                         transportName);

// The totals report reads the file back with the CSV scanner: the date and time of a 0001 record,
// the balance of a 0005 record, on lines past one whose text holds double quotes.
TEST(GluFile, TheCsvScannerReadsTheTotalsFieldsBack) {
    QFile f(testsupport::fixture(QStringLiteral("sales/glu370.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList balances;
    QString date, time;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // A line break at the end of the file makes split return an empty last piece, which is no
        // record.
        if (line.trimmed().isEmpty()) continue;
        // ScanCSV leaves its result in the global csvFields, so the fields wanted are copied out
        // before the next line is scanned. trimmed also removes a carriage return left by
        // splitting at the line feed.
        ASSERT_TRUE(base::ScanCSV(QString::fromLatin1(line.trimmed()))) << line.toStdString();
        const QString code = base::csvFields[1].toString();
        if (code == u"0001") {
            date = base::csvFields[3].toString();
            time = base::csvFields[5].toString();
        } else if (code == u"0005") {
            // A line with 0012 in field 0, 0005 in field 1 and 250 in field 3 gives 0012=250.
            // Joining the two fields checks that a balance stays with its own line.
            balances << base::csvFields[0].toString() + u'=' + base::csvFields[3].toString();
        }
    }
    EXPECT_EQ(date, QStringLiteral("140326"));
    EXPECT_EQ(time, QStringLiteral("1705"));
    EXPECT_EQ(balances, (QStringList{"0012=250", "0013=0", "0014=99.99"}));
}

// ---- Reads that do not end well never clear the buffer.

struct GluFault {
    const char* name;
    // Prepares one failure on a register that is otherwise ready. It runs after the buffer and
    // directory are in place and before the read, and may install hooks that act only once a job
    // arrives.
    std::function<void(SalesRegister&)> arrange;
    int lastLinkError; // 0: whatever the link says
};

class GluFaults : public ::testing::TestWithParam<GluFault> {};

// Only the read is called: its false result is what keeps a caller from going on to ZedGLUs. The
// last two checks show that the failing read itself sends no report and removes none of the eight
// records.
TEST_P(GluFaults, NoClearingJob) {
    const GluFault& c = GetParam();
    SalesRegister r(runstate::commsSerial, 370);
    sim::loadGluBuffer(r.sales,
                       sim::readGluFixture(testsupport::fixture(QStringLiteral("sales/glu370.txt"))));
    r.storeDirectory();
    c.arrange(r);
    linkutil::appendToOutput = false;
    linkutil::ioFilePath = QDir::current().filePath(QStringLiteral("glu.csv"));
    runstate::readKind = QStringLiteral("Z");
    EXPECT_FALSE(GetGLUBuffer(r.ct(), true));
    if (c.lastLinkError) {
        EXPECT_EQ(runstate::lastLinkError, c.lastLinkError);
    }
    EXPECT_TRUE(r.reportJobs().isEmpty());
    EXPECT_EQ(r.sales.files[sim::gluBufferFile].records(), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GluFaults,
    ::testing::Values(
        GluFault{"LineDropped", [](SalesRegister& r) { r.link.serial->faults.dropAfterPackets = 1; }, 0},
        GluFault{"Stop",
                 [](SalesRegister& r) {
                     // Set when a job reaches the register, so the stop falls into a read under
                     // way and not before its start.
                     r.sales.onJobArrived = [](const QByteArray&) { runstate::bStopComms = true; };
                 },
                 0},
        GluFault{"RefusedWithEot", [](SalesRegister& r) { r.sales.refusedReads = {sim::gluBufferFile}; }, 0},
        GluFault{"FileThatCannotBeCommitted",
                 [](SalesRegister& r) {
                     // Puts a directory with something in it at the very path of the output file
                     // once the read has begun. A file cannot replace a directory that is not
                     // empty, so the commit fails even if the transfer itself went well.
                     r.sales.onJobArrived = [](const QByteArray&) {
                         (void)QDir().mkpath(QDir::current().filePath(QStringLiteral("glu.csv/taken")));
                     };
                 },
                 linkutil::errCannotWriteOutputFile}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers two ways of having no buffer to read. The 360 has a record loaded and its directory
// stored, so the refusal has to come from the type; the 390 lacks the directory row. Either way
// the read must give up before its first job and before it creates the output file.
TEST(GluModels, WithoutAGluBufferNothingIsAskedAndNoFileMade) {
    for (const int regtype : {360, 390}) {
        SalesRegister r(runstate::commsSerial, regtype);
        if (regtype == 360) {
            sim::loadGluBuffer(r.sales, {{"0001", "0005"}});
            r.storeDirectory();
        } // the 390 has no directory row for file 91h
        linkutil::ioFilePath = QDir::current().filePath(QStringLiteral("glu.csv"));
        EXPECT_FALSE(GetGLUBuffer(r.ct(), true)) << regtype;
        EXPECT_EQ(runstate::lastLinkError, 30);
        EXPECT_TRUE(r.jobs().isEmpty());
        EXPECT_FALSE(QFile::exists(linkutil::ioFilePath));
    }
}

// The clearing works on a 360 although the GLU read refuses that type, and it needs no stored
// directory here. Its job carries 01 in a further field, where the job of the 370 ends after 0180.
TEST(GluModels, TheKv360ClearingNamesItsDiscernmentCode) {
    SalesRegister r(runstate::commsSerial, 360);
    sim::loadGluBuffer(r.sales, {{"0001", "0005"}});
    EXPECT_TRUE(ZedGLUs(r.ct(), true));
    EXPECT_EQ(r.reportJobs(), QList<QByteArray>{"/32-31/0180////01/"});
}

// The refusal must come back as false, with the one record still in the register and the label on
// the stage that failed.
TEST(GluModels, ARefusedClearingKeepsItsStage) {
    SalesRegister r(runstate::commsSerial, 370);
    sim::loadGluBuffer(r.sales, {{"0001", "0005"}});
    r.sales.refuseReports = 1;
    EXPECT_FALSE(ZedGLUs(r.ct(), true));
    EXPECT_EQ(runstate::stageLabel, QStringLiteral("ZGLU GLU BUFFER"));
    EXPECT_EQ(r.sales.files[sim::gluBufferFile].records(), 1);
}

// ---- A T-Log buffer, read with its handler (no job of the program names the file).

constexpr int tlogFile = 0x7B;

struct TLogCase {
    const char* name;
    int transport;
    int regtype;
    // The file's lines without their line breaks. Type 890 writes one line for each of the ten
    // records; types 370 and 5801 put the latest 0001 header in front of each other record, which
    // makes eight lines.
    QStringList lines;
};

class TLog : public ::testing::TestWithParam<TLogCase> {};

// The record size of 20 bytes shows in the 890 lines. In 0F00 the code takes 4 of the 40 digits
// and three amounts take 30, so % finds 6 of its usual ten and writes 000000, and the skips after
// it add nothing.
TEST_P(TLog, LinesByTypeCode) {
    const TLogCase& c = GetParam();
    SalesRegister r(c.transport, c.regtype);
    // A record before any header, then two header records each followed by records: ten records of 20
    // bytes run over several packets.
    // clang-format off
    const QList<QByteArray> records{"0500" "0102",     "0001" "01140326", "0F00" "000001250C", "0213" "AB", "0001" "02150326",
                                    "BC00" "20260314170500" "41424300",   "BC03" "01", "0200" "12",
                                    "1C05",                                "0100" "FF"};
    // clang-format on
    sim::loadTLogBuffer(r.sales, tlogFile, records, 20);
    r.storeDirectory();
    // The first record, 0500, comes before any header, and its line in the header form starts with
    // a bare space. Text left here must not turn up in front of it.
    r.ct().staticString = QStringLiteral("LEFT BY ANOTHER TRANSFER");
    linkutil::ioFilePath = QDir::current().filePath(QStringLiteral("tlog.txt"));
    // The handler's lines go into the file opened here, so ioFilePath is set first, and the file
    // is closed before it is read back.
    ASSERT_TRUE(linkutil::createOutputFile());
    comms::comms_params_init(r.ct(), false, 0, tlogFile, false, false, 0, 0);
    static QStringList labels; // the main window's info label, after every record
    // Being static, the list can be used by the lambda without a capture, but it also survives
    // from one case to the next and has to be emptied.
    labels.clear();
    runstate::setBraskLabelWriter([](const QString& text) { labels << text; });
    EXPECT_EQ(comms::establishRecvComms(r.ct(), comms::HandlerId::tlog_handler), comms::LinkResult::done);
    // The writer is global; without this, later tests would go on adding to the list.
    runstate::setBraskLabelWriter(nullptr);
    QStringList expectedLabels;
    // The label must change after each record, headers included, and not once for a packet, so the
    // numbers run from 1 to 10 without a gap.
    for (int n = 1; n <= 10; ++n)
        expectedLabels << QStringLiteral("Retrieving T-Log Buffer [%1 records up-loaded]").arg(n);
    EXPECT_EQ(labels.filter(QStringLiteral("T-Log")), expectedLabels);
    ASSERT_TRUE(linkutil::closeOutputFile());
    QFile f(linkutil::ioFilePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), c.lines);
    // Counts records and not lines: ten even where the header form writes eight.
    EXPECT_EQ(r.ct().recordCount, 10);
}

// Fills a record with zeros to the 40 digits of its 20 bytes, as it comes back from the buffer:
// 1C05 is followed by 36 zeros. leftJustified does not cut a longer text unless told to.
QString padded(const char* record) {
    return QString::fromLatin1(QByteArray(record).leftJustified(40, '0'));
}

// clang-format off
const QStringList headerAndRecordLines{
    u' ' + padded("0500" "0102"),
    padded("0001" "01140326") + u' ' + padded("0F00" "000001250C"),
    padded("0001" "01140326") + u' ' + padded("0213" "AB"),
    padded("0001" "02150326") + u' ' + padded("BC00" "20260314170500" "41424300"),
    padded("0001" "02150326") + u' ' + padded("BC03" "01"),
    padded("0001" "02150326") + u' ' + padded("0200" "12"),
    padded("0001" "02150326") + u' ' + padded("1C05"),
    padded("0001" "02150326") + u' ' + padded("0100" "FF"),
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(
    Models, TLog,
    ::testing::Values(
        TLogCase{"Kv890AsCsv",
                 runstate::commsSerial,
                 890,
                 {"\"0500\",0000000000,0,\"00000000\",\"00000000\"",
                  "\"0001\",\"00000001\",140326,0000,000000,0000,0000,0000,0000,,\"" + QString(16, u'0') +
                      "\",\"" + QString(16, u'0') + "\",\"00000000\",,",
                  "\"0F00\",12.5,0,0,000000",
                  "\"0213\",\"10101011\",\"00000000000000\",0,0,0,,\"00000000\",\"00000000\",\"00000000\","
                  "\"00000000\"",
                  "\"0001\",\"00000010\",150326,0000,000000,0000,0000,0000,0000,,\"" + QString(16, u'0') +
                      "\",\"" + QString(16, u'0') + "\",\"00000000\",,",
                  "\"BC00\",\"20260314170500\",\"ABC\"", "\"BC03\",\"01" + QString(34, u'0') + u'"',
                  "\"0200\",\"00010010\",\"00000000000000\",0,0,0,,,\"00000000\",\"00000000\",\"00000000\","
                  "\"00000000\"",
                  "\"1C05\",\"" + QString(36, u'0') + u'"',
                  "\"0100\",\"11111111\",0,0,0,,\"00000000\",\"00000000\",\"00000000\",\"00000000\""}},
        TLogCase{"Mc370HeaderAndRecordOverTheSocket", runstate::commsMws, 370, headerAndRecordLines},
        TLogCase{"Kv5801HeaderAndRecord", runstate::commsWeb, 5801, headerAndRecordLines}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
