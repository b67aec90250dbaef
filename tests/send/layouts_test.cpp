/*
 * Checks the small converters that turn table values into the digits and bytes of a register
 * record, each called directly without a rig. Numbers, bit fields and menu slots that do not fit
 * give no result, because cutting them would send another value. Texts and logo lines are cut or
 * padded instead. The last tests cover whole messages: the clock record and the split of a RAM
 * message.
 */
#include "send/RecordBuilder.h"
#include "send/TlSendLayouts.h"

#include <gtest/gtest.h>

using namespace sending;

TEST(SendLayouts, SwapBytesExchangesTheTwoBytes) {
    EXPECT_EQ(swapBytes(0x0102), 0x0201);
    EXPECT_EQ(swapBytes(0xFFFF), 0xFFFF);
    EXPECT_EQ(swapBytes(0x00FF), 0xFF00);
    for (int c = 0; c <= 0xFFFF; c += 257)
        EXPECT_EQ(swapBytes(swapBytes(c)), c);
}

TEST(SendLayouts, KeyCodesAreSixteenBitsOrNothing) {
    struct Case {
        QVariant value;
        // Decides the null case only: false turns a null into code 0, true refuses it.
        bool missingFails;
        std::optional<int32_t> code;
    };
    const Case cases[] = {
        {0x123, false, 0x123},        {65535, false, 0xFFFF},
        {-1, false, 0xFFFF}, // two's complement
        {QVariant(), false, 0},       {QVariant(), true, std::nullopt},
        {65536, false, std::nullopt}, {"12x", false, std::nullopt},
        {1.5, false, std::nullopt},   {" 42 ", false, 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyCodeOf(c.value, c.missingFails), c.code) << c.value.toString().toStdString();
    EXPECT_EQ(keyCodeHex(0x0102, false), "0102");
    EXPECT_EQ(keyCodeHex(0x0102, true), "0201");
}

TEST(SendLayouts, DecimalAndBinaryDigitsRefuseWhatTheyWouldCut) {
    EXPECT_EQ(decimalDigits(7, 2), QByteArray("07"));
    // Fourteen digits go into twelve because the two that are lost are zeros. 123 in two digits
    // would lose its 1 and is refused.
    EXPECT_EQ(decimalDigits("00000000001234", 12), QByteArray("000000001234"));
    EXPECT_EQ(decimalDigits(QVariant(), 4), QByteArray("0000"));
    EXPECT_EQ(decimalDigits("", 2), QByteArray("00"));
    EXPECT_EQ(decimalDigits(123, 2), std::nullopt); // not "23"
    EXPECT_EQ(decimalDigits(-1, 2), std::nullopt);
    EXPECT_EQ(decimalDigits("12A", 4), std::nullopt);
    EXPECT_EQ(binaryDigits(18, 4), QByteArray("0012"));
    EXPECT_EQ(binaryDigits(255, 2), QByteArray("FF"));
    EXPECT_EQ(binaryDigits(256, 2), std::nullopt);
}

// A field of bits takes 0 to 2^bits - 1; anything else gives no byte at all, since it would set the
// bits of a neighbour (-1 in bits 4-5 would take 16 from the field at bit 6) or be cut.
TEST(SendLayouts, AFieldOfBitsTakesOnlyWhatItsBitsHold) {
    const struct {
        std::optional<qint64> middle;
        std::optional<qint64> packed;
    } cases[] = {{0, 0x41}, {3, 0x71}, {4, std::nullopt}, {-1, std::nullopt}, {std::nullopt, std::nullopt}};
    // Each triple is value, first bit, number of bits. The outer two give 1 and 1 << 6 = 64,
    // together 41 hex; a middle of 3 adds 3 << 4 = 48, which makes 71. A missing middle leaves the
    // whole byte without a result.
    for (const auto& c : cases)
        EXPECT_EQ(packedBits({{1, 0, 4}, {c.middle, 4, 2}, {1, 6, 2}}), c.packed) << c.middle.value_or(999);
}

TEST(SendLayouts, TextFieldsAreCutOrPaddedAndCarryTheModelsMarker) {
    EXPECT_EQ(textField("A", 370, 2), "4120");
    EXPECT_EQ(textField("ABCDEFGHIJ", 240, 8), "4142434445464748");
    EXPECT_EQ(textField(QVariant(), 240, 3), "202020");
    EXPECT_EQ(textField("^", 890, 1), "FF"); // the 890 family marks double width with 255
    EXPECT_EQ(textField("^", 370, 1), "FD");
}

TEST(SendLayouts, MenuSlotsTakeTheCodeWidth) {
    struct Case {
        QVariant slot;
        int W;
        std::optional<QByteArray> text;
    };
    const Case cases[] = {
        {"FC000000000012", 14, QByteArray("FC000000000012")}, // already W wide: unchanged
        {"FC000000000012", 12, QByteArray("FC0000000012")},   // the last W - 2 digits
        {"123456", 14, QByteArray("00000000123456")},
        {"00000000123456", 12, QByteArray("000000123456")},
        {QVariant(), 12, QByteArray("000000000000")},
        {"12345678901234", 12, std::nullopt}, // would lose leading digits
        {"FC12345678901234", 12, std::nullopt},
    };
    // FC stays in front and only the number behind it shrinks: W 12 leaves it ten digits, too few
    // for 12345678901234.
    for (const Case& c : cases)
        EXPECT_EQ(menuSlotText(c.slot, c.W), c.text) << c.slot.toString().toStdString() << " W=" << c.W;
}

TEST(SendLayouts, LogoLinesAreCentredInTheirWidth) {
    EXPECT_EQ(logoLine("SHOP", 21, 0), QString(8, u' ') + "SHOP" + QString(9, u' '));
    // The third argument is the width to centre in. Outer blanks go first, then SHOP gets (24 - 4)
    // / 2 = 10 blanks on the left and the rest of the 30 on the right. With 0 the whole line
    // counts, and an odd blank goes right: 17 split into 8 and 9.
    EXPECT_EQ(logoLine("  SHOP ", 30, 24), QString(10, u' ') + "SHOP" + QString(16, u' '));
    EXPECT_EQ(logoLine("ABCDEFGHIJ", 30, 5), "ABCDE" + QString(25, u' '));
    EXPECT_EQ(logoLine("AB", 21, 40), logoLine("AB", 21, 0)); // wider than the line: the line's width
    EXPECT_EQ(logoLine(QVariant(), 4, 0), "    ");
}

TEST(SendLayouts, ClockRecordByModel) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 59));
    // The 370 has a 00 byte between date and time that the 107 and 160 lack. The 59 seconds are
    // dropped, not rounded up.
    EXPECT_EQ(clockRecord(when, 370), "240305001407");
    EXPECT_EQ(clockRecord(when, 107), "2403051407");
    EXPECT_EQ(clockRecord(when, 160), "2403051407");
    EXPECT_EQ(clockRecord(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), 370), "000101000000");
    EXPECT_EQ(clockRecord(QDateTime(QDate(2099, 12, 31), QTime(23, 59)), 370), "991231002359");
}

TEST(SendLayouts, RamMessagesSplitAtAByteOnTheOlderModels) {
    // Four bytes of head, then data that is halved. The second head is raised by the size of the
    // first half, with a carry: 10FF plus 4 is 1103. The head's last byte is 00 in the first piece
    // and keeps its value in the second.
    const QByteArray message = "01100000"
                               "1122334455667788";
    EXPECT_EQ(ramMessagePieces(message, 120), (QList<QByteArray>{"0110000011223344", "0110040055667788"}));
    EXPECT_EQ(ramMessagePieces("01100001"
                               "1122334455667788",
                               130),
              (QList<QByteArray>{"0110000011223344", "0110040155667788"}));
    EXPECT_EQ(ramMessagePieces(message, 370), QList<QByteArray>{message});
    // Nine data bytes: four in the first half, five in the second addressed four on; never half a byte.
    EXPECT_EQ(ramMessagePieces("0110FFFE"
                               "112233445566778899",
                               107),
              (QList<QByteArray>{"0110FF0011223344", "011103FE5566778899"}));
    // A head without data still gives two pieces, the second zero bytes on. Less than a full head
    // gives none.
    EXPECT_EQ(ramMessagePieces("01100000", 120), (QList<QByteArray>{"01100000", "01100000"}));
    EXPECT_TRUE(ramMessagePieces("011000", 120).isEmpty());
}
