/*
 * Checks the parsing of a file header into an FdsHeader and the record layout computed from it.
 * Both header forms carry the same bytes after the /HDR1/ marker, as hex digits or raw. Sizes are
 * bytes in the header and hex digits in the layout.
 */
#include "link/ScanFds.h"

#include <gtest/gtest.h>

using namespace comms;

TEST(ScanFdsParse, HexHeaderGivesItsItems) {
    // File 11h, 258 records, block 1 of 2, label 7, fields 7, 2, 0.
    const auto h = parseFdsHeader(false, "/HDR1/110001020000000102070702"
                                         "00");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->file, 0x11);
    EXPECT_EQ(h->numRecords, 258);
    EXPECT_EQ(h->block, 1);
    EXPECT_EQ(h->lastBlock, 2);
    EXPECT_EQ(h->labelSize, 7);
    EXPECT_EQ(h->fieldSizes, (QList<int>{7, 2, 0}));
}

TEST(ScanFdsParse, LabelOnlyAndRamArea) {
    const auto h = parseFdsHeader(false, "/HDR1/00030000000000000004");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->file, 0);
    EXPECT_EQ(h->area, 3);
    EXPECT_TRUE(h->fieldSizes.isEmpty());
    const RecordLayout l = layoutOf(*h);
    EXPECT_EQ(l.recordWidth, 8);
    EXPECT_EQ(l.packedCount, 1);
}

TEST(ScanFdsParse, SocketHeaderOfTwentyCharactersHasFourFields) {
    QByteArray data = "/HDR1/";
    // Ten fixed bytes come first, the tenth being the label size, and each further byte is one
    // field size: 14 bytes leave 4 fields.
    for (int b : {0x11, 0, 1, 2, 0, 0, 0, 1, 1, 2, 3, 0, 4, 5})
        data += char(b);
    ASSERT_EQ(data.size(), 20);
    const auto h = parseFdsHeader(true, data);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->numRecords, 258);
    EXPECT_EQ(h->labelSize, 2);
    EXPECT_EQ(h->fieldSizes, (QList<int>{3, 0, 4, 5}));
}

TEST(ScanFdsParse, RejectsWhatTheLayoutCannotHold) {
    const QByteArray start = "/HDR1/11000102000000010102";
    EXPECT_FALSE(parseFdsHeader(false, "/HDR1/1100010200000001010"));     // no label size
    EXPECT_FALSE(parseFdsHeader(false, start + QByteArray(2 * 80, '1'))); // 80 fields
    EXPECT_TRUE(parseFdsHeader(false, start + QByteArray(2 * 79, '1')));
    EXPECT_FALSE(parseFdsHeader(false, start + "0g"));
    EXPECT_FALSE(parseFdsHeader(false, "/HDR1/1X000102000000010102"));
    // 79 fields of 255 bytes are 40,290 digits, so it is the width that fails, not the number of
    // fields.
    EXPECT_FALSE(parseFdsHeader(false, start + QByteArray(2 * 79, 'F'))); // record wider than 32767 digits
    EXPECT_FALSE(parseFdsHeader(true, "/HDR1/123456789"));                // 15 characters
    // The opposite case: 80 fields and a label of 120 bytes each make only 19,440 digits, so the
    // field count is what is refused.
    EXPECT_FALSE(parseFdsHeader(true, QByteArray(16 + 80, 'x')));
}

TEST(ScanFdsLayout, UnsizedFieldTakesNoSlot) {
    FdsHeader h;
    h.labelSize = 2;
    h.fieldSizes = {1, 0, 3};
    const RecordLayout l = layoutOf(h);
    EXPECT_EQ(l.sizeByField[2], 0);
    EXPECT_EQ(l.fieldOffsets[2], 0);
    // 4 label digits and 2 of field 1 put field 3 at 6; in the packed arrays it moves up to index
    // 2.
    EXPECT_EQ(l.fieldOffsets[3], 6);
    EXPECT_EQ(l.packedSizes[2], 6);
    EXPECT_EQ(l.packedOffsets[2], 6);
    EXPECT_EQ(l.packedCount, 3);
    EXPECT_EQ(l.recordWidth, 12);
}
