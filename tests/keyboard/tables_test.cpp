#include "keyboard/KeyboardTables.h"

#include <gtest/gtest.h>

using namespace keyboard;

// A level's bytes, what they mean, and the bytes the sender writes back for that meaning.
TEST(KeyboardLevels, DecodeAndEncodeBack) {
    struct Case {
        const char* hex;
        QVariant code;
        LevelKind kind;
        const char* back;
    } cases[] = {
        {"FE0012", 12, levelDepartment, "FE0012"},    {"001234", 1234, levelPlu, "001234"},
        {"FF0000", QVariant(), levelEmpty, "FF0000"}, {"FF1234", QVariant(), levelEmpty, "FF0000"},
        {"000012", 12, levelPlu, "000012"},           {"999999", 999999, levelPlu, "999999"},
        {"FE9999", 9999, levelDepartment, "FE9999"},
    };
    for (const Case& c : cases) {
        const std::optional<Level> l = decodeLevel(c.hex);
        ASSERT_TRUE(l) << c.hex;
        EXPECT_EQ(l->kind, c.kind) << c.hex;
        EXPECT_EQ(l->code.isNull(), c.code.isNull()) << c.hex;
        if (!c.code.isNull()) {
            EXPECT_EQ(l->code.toLongLong(), c.code.toLongLong()) << c.hex;
        }
        EXPECT_EQ(encodeLevel(l->code, l->kind), QByteArray(c.back)) << c.hex;
    }
}

TEST(KeyboardLevels, NonDecimalDigitsAreNoLevel) {
    for (const char* hex : {"00AB12", "FE00C1", "FE", ""})
        EXPECT_FALSE(decodeLevel(hex)) << hex;
}

// A code that needs more digits than its level has is refused, not cut: 9999 and 999999 are the last.
TEST(KeyboardLevels, CodesBeyondTheirDigitsAreRefused) {
    EXPECT_EQ(encodeLevel(12, levelPlu), QByteArray("000012"));
    EXPECT_EQ(encodeLevel(QString(), levelPlu), QByteArray("FF0000"));
    EXPECT_FALSE(encodeLevel(10000, levelDepartment));
    EXPECT_FALSE(encodeLevel(1000000, levelPlu));
    EXPECT_FALSE(encodeLevel(-1, levelPlu));
    EXPECT_FALSE(encodeLevel(QStringLiteral("12A"), levelPlu));
}

TEST(KeyboardFreeKeys, PositionsOfRecords) {
    // The fortieth record lies at byte 390; the record at byte 17820 opens key size 1.
    const FreeKeyPosition fortieth = freeKeyPosition(390 / freeKeyUnit);
    EXPECT_EQ((std::array{fortieth.keySize, fortieth.keyBoard, fortieth.keye}), (std::array{0, 0, 39}));
    const FreeKeyPosition next = freeKeyPosition(17820 / freeKeyUnit);
    EXPECT_EQ((std::array{next.keySize, next.keyBoard, next.keye}), (std::array{1, 0, 0}));
    const FreeKeyPosition last = freeKeyPosition(3563);
    EXPECT_EQ((std::array{last.keySize, last.keyBoard, last.keye}), (std::array{1, 21, 80}));
    EXPECT_EQ(freeKeyRecord(1, 21, 80), 3563);
}

TEST(KeyboardFreeKeys, RecordBytes) {
    const FreeKeyValues v{1, 2, 3, 255, 0, 6, 300, 65535};
    EXPECT_EQ(freeKeyHex(v), QByteArray("010203FF0006012CFFFF")); // SKSN 300 is 01 2C
    FreeKeyValues big = v;
    big.width = 256;
    EXPECT_FALSE(freeKeyHex(big));
    big = v;
    big.sksn = 65536;
    EXPECT_FALSE(freeKeyHex(big));
    big = v;
    big.attributeIndex = -1;
    EXPECT_FALSE(freeKeyHex(big));
    FreeKeyValues nulls;
    EXPECT_EQ(freeKeyHex(nulls), QByteArray(20, '0'));
}

TEST(KeyboardNames, SeventeenBytesWithNulFilling) {
    EXPECT_EQ(nameHex(QStringLiteral("ABC")), QByteArray("414243") + QByteArray(28, '0'));
    EXPECT_EQ(nameHex(QStringLiteral("ABCDEFGHIJKLMNOPQ")), QByteArray("4142434445464748494A4B4C4D4E4F5051"));
    EXPECT_EQ(nameHex(QStringLiteral("ABCDEFGHIJKLMNOPQRS")), nameHex(QStringLiteral("ABCDEFGHIJKLMNOPQ")));
    EXPECT_EQ(nameHex(QString(QChar(0xE9))), QByteArray("E9") + QByteArray(32, '0')); // Windows-1252
    EXPECT_EQ(keyAttributeHex(7, QStringLiteral("A")), QByteArray("0741") + QByteArray(32, '0'));
    EXPECT_FALSE(keyAttributeHex(256, QStringLiteral("A")));
}
