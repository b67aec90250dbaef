/*
 * Checks how file descriptions in the fds table are looked up, cached and written. GetFDSEntry
 * answers from the entry held in comms_t when register and file match, and otherwise queries the
 * table and replaces that entry if the lookup succeeds. The tests change the table behind the
 * cache to show which of the two answered. The second half lets the 130 and 107 models write their
 * fixed directories through ct.rs and compares the stored rows, including what a zero limit or a
 * refused row does.
 */
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscFdsSmallModels.h"
#include "linkutil/TlMiscNumbers.h"
#include "linkutil_helpers.h"
#include "runstate/LinkFlags.h"

#include <gtest/gtest.h>

using namespace linkutil;
using fixture::addFdsRow;

namespace {

struct FdsTest : ::testing::Test {
    fixture::WorkingDatabase work{false}; // no primary key: duplicate rows can be shown
    runstate::comms_t ct;
    // The six-digit form matters: a cached entry is matched against it, as the test with "1"
    // shows.
    FdsTest() { ct.regno = QStringLiteral("000001"); }
    // Deletes the rows without telling the cache, so a lookup that still succeeds must have been
    // answered from memory.
    void dropRows() { work.db().Execute(QStringLiteral("DELETE * FROM fds")); }
};

// Gives n rising sizes from base on, so each position has its own value: sizes(15, 50) runs from
// 50 to 64.
QList<int> sizes(int n, int base) {
    QList<int> out;
    for (int i = 0; i < n; ++i)
        out.append(base + i);
    return out;
}

} // namespace

TEST_F(FdsTest, LoadsTheOneRowIntoTheCacheBothInOrderAndByField) {
    // The sizes are kept twice: fieldSizes counts from 0 and sizeByField from 1, so the first
    // size, 7, is at [0] in one and at [1] in the other.
    addFdsRow(work.db(), "000001", 17, {7, 0, 6, 16}, 500, 3);
    ASSERT_TRUE(GetFDSEntry(ct, 17));
    EXPECT_EQ(ct.fds.registerNumber, "000001");
    EXPECT_EQ(ct.fds.fileNumber, 17);
    EXPECT_EQ(ct.fds.numFields, 4);
    EXPECT_EQ(ct.fds.numRecords, 500);
    EXPECT_EQ(ct.fds.labelSize, 3);
    EXPECT_EQ(ct.fds.fieldSizes[0], 7);
    EXPECT_EQ(ct.fds.fieldSizes[3], 16);
    EXPECT_EQ(ct.fds.sizeByField[1], 7);
    EXPECT_EQ(ct.fds.sizeByField[4], 16);
}

TEST_F(FdsTest, DuplicateRowsGiveFalseAndLeaveTheEntry) {
    addFdsRow(work.db(), "000001", 18, {9});
    ASSERT_TRUE(GetFDSEntry(ct, 18));
    addFdsRow(work.db(), "000001", 17, {1});
    addFdsRow(work.db(), "000001", 17, {2});
    // Two rows for one file are ambiguous, so neither is taken, and the entry of file 18 loaded
    // before stays whole.
    EXPECT_FALSE(GetFDSEntry(ct, 17));
    EXPECT_EQ(ct.fds.fileNumber, 18);
    EXPECT_EQ(ct.fds.fieldSizes[0], 9);

    // This variant fills the caller's own entry instead of the one in ct. 99 is a mark to show
    // that a failed lookup writes nothing into it.
    runstate::FDSEntry f;
    f.fileNumber = 99;
    EXPECT_FALSE(getTLFDSEntry("1", 17, f));
    EXPECT_EQ(f.fileNumber, 99);
    EXPECT_TRUE(getTLFDSEntry("1", 18, f)) << "any form RNFormat accepts";
}

TEST_F(FdsTest, ARepeatedLookupDoesNotQueryAgain) {
    addFdsRow(work.db(), "000001", 17, {7, 6});
    ASSERT_TRUE(GetFDSEntry(ct, 17));
    dropRows(); // the table no longer has it: only the cache can answer
    EXPECT_TRUE(GetFDSEntry(ct, 17));
    EXPECT_FALSE(GetFDSEntry(ct, 18)) << "another file queries";
    EXPECT_EQ(ct.fds.fileNumber, 17) << "a failed lookup leaves the entry";
    EXPECT_TRUE(GetFDSEntry(ct, 17)) << "and the cache still answers";
}

TEST_F(FdsTest, UnformattedRegisterNumberFindsTheRowButNeverHitsTheCache) {
    ct.regno = "1";
    addFdsRow(work.db(), "000001", 17, {7});
    // "1" finds the row of 000001, but the same call fails once the rows are gone. The unformatted
    // number does not match the cached entry, so such a caller queries again each time.
    ASSERT_TRUE(GetFDSEntry(ct, 17));
    dropRows();
    EXPECT_FALSE(GetFDSEntry(ct, 17));
}

TEST_F(FdsTest, ReplacingTheCachedRowDoesNotRefreshUntilTheDirectoryIsReread) {
    addFdsRow(work.db(), "000001", 17, {7});
    ASSERT_TRUE(GetFDSEntry(ct, 17));
    dropRows();
    addFdsRow(work.db(), "000001", 17, {8}); // as a received header replaces the row
    ASSERT_TRUE(GetFDSEntry(ct, 17));
    EXPECT_EQ(ct.fds.fieldSizes[0], 7);

    invalidateFdsCache(ct); // after the whole directory was re-read
    // After the reset the entry's register number is "0", which does not match 000001, so the next
    // lookup goes to the table.
    EXPECT_EQ(ct.fds.registerNumber, "0");
    ASSERT_TRUE(GetFDSEntry(ct, 17));
    EXPECT_EQ(ct.fds.fieldSizes[0], 8);
}

TEST_F(FdsTest, TheCacheIsEmptiedWhenAnotherDatabaseIsOpened) {
    addFdsRow(work.db(), "000001", 17, {7});
    ASSERT_TRUE(GetFDSEntry(ct, 17));
    {
        // Register and file number stay the same here, so without the emptying the old size 7
        // would be returned for a register this database does not have.
        fixture::WorkingDatabase other; // another customer database, without that register
        EXPECT_FALSE(GetFDSEntry(ct, 17));
        addFdsRow(other.db(), "000001", 17, {5});
        ASSERT_TRUE(GetFDSEntry(ct, 17));
        EXPECT_EQ(ct.fds.fieldSizes[0], 5);
    }
}

TEST_F(FdsTest, SizesPastTheFieldCountAreZeroNotLeftFromTheEntryBefore) {
    // The longer entry comes first on purpose: its sizes 16 to 20 would remain in positions 15 to
    // 19 if the shorter one only overwrote its own 15.
    addFdsRow(work.db(), "000001", 17, sizes(20, 1));
    addFdsRow(work.db(), "000001", 18, sizes(15, 50));
    ASSERT_TRUE(GetFDSEntry(ct, 17));
    EXPECT_EQ(ct.fds.fieldSizes[19], 20);
    ASSERT_TRUE(GetFDSEntry(ct, 18));
    EXPECT_EQ(ct.fds.fieldSizes[14], 64);
    for (int i = 15; i < runstate::maxFdsFields; ++i)
        EXPECT_EQ(ct.fds.fieldSizes[i], 0) << i;
    for (int n = 16; n <= runstate::maxFdsFields; ++n)
        EXPECT_EQ(ct.fds.sizeByField[n], 0) << n;

    addFdsRow(work.db(), "000001", 19, {});
    ASSERT_TRUE(GetFDSEntry(ct, 19)) << "a file without fields is an entry";
    EXPECT_EQ(ct.fds.numFields, 0);
    EXPECT_EQ(ct.fds.fieldSizes[0], 0);
}

TEST_F(FdsTest, ARowThatCannotDescribeAFileIsNoEntry) {
    addFdsRow(work.db(), "000001", 17, {7});
    // The table has size columns up to field 79, so a count of 80 cannot be right. A negative
    // size, as in file 18, makes the row no entry either.
    work.db().Execute(QStringLiteral("UPDATE fds SET NumFields = 80 WHERE FileNumber = 17"));
    EXPECT_FALSE(GetFDSEntry(ct, 17));
    addFdsRow(work.db(), "000001", 18, {7, -1});
    EXPECT_FALSE(GetFDSEntry(ct, 18));
}

TEST_F(FdsTest, TermFieldAndReportModeFollowTheNinthField) {
    fixture::setOptions("usetermfile = True\r\n");
    // The two rows differ in the ninth size only, 18 against 0; that decides whether the file has
    // the term field.
    addFdsRow(work.db(), "000001", 17, {7, 0, 6, 16, 0, 4, 0, 18, 18});
    addFdsRow(work.db(), "000001", 49, {7, 0, 6, 16, 0, 4, 0, 18, 0});
    EXPECT_TRUE(fileHasTermField(ct, 17));
    // With the option on and a term field present, 100 is added to the mode: 150 becomes "0250".
    // Otherwise it is only padded to four digits.
    EXPECT_EQ(z2modeParam(ct, 150, 17), "0250");
    EXPECT_FALSE(fileHasTermField(ct, 49));
    EXPECT_EQ(z2modeParam(ct, 150, 49), "0150");
    EXPECT_FALSE(fileHasTermField(ct, 50)) << "no entry";
    EXPECT_EQ(z2modeParam(ct, 150, 50), "0150");
    // The option is taken away while the entry stays, which shows that the field alone does not
    // change the mode.
    fixture::setOptions({});
    EXPECT_EQ(z2modeParam(ct, 150, 17), "0150");
}

namespace {

// The base for the model directories. ct.rs is the open table the Save functions write through,
// and the shared error number starts at 0 so that an error seen later comes from the test itself.
struct SmallModelTest : ::testing::Test {
    fixture::WorkingDatabase work;
    runstate::comms_t ct;
    SmallModelTest() {
        ct.regno = "000007";
        ct.rs = work.db().OpenRecordset(QStringLiteral("fds"));
        runstate::lastLinkError = 0;
    }
    // The limits are shared by the whole program, so they are cleared for the tests that follow.
    ~SmallModelTest() override { maxNumbers130 = {}; }

    // file -> (records, label, sizes of fields 1..9) as stored
    QList<QList<int>> stored() {
        QList<QList<int>> out;
        platform::dao::Recordset rs = work.db().OpenRecordset(
            QStringLiteral("SELECT * FROM fds WHERE RegisterNumber = ? ORDER BY FileNumber"), {ct.regno});
        while (!rs.eof()) {
            QList<int> row{rs.value("FileNumber").toInt(), rs.value("NumRecords").toInt(),
                           rs.value("LabelSize").toInt()};
            for (int f = 1; f <= 9; ++f)
                row.append(rs.value(fdsSizeColumn(f)).toInt());
            // Holds for the rows of both models: 15 fields are declared, although only the first
            // nine may have a size. Checking this here keeps it out of the tables below.
            EXPECT_EQ(rs.value("NumFields").toInt(), 15);
            EXPECT_EQ(rs.value("RegType").toInt(), ct.regtype);
            for (int f = 10; f <= 79; ++f)
                EXPECT_EQ(rs.value(fdsSizeColumn(f)).toInt(), 0);
            out.append(row);
            rs.MoveNext();
        }
        return out;
    }
};

} // namespace

TEST_F(SmallModelTest, Mcb130GetsItsEighteenRows) {
    for (int16_t type : {130, 120}) {
        SCOPED_TRACE(type);
        // The primary key would refuse the second model's rows if those of the first were still
        // there.
        work.db().Execute(QStringLiteral("DELETE * FROM fds"));
        ct.rs = work.db().OpenRecordset(QStringLiteral("fds"));
        ct.regtype = type;
        // The limits show up as record counts: 20 in file 1, 1500 in file 17, 300 in file 145, 8
        // in file 65 and 4 in file 81. The other files have counts of their own.
        maxNumbers130 = {20, 1500, 300, 8, 4};
        ASSERT_TRUE(Save130FdsData(ct));
        const QList<QList<int>> expected = {
            {1, 20, 1, 6, 0, 3, 16, 0, 0, 0, 9, 9},    {17, 1500, 3, 7, 0, 6, 16, 0, 4, 0, 18, 18},
            {18, 15, 1, 18, 0, 0, 0, 0, 0, 0, 0, 0},   {19, 15, 1, 18, 0, 0, 0, 0, 0, 0, 0, 0},
            {21, 10, 1, 19, 0, 0, 12, 0, 0, 0, 0, 0},  {49, 83, 2, 0, 0, 0, 0, 0, 0, 0, 8, 8},
            {65, 8, 1, 2, 0, 0, 12, 0, 0, 0, 0, 0},    {66, 11, 2, 0, 0, 0, 0, 0, 0, 0, 8, 8},
            {67, 11, 2, 0, 0, 0, 0, 0, 0, 0, 8, 0},    {68, 11, 2, 0, 0, 0, 0, 0, 0, 0, 8, 0},
            {81, 4, 1, 7, 1, 0, 12, 0, 0, 0, 0, 0},    {82, 48, 2, 0, 0, 0, 0, 0, 0, 0, 8, 8},
            {83, 48, 2, 0, 0, 0, 0, 0, 0, 0, 8, 0},    {84, 48, 2, 0, 0, 0, 0, 0, 0, 0, 8, 0},
            {97, 48, 1, 0, 0, 0, 0, 0, 0, 0, 8, 0},    {113, 32, 3, 0, 0, 0, 0, 0, 0, 0, 8, 0},
            {145, 300, 2, 95, 0, 0, 0, 0, 0, 0, 0, 0}, {162, 160, 2, 12, 0, 0, 0, 0, 0, 0, 0, 0},
        };
        EXPECT_EQ(stored(), expected);
    }
}

TEST_F(SmallModelTest, Mcb130LimitsOfZeroLeaveTheirGroupsOut) {
    ct.regtype = 130;
    // Only the last limit is set, so files 81 to 84 appear, while 1, 17, 65 to 68 and 145 are
    // missing. The files that depend on no limit are written anyway.
    maxNumbers130 = {0, 0, 0, 0, 4};
    ASSERT_TRUE(Save130FdsData(ct));
    QList<int> files;
    for (const auto& row : stored())
        files.append(row[0]);
    EXPECT_EQ(files, (QList<int>{18, 19, 21, 49, 81, 82, 83, 84, 97, 113, 162}));

    // A record count of 0 is not an error: the call returns 0 and adds no row.
    EXPECT_EQ(Write130FDS(ct, 200, 0, 15, 1, SetDataSizes({1})), 0);
    EXPECT_EQ(work.count("fds", "FileNumber = 200"), 0);
}

TEST_F(SmallModelTest, Lzc107AlwaysGetsNineRows) {
    ct.regtype = 107;
    // Unlike the 130 model, a limit of zero does not drop the file: file 1 is written with 0
    // records.
    maxDepartments107 = 0;
    pluCapacity107 = 200;
    ASSERT_TRUE(Save107FdsData(ct));
    const QList<QList<int>> expected = {
        {1, 0, 1, 5, 0, 3, 12, 0, 0, 0, 9, 9},   {17, 200, 2, 2, 0, 3, 12, 0, 0, 0, 9, 0},
        {33, 0, 2, 2, 0, 0, 0, 0, 0, 0, 9, 9},   {81, 0, 1, 1, 2, 0, 12, 0, 0, 0, 0, 0},
        {82, 0, 2, 2, 0, 0, 0, 0, 0, 0, 9, 9},   {97, 24, 1, 0, 0, 0, 0, 0, 0, 0, 9, 0},
        {113, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 9},  {160, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0},
        {164, 0, 2, 12, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    EXPECT_EQ(stored(), expected);
}

TEST_F(SmallModelTest, AFailedRowIsPassedUpAndTheOthersAreStillWritten) {
    ct.regtype = 130;
    maxNumbers130 = {20, 0, 0, 0, 0};
    addFdsRow(work.db(), "000007", 19, {1}); // the primary key refuses a second row of file 19
    ct.rs = work.db().OpenRecordset(QStringLiteral("fds"));
    EXPECT_FALSE(Save130FdsData(ct));
    EXPECT_EQ(runstate::lastLinkError, 24);
    // With only the first limit set, the files are 1, 18, 19, 21, 49, 97, 113 and 162. That makes
    // eight, with file 19 being the row that was there before.
    EXPECT_EQ(work.count("fds", "RegisterNumber = '000007'"), 8);
    EXPECT_EQ(work.count("fds", "FileNumber = 162"), 1) << "rows after the failed one";
}

TEST_F(SmallModelTest, RewritingTheDirectoryEmptiesTheCache) {
    ct.regtype = 130;
    // Caches size 3 for file 18. The directory written below gives it 18, and no explicit
    // invalidateFdsCache call stands between, so Save130FdsData has to empty the cache itself.
    addFdsRow(work.db(), "000007", 18, {3});
    ASSERT_TRUE(GetFDSEntry(ct, 18));
    work.db().Execute(QStringLiteral("DELETE * FROM fds"));
    ct.rs = work.db().OpenRecordset(QStringLiteral("fds"));
    ASSERT_TRUE(Save130FdsData(ct));
    ASSERT_TRUE(GetFDSEntry(ct, 18));
    EXPECT_EQ(ct.fds.fieldSizes[0], 18);
}
