/*
 * Pins down how the null-safe conversions treat Null, Empty, numbers and text, which do not share
 * one outcome. Where it matters the type of the result is checked as well as its value.
 */
#include "base/TlMiscNullSafe.h"

#include <gtest/gtest.h>

TEST(NullSafeStr, GivesEmptyTextForNullAndTheValueOtherwise) {
    EXPECT_EQ(base::NullSafeStr(base::vbNull()), QVariant(QString()));
    EXPECT_EQ(base::NullSafeStr(base::vbNull()).typeId(), QMetaType::QString);
    EXPECT_EQ(base::NullSafeStr(QStringLiteral("abc")).toString(), "abc");
    // A value other than Null passes through with its own type: 5 stays an Int and does not become
    // text.
    const QVariant five = base::NullSafeStr(5);
    EXPECT_EQ(five.typeId(), QMetaType::Int);
    EXPECT_EQ(five.toInt(), 5);
    EXPECT_TRUE(base::isVbEmpty(base::NullSafeStr(base::vbEmpty())));
}

TEST(NullSafeNum, GivesTrimmedTextOfNumbersAndZeroOtherwise) {
    struct Case {
        const char* name;
        QVariant in;
        QVariant out;
    };
    // Numeric text keeps its digits as typed (007) and loses only the blanks around it. Empty
    // gives "", while zero-length text gives the 16-bit zero.
    const QList<Case> cases = {
        {"null", base::vbNull(), QVariant(int16_t(0))},
        {"number", 12, QVariant(QStringLiteral("12"))},
        {"padded text", QStringLiteral(" 7 "), QVariant(QStringLiteral("7"))},
        {"leading zeros kept", QStringLiteral("007"), QVariant(QStringLiteral("007"))},
        {"decimal", 1.5, QVariant(QStringLiteral("1.5"))},
        {"12abc", QStringLiteral("12abc"), QVariant(int16_t(0))},
        {"zero-length", QStringLiteral(""), QVariant(int16_t(0))},
        {"empty value", base::vbEmpty(), QVariant(QStringLiteral(""))},
        {"blank", QStringLiteral(" "), QVariant(int16_t(0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant got = base::NullSafeNum(c.in);
        // QVariant compares numbers of different widths by value, so an int 0 would pass for the
        // int16_t 0 without this check.
        EXPECT_EQ(got.typeId(), c.out.typeId());
        EXPECT_EQ(got, c.out);
    }
}

// The second argument answers for Null and for text that cannot be converted. Text that can be,
// such as "0", wins over it, and Empty is False even when the fallback is true.
TEST(NullSafeBoolean, ConvertsOrFallsBack) {
    EXPECT_FALSE(base::NullSafeBoolean(base::vbNull()));
    EXPECT_TRUE(base::NullSafeBoolean(base::vbNull(), true));
    EXPECT_FALSE(base::NullSafeBoolean(0));
    EXPECT_TRUE(base::NullSafeBoolean(-1));
    EXPECT_TRUE(base::NullSafeBoolean(2));
    EXPECT_TRUE(base::NullSafeBoolean(QStringLiteral("true")));
    EXPECT_FALSE(base::NullSafeBoolean(QStringLiteral("FALSE"), true));
    EXPECT_FALSE(base::NullSafeBoolean(QStringLiteral("0"), true));
    EXPECT_TRUE(base::NullSafeBoolean(QStringLiteral("-1")));
    EXPECT_TRUE(base::NullSafeBoolean(QStringLiteral(""), true));
    EXPECT_TRUE(base::NullSafeBoolean(QStringLiteral("abc"), true));
    EXPECT_FALSE(base::NullSafeBoolean(base::vbEmpty(), true));
}

TEST(NullSafeListIndex, KeepsPositionsInsideTheList) {
    // The list has 3 entries and the fallback is 1, so positions 0 to 2 are kept and 3 gives 1.
    // Halves round to the even neighbour: 1.5 and 2.5 both give 2, 0.5 gives 0. 1e12 falls back
    // instead of overflowing.
    const QList<std::pair<QVariant, int>> cases = {
        {base::vbNull(), 1},
        {2, 2},
        {3, 1},
        {-1, 1},
        {QStringLiteral("0"), 0},
        {1.5, 2},
        {2.5, 2},
        {0.5, 0},
        {-0.4, 0},
        {base::vbEmpty(), 0},
        {QStringLiteral("abc"), 1},
        {1e12, 1},
        {QStringLiteral(" 2 "), 2},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toString().toStdString());
        EXPECT_EQ(base::NullSafeListIndex(in, 3, 1), out);
    }
    // A list of length 0 has no valid position, so even 0 gives the fallback.
    for (const QVariant& v : {QVariant(0), QVariant(1), base::vbNull(), base::vbEmpty()})
        EXPECT_EQ(base::NullSafeListIndex(v, 0, 7), 7);
}
