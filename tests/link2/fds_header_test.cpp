/*
 * Checks the text built for a file header in both forms, hex digits for most transports and raw
 * bytes for the socket protocol. The same values go through fdsHeaderText with only the first
 * argument changed, and a value that its form cannot hold gives an empty optional.
 */
#include "link/FdsHeader.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {
const int16_t threeFields[] = {7, 2, 0};

FdsHeaderFields file17(int labelSize) {
    return {.file = 0x11,
            .area = 0,
            .maxRecords = 2000,
            .block = 1,
            .lastBlock = 1,
            .labelSize = labelSize,
            .fieldSizes = threeFields};
}
} // namespace

TEST(FdsHeader, HexGoldenStrings) {
    // File 11, area 00, 2000 records as 07D0, six zeros, blocks 01 and 01, key size 07, then field
    // sizes 07, 02 and 00.
    EXPECT_EQ(fdsHeaderText(false, file17(7)), "/HDR1/110007D0000000010107070200");
    // The key size goes out in decimal digits: 12 bytes is "12", not "0C".
    EXPECT_EQ(fdsHeaderText(false, file17(12))->mid(24, 2), "12");
    const FdsHeaderFields ram{
        .file = 0, .area = 3, .maxRecords = 0, .block = 0, .lastBlock = 0, .labelSize = 0};
    EXPECT_EQ(fdsHeaderText(false, ram), "/HDR1/00030000000000000000");
}

TEST(FdsHeader, SocketGoldenBytes) {
    const auto header = fdsHeaderText(true, file17(7));
    ASSERT_TRUE(header);
    EXPECT_EQ(*header, QByteArray("/HDR1/") + QByteArray::fromHex("110007D0000000010107070200"));
    EXPECT_EQ(header->size(), 19);
}

TEST(FdsHeader, RefusesValuesWithoutAForm) {
    auto f = file17(7);
    // One more than four hex digits can hold.
    f.maxRecords = 65536;
    EXPECT_FALSE(fdsHeaderText(false, f));
    EXPECT_FALSE(fdsHeaderText(true, file17(256)));
    // 100 needs three decimal digits where the hex form has two, but it fits the single byte of
    // the socket form.
    EXPECT_FALSE(fdsHeaderText(false, file17(100)));
    EXPECT_TRUE(fdsHeaderText(true, file17(100)));
    const int16_t bad[] = {300};
    f = file17(7);
    f.fieldSizes = bad;
    EXPECT_FALSE(fdsHeaderText(true, f));
}
