// Each retrieval section end to end: the program's comms record over serial, HTTP and socket to the
// simulated register, the rows landing in a copy of the shipped working database.
#include "link/CommsResult.h"
#include "link/ScanFds.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscFdsSmallModels.h"
#include "retrieve/AllRamRetrieval.h"
#include "retrieve/DeptRetrieval.h"
#include "retrieve/EanRetrieval.h"
#include "retrieve/FdsRetrieval.h"
#include "retrieve/LinkedEanRetrieval.h"
#include "retrieve/PluRetrieval.h"
#include "retrieve/RomVersion.h"
#include "retrieve/TransferRows.h"
#include "retrieve_helpers.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "support/FailingDisk.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace retrieve;

namespace {

const char* const transportNames[] = {"Serial", "Http", "Socket", "KeyboardFile"};

sim::SimPlu product(int code, const QByteArray& description, int priceCents) {
    sim::SimPlu p;
    p.code = code;
    p.dept = 3;
    p.program = 0xA3;
    p.tax = 5;
    p.kp1 = 2;
    p.descriptions = {description};
    p.prices = {priceCents, 250};
    p.pintPrices = {99};
    return p;
}

void addProducts(RetrievalRig& rig, const QList<int>& codes) {
    sim::SimFile& f = rig.file(sim::pluFileNo);
    for (int code : codes)
        f.records << sim::encodePlu(product(code, "ITEM " + QByteArray::number(code), 100 * code), f,
                                    rig.reg().regtype);
}

class SectionsOverEveryTransport : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(SectionsOverEveryTransport, DirectoryReplacesOnlyThisRegistersRows) {
    RetrievalRig rig(GetParam());
    rig.db().Execute("INSERT INTO fds (RegisterNumber, FileNumber, NumFields) VALUES ('000099', 1, 3)");
    rig.db().Execute("INSERT INTO fds (RegisterNumber, FileNumber, NumFields) VALUES (?, 119, 3)",
                     {base::RNFormat(rig.ct().regno)});
    ASSERT_TRUE(rig.section("Update FDS", GetAndUpdateFDS));
    EXPECT_EQ(rig.reg().jobs.last(), "/90-00/");
    const QString me = base::RNFormat(rig.ct().regno);
    EXPECT_EQ(rig.count("fds", "RegisterNumber = ?", {me}), rig.reg().files.size());
    EXPECT_EQ(rig.count("fds", "RegisterNumber = ? AND FileNumber = 119", {me}), 0);
    EXPECT_EQ(rig.count("fds", "RegisterNumber = '000099'"), 1);
    const QVariantList plu = snapshot(rig, "SELECT NumFields, NumRecords, LabelSize, F1Size, F3Size, F7Size, "
                                           "F12Size, F13Size, RegType FROM fds WHERE FileNumber = 17 AND "
                                           "RegisterNumber = '" +
                                               me + "'")
                                 .value(0);
    EXPECT_EQ(plu, (QVariantList{12, 2000, 7, 10, 9, 3, 0, QVariant(), 370}));
    EXPECT_TRUE(rig.lastResultRow().contains("Update FDS")) << rig.lastResultRow().toStdString();
    EXPECT_TRUE(rig.lastResultRow().contains("Ok"));
    EXPECT_EQ(runstate::ProgressForm::instance().info(),
              QString::number(rig.reg().files.size()) + " records up-loaded [File #: 178]");
}

TEST_P(SectionsOverEveryTransport, ProductsKeepTheDirectorysFieldSizes) {
    RetrievalRig rig(GetParam());
    rig.readDirectory();
    addProducts(rig, {3, 1, 12});
    ASSERT_TRUE(rig.section("PLUs", GetPLUs)) << rig.lastResultRow().toStdString();
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/11///B20/");
    EXPECT_EQ(rig.count("tblPluRetail"), 3);
    const QVariantList row =
        snapshot(rig, "SELECT code, code14, PluString, Description1, Price1, Price2, "
                      "PintPrice1, DeptNum, KP1, ProgramAmountEntry, ProgramTax, KeyAttribute "
                      "FROM tblPluRetail WHERE code = '12'")
            .value(0);
    EXPECT_EQ(row, (QVariantList{"12", "00000000000012", "00000000000012", "ITEM 12", 12.0, 2.5, 0.99, 3, 2,
                                 3, 5, 13}));
    EXPECT_EQ(runstate::ProgressForm::instance().info(),
              "3 records up-loaded [PLU: 00000000000012 - ITEM 12]");
    // The read asked for four fields; the header's zeros for the others never reach the directory.
    linkutil::invalidateFdsCache(rig.ct()); // read the row as the header left it
    const runstate::dataSize_t sizes = comms::fds_data_sizes(rig.ct(), pluFile, {-1});
    EXPECT_EQ(sizes.sizes[7], 9);
    EXPECT_EQ(sizes.sizes[8], 9);
    EXPECT_EQ(sizes.sizes[0], 10);
}

TEST_P(SectionsOverEveryTransport, DepartmentsEansLinksFirmwareAndRamImage) {
    RetrievalRig rig(GetParam());
    rig.readDirectory();
    rig.addRegisterRow();
    const int t = rig.reg().regtype;
    sim::SimFile& depts = rig.file(sim::deptFile);
    for (int n : {1, 2}) {
        sim::SimDept d;
        d.number = n;
        d.group = n == 2 ? 10 : 4;
        d.priceCents = 1250;
        d.description = "DEPT " + QByteArray::number(n);
        depts.records << sim::encodeDept(d, depts, t);
    }
    ASSERT_TRUE(rig.section("Departments", getDepts));
    EXPECT_EQ(snapshot(rig, "SELECT DeptNum, DEPTDescription, Price, Discount, [Group] FROM tblDepartments "
                            "ORDER BY DeptNum"),
              (QList<QVariantList>{{1, "DEPT 1", 12.5, 0, 4}, {2, "DEPT 2", 12.5, -1, 0}}));

    addProducts(rig, {1, 2});
    ASSERT_TRUE(rig.section("PLUs", GetPLUs));
    sim::SimFile& eans = rig.file(sim::eanFileNo);
    sim::SimEan e;
    e.prices = {199};
    e.description = "SOUP";
    eans.records << sim::encodeEan(e, eans, t);
    ASSERT_TRUE(rig.section("EANs", GetEANs));
    EXPECT_EQ(rig.count("tblPluRetail"), 3);
    EXPECT_EQ(rig.value("SELECT Description1 FROM tblPluRetail WHERE code = '5012345678900'").toString(),
              "SOUP");

    sim::SimFile& links = rig.file(sim::linkFileB2);
    links.records << sim::encodeLink("25012345678900", 12345, links);
    ASSERT_TRUE(rig.section("PLU Linked EANs", GetEanPluLinks));
    EXPECT_EQ(snapshot(rig, "SELECT PluNum, EanNum, LocationNumber FROM tblLinkedBarcodes"),
              (QList<QVariantList>{{"00000000012345", "05012345678900", 1}}));

    ASSERT_TRUE(rig.section("Get Firmware Version", getRomVersionInfo));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/10/");
    EXPECT_EQ(GetEcrDeveloperVersion(rig.ct()), "V1.02");
    EXPECT_EQ(rig.value("SELECT ECRModel FROM RegisterParameters").toString(), "MC-B370");

    rig.reg().ramImage = {"000003"
                          "00"
                          "0A0B0C",
                          "0003"
                          "02"
                          "01"
                          "7F00"};
    ASSERT_TRUE(rig.section("All RAM Data", GetAllRamData));
    const QList<QVariantList> ram =
        snapshot(rig, "SELECT RecordNumber, data FROM allram ORDER BY RecordNumber");
    ASSERT_EQ(ram.size(), 2);
    EXPECT_EQ(ram[0][0], 0);
    EXPECT_EQ(ram[1][0], 1);
    // On the socket every byte of the packet, its head included, as two hex digits.
    EXPECT_EQ(ram[1][1].toString(), GetParam() == runstate::commsMws ? "000300027F00" : "000302017F00");
}

TEST_P(SectionsOverEveryTransport, AFileInBlocksGivesEveryRecordOnce) {
    RetrievalRig rig(GetParam());
    rig.readDirectory();
    rig.file(sim::pluFileNo).blockRecords = 2;
    addProducts(rig, {1, 2, 3, 4, 5});
    ASSERT_TRUE(rig.section("PLUs", GetPLUs));
    EXPECT_EQ(rig.count("tblPluRetail"), 5);
}

TEST_P(SectionsOverEveryTransport, FailedStoppedAndRefusedSectionsLeaveThePreviousRows) {
    RetrievalRig rig(GetParam());
    rig.readDirectory();
    rig.addRegisterRow();
    addProducts(rig, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(rig.section("PLUs", GetPLUs));
    ASSERT_TRUE(rig.section("Get Firmware Version", getRomVersionInfo));
    const QString products = "SELECT * FROM tblPluRetail ORDER BY code14";
    const QString directory = "SELECT * FROM fds ORDER BY FileNumber";
    const QString firmware = "SELECT * FROM RegisterParameters";
    const auto before = [&] {
        return QList{snapshot(rig, products), snapshot(rig, directory), snapshot(rig, firmware)};
    };
    const auto expected = before();

    sim::SimFile& f = rig.file(sim::pluFileNo);
    f.records.clear();
    addProducts(rig, {21, 22, 21}); // a code twice
    EXPECT_FALSE(rig.section("PLUs", GetPLUs));
    EXPECT_TRUE(rig.lastResultRow().endsWith("Database Update Failed")) << rig.lastResultRow().toStdString();
    EXPECT_EQ(dbWriteErrNumber, platform::dao::errc::DuplicateKey);
    EXPECT_EQ(before(), expected);

    f.records.clear();
    addProducts(rig, {11, 12, 13, 14, 15, 16, 17, 18});
    dropLineAfter(rig, 3); // the serial line stays silent from here on
    EXPECT_FALSE(rig.section("PLUs", GetPLUs));
    EXPECT_EQ(before(), expected);
    dropLineAfter(rig, 1);
    EXPECT_FALSE(rig.section("Get Firmware Version", getRomVersionInfo));
    EXPECT_EQ(before(), expected);

    const qsizetype jobs = rig.reg().jobs.size();
    runstate::bStopComms = true;
    EXPECT_FALSE(rig.section("PLUs", GetPLUs));
    EXPECT_TRUE(rig.lastResultRow().endsWith("User Aborted"));
    runstate::bStopComms = false;
    RetrieveSection refused{"EANs", "Retrieving EANs", GetEANs};
    refused.refusedTypes = {370};
    EXPECT_FALSE(runRetrieveSection(rig.ct(), refused));
    EXPECT_TRUE(rig.lastResultRow().endsWith("Not Supported"));
    EXPECT_EQ(rig.reg().jobs.size(), jobs);
    EXPECT_EQ(before(), expected);
}

INSTANTIATE_TEST_SUITE_P(Transports, SectionsOverEveryTransport,
                         ::testing::Values(runstate::commsSerial, runstate::commsWeb, runstate::commsMws),
                         [](const auto& info) { return std::string(transportNames[info.param]); });

TEST(RetrievalJobs, GoldenJobTextsByModel) {
    struct Case {
        int regtype;
        bool (*procedure)(runstate::comms_t&);
        QByteArray job;
    };
    const QList<Case> cases = {
        {370, GetPLUs, "/20-00/11///B20/"},
        {371, GetPLUs, "/20-00/11///B20000000002/"},
        {5801, GetPLUs, "/20-00/11///B20010000002/"},
        {5800, GetPLUs, "/20-00/11///B2001/"},
        {370, getDepts, "/20-00/01///B00/"},
        {5800, getDepts, "/20-00/01///B0001/"},
        {370, GetEANs, "/20-00/31///B00/"},
        {371, GetEANs, "/20-00/31///B04/"},
        {370, GetEanPluLinks, "/20-00/B2///8/"},
        {890, GetEanPluLinks, "/20-00/0D///8/"},
        {890, getRomVersionInfo, "/20-00/10/"},
        {890, GetAllRamData, "/50-00/"},
        {890, GetAndUpdateFDS, "/90-00/"},
    };
    for (const Case& c : cases) {
        RetrievalRig rig(runstate::commsSerial, c.regtype);
        rig.readDirectory();
        rig.addRegisterRow();
        rig.reg().ramImage = {"0000"
                              "01"
                              "01"
                              "00"};
        EXPECT_TRUE(rig.section("Section", c.procedure)) << c.regtype << " " << c.job.constData();
        EXPECT_EQ(rig.reg().jobs.last(), c.job) << c.regtype;
    }
}

TEST(RetrievalRefusals, NoFileOrAnotherModelSendsAndDeletesNothing) {
    RetrievalRig rig(runstate::commsSerial, 360);
    sim::SimFile ean = rig.file(sim::pluFileNo); // a KV-360 listing an EAN file
    ean.number = sim::eanFileNo;
    rig.reg().files.insert(sim::eanFileNo, ean);
    rig.readDirectory();
    rig.db().Execute("INSERT INTO tblPluRetail (code, code14) VALUES ('5012345678900', '05012345678900')");
    const qsizetype jobs = rig.reg().jobs.size();
    EXPECT_FALSE(GetEANs(rig.ct()));
    EXPECT_EQ(runstate::lastLinkError, 30);
    rig.reg().files.remove(sim::deptFile);
    rig.reg().files.remove(sim::linkFile0D);
    rig.readDirectory();
    const qsizetype afterRead = rig.reg().jobs.size();
    EXPECT_FALSE(rig.section("Departments", getDepts));
    EXPECT_TRUE(rig.lastResultRow().endsWith("Not Supported (No FDS)"));
    EXPECT_FALSE(GetEanPluLinks(rig.ct()));
    EXPECT_EQ(runstate::lastLinkError, 26);
    EXPECT_EQ(rig.reg().jobs.size(), afterRead);
    EXPECT_EQ(afterRead, jobs + 1);
    EXPECT_EQ(rig.count("tblPluRetail"), 1);
}

// Description widths that fit no rule: False, lastLinkError unchanged, no row deleted and nothing asked
// of the register; in a run the row shows the code the run left ("Unknown Error").
TEST(ProductRetrieval, DescriptionWidthsThatFitNoRuleChangeNothing) {
    const struct {
        int regtype;
        int priceWidth, descriptionWidth; // bytes of fields 3 and 4
    } cases[] = {
        {890, 15, 48}, // five prices beside a 48-byte description field
        {360, 9, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regtype);
        RetrievalRig rig(runstate::commsSerial, c.regtype);
        rig.file(sim::pluFileNo).fieldSizes[2] = c.priceWidth;
        rig.file(sim::pluFileNo).fieldSizes[3] = c.descriptionWidth;
        rig.readDirectory();
        rig.db().Execute("INSERT INTO tblPluRetail (code, code14) VALUES ('1', '00000000000001')");
        const qsizetype jobs = rig.reg().jobs.size();
        runstate::lastLinkError = 42;
        EXPECT_FALSE(GetPLUs(rig.ct()));
        EXPECT_EQ(runstate::lastLinkError, 42);
        EXPECT_EQ(rig.reg().jobs.size(), jobs);
        EXPECT_EQ(rig.count("tblPluRetail"), 1);
        EXPECT_FALSE(rig.section("PLUs", GetPLUs));
        EXPECT_TRUE(rig.lastResultRow().endsWith("Unknown Error")) << rig.lastResultRow().toStdString();
        EXPECT_EQ(rig.count("tblPluRetail"), 1);
    }
}

TEST(ProductRetrieval, FourDescriptionsAndTheGamingTailOnAnMcB890) {
    setOptionLines("gamingconfiguration = 2\r\n");
    RetrievalRig rig(runstate::commsMws, 890);
    rig.readDirectory();
    sim::SimFile& f = rig.file(sim::pluFileNo);
    sim::SimPlu p = product(7, "ONE", 150);
    p.descriptions = {"ONE", "TWO", "THREE", "FOUR"};
    p.pointsX = 150;
    p.gamingFlags = 3;
    p.keyAttribute = 5;
    f.records << sim::encodePlu(p, f, 890);
    ASSERT_TRUE(rig.section("PLUs", GetPLUs));
    EXPECT_EQ(snapshot(rig,
                       "SELECT Description1, Description4, PointsX, GamingAllowAccrue, GamingAllowRedeem, "
                       "GamingUseMultiplier, KeyAttribute FROM tblPluRetail"),
              (QList<QVariantList>{{"ONE", "FOUR", 150, -1, -1, 0, 5}}));
    setOptionLines("");
}

TEST(EanRetrieval, KeepsThePlusAndHoldsExactlyTheRegistersEans) {
    RetrievalRig rig(runstate::commsSerial, 370);
    rig.readDirectory();
    QList<int> fifty;
    for (int i = 1; i <= 50; ++i)
        fifty << i;
    addProducts(rig, fifty);
    ASSERT_TRUE(rig.section("PLUs", GetPLUs));
    rig.db().Execute("INSERT INTO tblPluRetail (code, code14) VALUES ('4000000000001', '04000000000001')");
    sim::SimFile& eans = rig.file(sim::eanFileNo);
    for (int i = 0; i < 20; ++i) {
        sim::SimEan e;
        e.digits = QByteArray::number(5012345678000LL + i);
        eans.records << sim::encodeEan(e, eans, 370);
    }
    ASSERT_TRUE(rig.section("EANs", GetEANs));
    EXPECT_EQ(rig.count("tblPluRetail", "Length(code) <= 6"), 50);
    EXPECT_EQ(rig.count("tblPluRetail", "Length(code) > 6"), 20);
    EXPECT_EQ(rig.count("tblPluRetail", "code = '4000000000001'"), 0);
}

TEST(SmallModels, DirectoriesBuiltFromTheCapacityFiles) {
    {
        RetrievalRig rig(runstate::commsSerial, 160);
        rig.readDirectory();
        EXPECT_EQ(rig.count("fds"), 10); // nine template rows and the preset file's own header
        EXPECT_EQ(rig.value("SELECT NumRecords FROM fds WHERE FileNumber = 1").toInt(), 30);
        EXPECT_EQ(rig.value("SELECT NumRecords FROM fds WHERE FileNumber = 97").toInt(), 24);
        rig.file(sim::presetFile160).records[4] = "7F";
        rig.readDirectory();
        EXPECT_EQ(rig.value("SELECT NumRecords FROM fds WHERE FileNumber = 1").toInt(), 15);
        EXPECT_EQ(rig.reg().jobs.last(), "/20-00/D1/");
    }
    {
        RetrievalRig rig(runstate::commsSerial, 130);
        rig.reg().packetChars = 14; // three records a packet: addresses 3 to 5 start the second
        rig.readDirectory();
        for (const auto& [file, records] :
             QList<std::pair<int, int>>{{1, 12}, {17, 500}, {145, 1000}, {0x41, 20}, {0x51, 8}})
            EXPECT_EQ(rig.value("SELECT NumRecords FROM fds WHERE FileNumber = ?", {file}).toInt(), records)
                << file;
    }
    {
        // The small models are read over a line or HTTP: on the socket a directory read ends at the
        // header that marks the last block, before the capacity file's data.
        RetrievalRig rig(runstate::commsWeb, 107);
        rig.readDirectory();
        EXPECT_EQ(rig.value("SELECT NumRecords FROM fds WHERE FileNumber = 1").toInt(), 15);
        EXPECT_EQ(rig.value("SELECT NumRecords FROM fds WHERE FileNumber = 17").toInt(), 1200);
        rig.file(sim::memoryTypeFile).records = {"01"};
        rig.readDirectory();
        EXPECT_EQ(rig.value("SELECT NumRecords FROM fds WHERE FileNumber = 17").toInt(), 200);
    }
}

// The capacity files are read in order, each only after the one before it came, and the rows are built
// only once all of them came: a job the register refuses ends the directory read with no rows.
TEST(SmallModels, EachReadWaitsForTheOneBefore) {
    struct Case {
        int regtype;
        QList<QByteArray> jobs; // of a read that succeeds
        QByteArray refused;     // the job the register then refuses
        QList<QByteArray> jobsWhenRefused;
    };
    const QList<Case> cases = {
        {107, {"/20-00/F4/", "/20-00/F3/"}, "/20-00/F4/", {"/20-00/F4/"}},
        {107, {"/20-00/F4/", "/20-00/F3/"}, "/20-00/F3/", {"/20-00/F4/", "/20-00/F3/"}},
        {130, {"/20-00/F4/"}, "/20-00/F4/", {"/20-00/F4/"}},
        {160, {"/20-00/D1/"}, "/20-00/D1/", {"/20-00/D1/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regtype);
        RetrievalRig rig(runstate::commsSerial, c.regtype);
        rig.reg().jobs.clear();
        rig.readDirectory();
        EXPECT_EQ(rig.reg().jobs, c.jobs);
        rig.db().Execute("DELETE FROM fds");
        rig.reg().jobs.clear();
        rig.reg().onJob = [&](const QByteArray& job) { return sim::SimJobVerdict{job == c.refused}; };
        EXPECT_FALSE(GetAndUpdateFDS(rig.ct()));
        EXPECT_EQ(rig.reg().jobs, c.jobsWhenRefused);
        EXPECT_EQ(rig.count("fds"), 0);
    }
}

// The MC-B160's rows are the template's, column by column: only the register's number, its department
// count and the time are its own.
TEST(SmallModels, TheMcB160RowsCopyTheTemplate) {
    RetrievalRig rig(runstate::commsSerial, 160);
    rig.db().Execute("UPDATE fds160 SET NumFields = 3, F2Size = NULL, RegType = 161 WHERE FileNumber = 97");
    rig.readDirectory();
    const QString me = base::RNFormat(rig.ct().regno);
    EXPECT_EQ(snapshot(rig,
                       "SELECT RegisterNumber, RegType, NumFields, NumRecords, LabelSize, F1Size, F2Size, "
                       "F8Size, F16Size FROM fds WHERE FileNumber = 97"),
              (QList<QVariantList>{{me, 161, 3, 24, 1, 0, QVariant(), 9, QVariant()}}));
    EXPECT_EQ(snapshot(rig, "SELECT NumFields, NumRecords, F1Size, F4Size FROM fds WHERE FileNumber = 1"),
              (QList<QVariantList>{{15, 30, 5, 16}}));
}

// A capacity value is set only when its record arrives: a read without it keeps the value of the
// previous read (0 after the program starts), and the rows are built with that value.
TEST(SmallModels, ACapacityRecordThatDoesNotArriveKeepsThePreviousValue) {
    struct Case {
        int regtype;
        int file;                        // the capacity file that sends fewer records the second time
        QList<QByteArray> second;        // its records then
        QList<std::pair<int, int>> rows; // directory file and NumRecords after the second read
    };
    const QList<Case> cases = {
        // Only the first two counts: the department and PLU counts are new, the others kept.
        {130, sim::capacityFile, {"13", "06"}, {{1, 13}, {17, 6}, {145, 1000}, {0x41, 20}, {0x51, 8}}},
        {107, sim::memoryTypeFile, {}, {{1, 15}, {17, 200}}},
        {107, sim::capacityFile, {}, {{1, 15}, {17, 200}}},
        {160, sim::presetFile160, {"00", "00", "00", "00"}, {{1, 30}, {97, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regtype);
        RetrievalRig rig(runstate::commsSerial, c.regtype);
        if (c.regtype == 107) rig.file(sim::memoryTypeFile).records = {"01"};
        rig.readDirectory();
        rig.file(c.file).records = c.second;
        ASSERT_TRUE(GetAndUpdateFDS(rig.ct()));
        for (const auto& [file, records] : c.rows)
            EXPECT_EQ(rig.value("SELECT NumRecords FROM fds WHERE FileNumber = ?", {file}).toInt(), records)
                << file;
    }

    // After the program starts a value that never arrived is 0.
    linkutil::pluCapacity107 = 0;
    RetrievalRig rig(runstate::commsSerial, 107);
    rig.file(sim::memoryTypeFile).records.clear();
    ASSERT_TRUE(GetAndUpdateFDS(rig.ct()));
    EXPECT_EQ(rig.value("SELECT NumRecords FROM fds WHERE FileNumber = 17").toInt(), 0);
}

TEST(SmallModels, ProductsOfAnLzC107) {
    RetrievalRig rig(runstate::commsSerial, 107);
    rig.readDirectory();
    sim::SimFile& f = rig.file(sim::pluFileNo);
    sim::SimPlu p = product(42, "TEA", 80);
    p.program = 0x02;
    f.records << sim::encodePlu(p, f, 107);
    ASSERT_TRUE(rig.section("PLUs", GetPLUs));
    EXPECT_EQ(snapshot(rig, "SELECT code, DeptNum, ProgramAmountEntry, Price1, PintQty FROM tblPluRetail"),
              (QList<QVariantList>{{"42", 3, 3, 0.8, 10}}));
}

// The comms record's cached entry does not outlive a re-read: the next look-up reads the new row.
TEST(DirectoryRetrieval, TheNextLookUpReadsTheNewRow) {
    RetrievalRig rig(runstate::commsSerial, 370);
    rig.readDirectory();
    ASSERT_TRUE(linkutil::GetFDSEntry(rig.ct(), 17));
    EXPECT_EQ(rig.ct().fds.numRecords, 2000);
    rig.file(sim::pluFileNo).directoryRecords = 500;
    ASSERT_TRUE(GetAndUpdateFDS(rig.ct()));
    ASSERT_TRUE(linkutil::GetFDSEntry(rig.ct(), 17));
    EXPECT_EQ(rig.ct().fds.numRecords, 500);
}

TEST(DirectoryRetrieval, AFailedReReadOutsideARunKeepsTheDirectory) {
    RetrievalRig rig(runstate::commsMws, 370);
    rig.readDirectory();
    const int rows = rig.count("fds");
    dropLineAfter(rig, 2);
    EXPECT_FALSE(GetAndUpdateFDS(rig.ct())); // as the Send run calls it, without a transaction of its own
    EXPECT_EQ(rig.count("fds"), rows);
}

namespace {

// Where the disk refuses the section's rows: a page cache of one page sends the deletion of the old rows
// to the file at once; the engine's own keeps everything until the commit.
struct FullDiskCase {
    const char* name;
    int cachePages; // 0: the engine's own
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.name;
}

class RetrievalOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {
protected:
    FailingDisk disk; // under the rig's database
};

} // namespace

// The section fails with the engine's text, never says Ok, and leaves the rows as they were; the run
// raises no run-time error and the next section, with room again, commits.
TEST_P(RetrievalOnAFullDisk, TheSectionFailsWithTheEnginesTextAndKeepsTheRows) {
    RetrievalRig rig(runstate::commsMws);
    rig.readDirectory();
    addProducts(rig, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(rig.section("PLUs", GetPLUs));
    const QString products = "SELECT * FROM tblPluRetail ORDER BY code14";
    const auto kept = snapshot(rig, products);
    if (GetParam().cachePages)
        rig.db().Execute(QStringLiteral("PRAGMA cache_size = %1").arg(GetParam().cachePages));

    disk.failWrites(SQLITE_FULL, rig.db().Name());
    EXPECT_FALSE(rig.section("PLUs", GetPLUs));
    EXPECT_TRUE(
        rig.lastResultRow().endsWith("Failed     The query cannot be completed: there is not enough space."))
        << rig.lastResultRow().toStdString();
    EXPECT_EQ(rig.db().workspace().transactionLevel(), 0);
    disk.heal();
    EXPECT_EQ(snapshot(rig, products), kept);

    rig.file(sim::pluFileNo).records.clear();
    addProducts(rig, {9});
    ASSERT_TRUE(rig.section("PLUs", GetPLUs));
    EXPECT_EQ(rig.count("tblPluRetail"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RetrievalOnAFullDisk,
                         ::testing::Values(FullDiskCase{"Midway", 1}, FullDiskCase{"AtCommit", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Send run reads a modified register's directory again outside any transaction of its own: a commit
// the disk refuses fails the read as a refused row does, and keeps the directory it had.
TEST(DirectoryRetrieval, ACommitTheDiskRefusesOutsideARunKeepsTheDirectory) {
    FailingDisk disk;
    RetrievalRig rig(runstate::commsMws, 370);
    rig.readDirectory();
    const auto directory = snapshot(rig, "SELECT * FROM fds ORDER BY FileNumber");
    disk.failWrites(SQLITE_FULL, rig.db().Name());
    EXPECT_FALSE(GetAndUpdateFDS(rig.ct()));
    EXPECT_EQ(runstate::lastLinkError, errDatabaseUpdateFailed);
    EXPECT_EQ(dbWriteErrNumber, platform::dao::errc::DiskFull);
    disk.heal();
    EXPECT_EQ(snapshot(rig, "SELECT * FROM fds ORDER BY FileNumber"), directory);
}

// The firmware texts that arrive replace their columns, trimmed at both ends, and date the row; the other
// kinds keep what they held and a kind outside 1 to 6 is only counted. Without exactly one row for the
// register nothing is asked and no code is set; without file 10h the code is 26. A register number the
// table does not hold has no developer version.
TEST(FirmwareRetrieval, OnlyTheKindsThatArriveChangeTheirColumns) {
    RetrievalRig rig(runstate::commsSerial);
    sim::SimFile& f = rig.file(sim::romFile);
    f.records = {sim::encodeRomVersion(2, "  MC-B371", f), sim::encodeRomVersion(4, "  V1.02  ", f),
                 sim::encodeRomVersion(7, "IGNORED", f)};
    rig.readDirectory();
    const qsizetype jobs = rig.reg().jobs.size();
    runstate::lastLinkError = 42;
    EXPECT_FALSE(getRomVersionInfo(rig.ct()));
    EXPECT_EQ(runstate::lastLinkError, 42);
    EXPECT_EQ(rig.reg().jobs.size(), jobs);

    rig.addRegisterRow();
    rig.db().Execute("UPDATE RegisterParameters SET ECRModel = 'M0', ECRTavikBaseVersion = 'T0', "
                     "ECRDeveloperVersion = 'V0', ECRSoftwareBuildDate = 'D0', DateUpdated = NULL");
    ASSERT_TRUE(rig.section("Get Firmware Version", getRomVersionInfo));
    EXPECT_EQ(rig.ct().recordCount, 3);
    EXPECT_EQ(snapshot(rig, "SELECT ECRDeveloperName, ECRModel, ECRTavikBaseVersion, ECRDeveloperVersion, "
                            "ECRBuildOptions, ECRSoftwareBuildDate FROM RegisterParameters"),
              (QList<QVariantList>{{"Old Dev", "MC-B371", "T0", "V1.02", "OLD", "D0"}}));
    EXPECT_FALSE(rig.value("SELECT DateUpdated FROM RegisterParameters").isNull());
    EXPECT_EQ(GetEcrDeveloperVersion(rig.ct()), "V1.02");
    const QString regno = rig.ct().regno;
    rig.ct().regno = "000099";
    EXPECT_EQ(GetEcrDeveloperVersion(rig.ct()), "");
    rig.ct().regno = regno;

    rig.reg().files.remove(sim::romFile);
    rig.readDirectory();
    EXPECT_FALSE(getRomVersionInfo(rig.ct()));
    EXPECT_EQ(runstate::lastLinkError, 26);
}
