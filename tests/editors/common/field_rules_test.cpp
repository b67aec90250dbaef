// The reading and writing rules of the record editors, as tables of stored values and what shows.
#include "editors/common/FieldRules.h"

#include <QVariant>

#include <gtest/gtest.h>

using namespace editors;

// Each stored value is read three ways, as number text, as plain text and as a flag, and the three
// can disagree. Null gives "0" as a number but "" as text, and " 7 " is trimmed for the number
// while its text keeps the blanks.
TEST(FieldRules, ReadingRules) {
    struct Case {
        QVariant stored;
        const char* number;
        const char* text;
        bool flag;
    };
    const Case cases[] = {
        {QVariant(2.5), "2.5", "2.5", true},
        {QVariant(12), "12", "12", true},
        {QVariant(0), "0", "0", false},
        {QVariant(), "0", "", false},
        {QVariant(QStringLiteral(" 7 ")), "7", " 7 ", true},
        {QVariant(QStringLiteral("abc")), "0", "abc", false},
        {QVariant(-1), "-1", "-1", true}, // a Yes read as a number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(c.stored), c.number) << c.stored.toString().toStdString();
        EXPECT_EQ(textValue(c.stored), c.text);
        EXPECT_EQ(flagValue(c.stored), c.flag);
    }
}

// The third argument of listPosition is the answer when the value names no position. With a count
// of 4 the valid positions are 0 to 3, so 4, -1 and Null all fall back.
TEST(FieldRules, ListPositionsAndBitFields) {
    EXPECT_EQ(listPosition(QVariant(3), 4, 0), 3);
    EXPECT_EQ(listPosition(QVariant(4), 4, 0), 0);
    EXPECT_EQ(listPosition(QVariant(-1), 4, 2), 2);
    EXPECT_EQ(listPosition(QVariant(), 4, 2), 2);
    // Bits are listed lowest first: 129 is 128 + 1, so the first and the eighth box are ticked.
    EXPECT_EQ(bitsOf(QVariant(129), 8), (QList<bool>{true, false, false, false, false, false, false, true}));
    EXPECT_EQ(bitsOf(QVariant(129), 7), (QList<bool>{true, false, false, false, false, false, false}))
        << "bits above the last box show nowhere";
    EXPECT_EQ(bitsValue(bitsOf(QVariant(129), 7)), 1);
    EXPECT_EQ(bitsValue(bitsOf(QVariant(64), 8)), 64);
    EXPECT_EQ(bitsValue(bitsOf(QVariant(), 8)), 0);
}

// What a list or a row of boxes cannot show: the number a stored value names outside the list, and the
// stored bits above the last box, which a save carries along.
TEST(FieldRules, WhatAControlCannotShowIsKept) {
    struct Case {
        QVariant stored;
        // The list shows the values `first` to `first + count - 1`. With 16 entries from 1 that is
        // 1 to 16, so 0 and 17 lie outside and 16 does not. A value that is no whole number yields
        // nullopt, the same as one inside the list.
        int count, first;
        std::optional<qint64> outside;
    };
    const Case cases[] = {
        {3, 3, 0, 3},           {2, 3, 0, {}},
        {-1, 3, 0, -1},         {0, 16, 1, 0},
        {17, 16, 1, 17},        {16, 16, 1, {}},
        {QVariant(), 3, 0, {}}, {QStringLiteral("x"), 3, 0, {}},
        {2.5, 3, 0, {}},        {QStringLiteral(" 9 "), 3, 0, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outsideList(c.stored, c.count, c.first), c.outside) << c.stored.toString().toStdString();
    const QList<bool> boxes{false, false, true, false, false, false, false}; // bit 2 ticked
    // The second argument is the old stored value, and only its bits above the last box survive.
    // Seven boxes cover bits 0 to 6: 128 is kept from 129, its 1 is dropped because that box is
    // unticked, and bit 2 adds 4.
    EXPECT_EQ(bitsValue(boxes, QVariant(129)), 132) << "bit 7 stays, bit 0 is the boxes'";
    EXPECT_EQ(bitsValue(boxes, QVariant()), 4);
    EXPECT_EQ(bitsValue(QList<bool>{true, true}, QVariant(7)), 7);
}

// The two paddings differ on Null: the number form fills it up to "00", while the text form stays
// empty.
TEST(FieldRules, PaddedDigits) {
    EXPECT_EQ(paddedNumber(QVariant(10), 2), "10");
    EXPECT_EQ(paddedNumber(QVariant(5), 2), "05");
    EXPECT_EQ(paddedNumber(QVariant(), 2), "00");
    EXPECT_EQ(paddedText(QVariant(150), 3), "150");
    EXPECT_EQ(paddedText(QVariant(5), 3), "005");
    EXPECT_EQ(paddedText(QVariant(), 3), "") << "Null gives an empty box";
    EXPECT_EQ(paddedText(QVariant(1500), 3), "1500") << "never cut";
}

TEST(FieldRules, ReadsAsANumberAndStoresBoundNumbers) {
    for (const char* yes : {"0", "42", " 7 ", "-3", "+2", "2.50", ".5", "5."})
        EXPECT_TRUE(readsAsNumber(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"", " ", "abc", "1e5", "1,000", "£2.50", "1.2.3", "--1"})
        EXPECT_FALSE(readsAsNumber(QString::fromLatin1(no))) << no;
    EXPECT_EQ(storedNumber(QStringLiteral("2.50"), dao::dbCurrency), QVariant(2.5));
    EXPECT_EQ(storedNumber(QStringLiteral("150"), dao::dbInteger), QVariant(qint64(150)));
    EXPECT_EQ(storedNumber(QStringLiteral("1"), dao::dbBoolean), QVariant(dao::Yes));
    // Text that is empty or no number becomes an invalid QVariant, so a caller must expect that
    // instead of a 0.
    EXPECT_FALSE(storedNumber(QStringLiteral(""), dao::dbInteger).isValid());
    EXPECT_FALSE(storedNumber(QStringLiteral("£2.50"), dao::dbCurrency).isValid()) << "never display text";
    EXPECT_TRUE(digitsOnly(QStringLiteral("000123")));
    EXPECT_FALSE(digitsOnly(QStringLiteral("4.2")));
    EXPECT_FALSE(digitsOnly(QString()));
}

TEST(FieldRules, WholeNumbersAsTyped) {
    struct Case {
        const char* typed;
        std::optional<int> number;
    };
    // Signs, leading zeros and outer blanks are accepted, but a decimal point or an exponent is
    // refused even where the value would be whole. Digits beyond the range of int stop at its
    // limits and do not yield nullopt. The lowest int is written as a subtraction because
    // 2147483648 itself does not fit an int.
    const Case cases[] = {
        {"7", 7},
        {" 7 ", 7},
        {"07", 7},
        {"-5", -5},
        {"+5", 5},
        {"0", 0},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"7.6", std::nullopt},
        {"7.", std::nullopt},
        {"1e1", std::nullopt},
        {"1,0", std::nullopt},
        {"ab", std::nullopt},
        {"-", std::nullopt},
        {"99999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wholeNumber(QString::fromLatin1(c.typed)), c.number) << c.typed;
}
