#include "base/TlMiscNullSafe.h"

#include <gtest/gtest.h>

using namespace linkutil;

TEST(NullSafeStr, GivesEmptyTextForNullAndTheValueOtherwise) {
    EXPECT_EQ(NullSafeStr(vbNull()), QVariant(QString()));
    EXPECT_EQ(NullSafeStr(vbNull()).typeId(), QMetaType::QString);
    EXPECT_EQ(NullSafeStr(QStringLiteral("abc")).toString(), "abc");
    const QVariant five = NullSafeStr(5);
    EXPECT_EQ(five.typeId(), QMetaType::Int);
    EXPECT_EQ(five.toInt(), 5);
    EXPECT_TRUE(isVbEmpty(NullSafeStr(vbEmpty())));
}

TEST(NullSafeNum, GivesTrimmedTextOfNumbersAndZeroOtherwise) {
    struct Case {
        const char* name;
        QVariant in;
        QVariant out;
    };
    const QList<Case> cases = {
        {"null", vbNull(), QVariant(int16_t(0))},
        {"number", 12, QVariant(QStringLiteral("12"))},
        {"padded text", QStringLiteral(" 7 "), QVariant(QStringLiteral("7"))},
        {"leading zeros kept", QStringLiteral("007"), QVariant(QStringLiteral("007"))},
        {"decimal", 1.5, QVariant(QStringLiteral("1.5"))},
        {"12abc", QStringLiteral("12abc"), QVariant(int16_t(0))},
        {"zero-length", QStringLiteral(""), QVariant(int16_t(0))},
        {"empty value", vbEmpty(), QVariant(QStringLiteral(""))},
        {"blank", QStringLiteral(" "), QVariant(int16_t(0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant got = NullSafeNum(c.in);
        EXPECT_EQ(got.typeId(), c.out.typeId());
        EXPECT_EQ(got, c.out);
    }
}

TEST(NullSafeBoolean, ConvertsOrFallsBack) {
    EXPECT_FALSE(NullSafeBoolean(vbNull()));
    EXPECT_TRUE(NullSafeBoolean(vbNull(), true));
    EXPECT_FALSE(NullSafeBoolean(0));
    EXPECT_TRUE(NullSafeBoolean(-1));
    EXPECT_TRUE(NullSafeBoolean(2));
    EXPECT_TRUE(NullSafeBoolean(QStringLiteral("true")));
    EXPECT_FALSE(NullSafeBoolean(QStringLiteral("FALSE"), true));
    EXPECT_FALSE(NullSafeBoolean(QStringLiteral("0"), true));
    EXPECT_TRUE(NullSafeBoolean(QStringLiteral("-1")));
    EXPECT_TRUE(NullSafeBoolean(QStringLiteral(""), true));
    EXPECT_TRUE(NullSafeBoolean(QStringLiteral("abc"), true));
    EXPECT_FALSE(NullSafeBoolean(vbEmpty(), true));
}

TEST(NullSafeListIndex, KeepsPositionsInsideTheList) {
    const QList<std::pair<QVariant, int>> cases = {
        {vbNull(), 1},
        {2, 2},
        {3, 1},
        {-1, 1},
        {QStringLiteral("0"), 0},
        {1.5, 2},
        {2.5, 2},
        {0.5, 0},
        {-0.4, 0},
        {vbEmpty(), 0},
        {QStringLiteral("abc"), 1},
        {1e12, 1},
        {QStringLiteral(" 2 "), 2},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toString().toStdString());
        EXPECT_EQ(NullSafeListIndex(in, 3, 1), out);
    }
    for (const QVariant& v : {QVariant(0), QVariant(1), vbNull(), vbEmpty()})
        EXPECT_EQ(NullSafeListIndex(v, 0, 7), 7);
}
