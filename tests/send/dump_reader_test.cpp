/*
 * Checks the three line parsers for a register dump: section headers, directory lines and data
 * lines. Each returns an optional, so a malformed line yields no value instead of a partly filled
 * one.
 */
#include "send/TlSendDump.h"

#include <gtest/gtest.h>

using namespace sending;

TEST(DumpReader, SectionHeadersTakeTheDigitsAtEightAndNine) {
    EXPECT_EQ(dumpSectionNumber("[File  0F]"), 0x0F);
    EXPECT_EQ(dumpSectionNumber("[Table C0]"), 0xC0);
    EXPECT_EQ(dumpSectionNumber("[Other A3 and more"), 0xA3); // only "[" and the digits count
    EXPECT_EQ(dumpSectionNumber("[File  ]"), std::nullopt);
    EXPECT_EQ(dumpSectionNumber("[File  G1]"), std::nullopt);
    EXPECT_EQ(dumpSectionNumber("[File 0F]"), std::nullopt); // one blank: "F]" is no number
    // The leading blank puts "[" out of first place, so the line is no header.
    EXPECT_EQ(dumpSectionNumber(" [File  0F]"), std::nullopt);
}

TEST(DumpReader, DirectoryLines) {
    const auto e = dumpDirectoryEntry("000012,370,17,3,500,7,36,0,12");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->registerNumber, "000012");
    EXPECT_EQ(e->fileNumber, 17);
    EXPECT_EQ(e->numFields, 3);
    EXPECT_EQ(e->numRecords, 500);
    EXPECT_EQ(e->labelSize, 7);
    EXPECT_EQ(e->fieldSizes[0], 36);
    EXPECT_EQ(e->fieldSizes[1], 0);
    // sizeByField counts from 1 and fieldSizes from 0, so sizeByField[3] is the third size, 12.
    EXPECT_EQ(e->sizeByField[3], 12);
    EXPECT_TRUE(dumpDirectoryEntry("10.0.0.5,370,1,0,10,1"));
    // File number 256 and field size 300 are both over 255, the most one byte holds.
    for (const char* bad : {"000012,370,17,3,500,7,36,0", // fewer than 6 + n fields
                            "000012,370,17,80,500,7",     // more than 79 fields
                            "000012,370,17,-1,500,7", "000012,370,256,0,5,1", "000012,370,17,1,5,1,300",
                            "000012,370,x,0,5,1", "000012,370,17,0,5", "\"000012,370,17,0,5,1"})
        EXPECT_FALSE(dumpDirectoryEntry(bad)) << bad;
}

TEST(DumpReader, DataLinesJoinTheirDataFields) {
    const auto d = dumpDataLine("12,0,0,1,0A,1F");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->address, 12);
    EXPECT_EQ(d->count, 1);
    EXPECT_EQ(d->data, "0A1F");
    const auto block = dumpDataLine("1,2,3,1,00AA");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->block, 2);
    EXPECT_EQ(block->maxBlock, 3);
    // Data must be whole bytes in upper-case hex, so 0a and ABC fail; 70000 exceeds a 16-bit
    // address.
    for (const char* bad : {"12,0,0,1", "12,0,0", "12,0,0,1,0a", "12,0,0,1,ABC", "x,0,0,1,00",
                            "70000,0,0,1,00", "12,0,0,-1,00"})
        EXPECT_FALSE(dumpDataLine(bad)) << bad;
}
