/*
 * Checks the text of read jobs piece by piece: the prefix with its file number, the key range, the
 * field mask, and the bit and key helpers. The functions work from their arguments alone, so
 * tables of inputs and expected texts cover them without a link or a database.
 */
#include "link/ReadJobs.h"

#include <gtest/gtest.h>

#include <vector>

using namespace comms;

TEST(ReadJobs, JobPrefixFileAndKeyRanges) {
    struct Case {
        ReadJobRequest request;
        const char* job;
    };
    // The 21 prefix needs the request, a register type that has it and a fitting transport;
    // otherwise the job falls back to 20. Keys have two digits for each label byte, so 300 is 012C
    // for label 2, and a label of 0 leaves both ends empty. An upper bound of -1 means the largest
    // key, but for type 107 the record count, as -2 does: 130 gives 0082.
    const std::vector<Case> cases = {
        {{.twentyOneJob = true, .regtype = 370, .file = 17}, "/21-00/11/"},
        {{.twentyOneJob = true, .regtype = 380, .file = 17}, "/20-00/11/"},
        {{.twentyOneJob = true, .regtype = 370, .commsType = 2, .file = 17}, "/20-00/11/"},
        {{.regtype = 370, .jobType = 3, .file = -3}, "/20-03/03/"},
        {{.regtype = 370, .file = 17, .keyRange = KeyRange{true, 1, -1}, .labelSize = 2},
         "/20-00/11//0001-FFFF/"},
        {{.regtype = 107, .file = 17, .keyRange = KeyRange{true, 1, -1}, .labelSize = 2, .fileRecords = 130},
         "/20-00/11//0001-0082/"},
        {{.regtype = 370, .file = 17, .keyRange = KeyRange{false, 1, -1}, .labelSize = 2},
         "/20-00/11//0001-9999/"},
        {{.regtype = 370, .file = 17, .keyRange = KeyRange{true, 1, -2}, .labelSize = 2, .fileRecords = 130},
         "/20-00/11//0001-0082/"},
        {{.regtype = 370, .file = 17, .keyRange = KeyRange{true, 10, 300}, .labelSize = 2},
         "/20-00/11//000A-012C/"},
        {{.regtype = 370, .file = 17, .keyRange = KeyRange{true, 1, -1}, .labelSize = 0}, "/20-00/11//-/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readJobText(c.request), c.job) << c.job;
}

TEST(ReadJobs, FieldMasks) {
    struct Case {
        int numFields;
        std::vector<int> fields;
        const char* mask;
    };
    // Each digit covers four fields, so 9 fields need three digits and 79 need twenty. Field 79 is
    // the third of its digit, which gives 2. A 0 ends the list, a repeated field counts once, and
    // numbers outside the file's fields are passed over, even 6 of 5, whose bit the last digit has
    // room for.
    const std::vector<Case> cases = {
        {5, {-1}, "FF/"}, {8, {-1}, "FF/"},         {9, {-1}, "FFF/"},  {5, {1, 3, 5, 0}, "A8/"},
        {5, {6}, "00/"},  {5, {1, 0, 3}, "80/"},    {5, {3, 3}, "20/"}, {79, {79}, "00000000000000000002/"},
        {0, {1}, "/"},    {5, {-7, 100000}, "00/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldMaskText(c.numFields, c.fields), c.mask) << c.mask;
}

TEST(ReadJobs, BitValuesAndLargestKeys) {
    // The bit values start again after every fourth field, so field 5 has the same value as field
    // 1.
    const int expected[] = {8, 4, 2, 1, 8};
    for (int f = 1; f <= 5; ++f)
        EXPECT_EQ(bitfld(int16_t(f)), expected[f - 1]);
    EXPECT_EQ(max_key_value(4, true), "FFFF");
    EXPECT_EQ(max_key_value(3, false), "999");
    EXPECT_EQ(max_key_value(0, true), "");
}
