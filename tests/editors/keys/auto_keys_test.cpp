// The auto-key rules: the quick-edit keys of each model family, the closing of gaps, the captions of
// codes, and the write of one auto key's codes into a real database file.
#include "editors/keys/AutoKeys.h"
#include "editors/keys/KeysFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace editors::keys;

// Runs a table of typed characters against register types, checking both the caption and the code,
// because the same caption can stand for different codes. The digit codes show it: on 107 and 160
// the digit is the high byte, so 2 gives 2 * 256 + 1 = 513, while on 370 and 870 it is the low
// byte, 256 + 2 = 258.
TEST(QuickEditKeys, CodesAndCaptionsOnEachFamily) {
    struct Case {
        char typed;
        int regtype;
        const char* caption; // nullptr: the key changes nothing
        int code;
    };
    // A null caption belongs to the pair of key and model, not to the model alone: 362 has no code
    // for T but does have one for 9. Letters appear in both cases, since t and T have to act
    // alike.
    const Case cases[] = {
        {'T', 107, "TL / NS", 262},
        {'T', 160, "NS / CA/AT", 262},
        {'T', 370, "TL/CASH", 1537},
        {'t', 870, "TL/CASH", 2561},
        {'T', 130, "TL/CASH", 1537},
        {'T', 5801, "TL/CASH", 2561},
        {'T', 362, nullptr, 0},
        {'T', 5899, nullptr, 0},
        {'2', 107, "2     KEY", 513},
        {'2', 160, "2     KEY", 513},
        {'2', 370, "2     KEY", 258},
        {'1', 107, "1     KEY", 257},
        {'1', 370, "1     KEY", 257},
        {'1', 870, "1     KEY", 257},
        {'0', 107, "0     KEY", 1},
        {'0', 870, "0     KEY", 256},
        {'9', 160, "9     KEY", 2305},
        {'9', 362, "9     KEY", 265},
        {'z', 370, "00", 266},
        {'Z', 107, "00", 2561},
        {'.', 160, "DEC POINT", 3},
        {'.', 370, "DEC POINT", 512},
        {'x', 107, "X", 4},
        {'X', 870, "X", 1024},
        {'s', 107, "SUB-TOTAL / #", 5},
        {'S', 370, "SUB TOTAL", 1280},
        {'i', 160, "INHIBIT", 65535},
        {'I', 870, "INHIBIT", 65535},
        {'Q', 370, nullptr, 0},
        {'-', 870, nullptr, 0},
    };
    for (const Case& c : cases) {
        const std::optional<Keystroke> k = quickEditKey(QLatin1Char(c.typed), c.regtype);
        const std::string what = std::string(1, c.typed) + " on " + std::to_string(c.regtype);
        // A row without a caption expects an empty result, so there is no keystroke to compare and
        // the loop goes on.
        if (!c.caption) {
            EXPECT_FALSE(k.has_value()) << what;
            continue;
        }
        // ASSERT rather than EXPECT, because the next lines dereference the optional.
        ASSERT_TRUE(k.has_value()) << what;
        EXPECT_EQ(k->caption, c.caption) << what;
        EXPECT_EQ(k->code, c.code) << what;
    }
}

// Builds a full sequence from the few buttons that matter. Buttons count from 1 and the array from
// 0, hence the minus one; each button left out holds INHIBIT, which is what closeGaps treats as a
// gap.
KeySequence sequence(const QList<QPair<int, Keystroke>>& set) {
    KeySequence s;
    s.fill(Keystroke{QStringLiteral("INHIBIT"), kInhibitCode});
    for (const auto& [button, k] : set)
        s[button - 1] = k;
    return s;
}

// Buttons 1, 3 and 5 must end up on 1, 2 and 3 in the same order, with the freed places at the
// back filled with INHIBIT again.
TEST(CloseGaps, KeptKeystrokesMoveToTheFrontAndGapsAreToldByTheirCode) {
    const Keystroke a{"1     KEY", 257}, b{"TL/CASH", 1537}, c{"00", 266};
    KeySequence s = sequence({{1, a}, {3, b}, {5, c}});
    closeGaps(s);
    EXPECT_EQ(s, sequence({{1, a}, {2, b}, {3, c}}));

    // Each step gets its own code and caption, so a swap or a shift of two steps would show in the
    // comparison.
    KeySequence full;
    for (int i = 0; i < kAutoKeySteps; ++i)
        full[i] = Keystroke{QString::number(i), 257 + i};
    // closeGaps works in place, so the original is kept aside to compare with.
    KeySequence unchanged = full;
    closeGaps(unchanged);
    EXPECT_EQ(unchanged, full) << "a sequence without a gap stays as it is";

    // A code the model does not name is kept even when an old caption reads "INHIBIT".
    KeySequence odd = sequence({{2, Keystroke{"INHIBIT", 4242}}});
    closeGaps(odd);
    // The odd keystroke moves from the second place to the first, and the place it left takes the
    // inhibit code.
    EXPECT_EQ(odd[0].code, 4242);
    EXPECT_EQ(odd[1].code, kInhibitCode);
}

// The hex form is upper case and padded to four digits: 4338 is 16 * 256 + 242, so 0x10F2, and 5
// becomes 0x0005. With no names at all even 65535 falls back to hex.
TEST(Captions, ANamedCodeShowsItsNameAnyOtherItsHexCode) {
    const QHash<int32_t, QString> names{{65535, "INHIBIT"}, {1537, "TL/CASH"}};
    EXPECT_EQ(captionOf(names, 1537), "TL/CASH");
    EXPECT_EQ(captionOf(names, 65535), "INHIBIT");
    EXPECT_EQ(captionOf(names, 4338), "0x10F2");
    EXPECT_EQ(captionOf(names, 5), "0x0005");
    EXPECT_EQ(captionOf({}, 65535), "0xFFFF");
}

struct AutoKeyRows : KeysDatabase, ::testing::Test {};

// Three rows surround the write: another key of the same register and the same key number on
// another register. A condition that missed either column would change one of them.
TEST_F(AutoKeyRows, AWriteChangesTheCodesOfThatAutoKeyAlone) {
    QString columns = QStringLiteral("RegisterNumber, RegType, KeyNumber");
    QString marks = QStringLiteral("?, ?, ?");
    // Code and layout columns alternate here, so the values below must be added in the same order:
    // three leading ones, then 25 pairs.
    for (int i = 1; i <= 25; ++i) {
        columns += QStringLiteral(", SKSN%1, Layout%1").arg(i);
        marks += QStringLiteral(", ?, ?");
    }
    const auto add = [&](const QString& reg, int key) {
        platform::dao::Params row{reg, 370, key};
        // The layout values differ from each other, so the check of Layout25 further down would
        // notice one written into the wrong column.
        for (int i = 1; i <= 25; ++i)
            row << 65535 << i;
        exec(QStringLiteral("INSERT INTO tblAutoKey (") + columns + QStringLiteral(") VALUES (") + marks +
                 QStringLiteral(")"),
             row);
    };
    add("000001", 1);
    add("000001", 2);
    add("000002", 1);
    EXPECT_EQ(autoKeyNumbers("000001"), QList<int>({1, 2}));
    // The first and last codes are the ones changed, which catches a shift by one between index 0
    // to 24 and columns SKSN1 to SKSN25.
    KeyCodes codes;
    codes.fill(65535);
    codes[0] = 257;
    codes[24] = 1537;
    ASSERT_TRUE(writeAutoKeyCodes("000001", 2, codes));
    EXPECT_EQ(autoKeyCodes("000001", 2), codes);
    EXPECT_EQ((*autoKeyCodes("000001", 1))[0], 65535);
    EXPECT_EQ((*autoKeyCodes("000002", 1))[0], 65535);
    EXPECT_EQ(
        value("SELECT Layout25 FROM tblAutoKey WHERE RegisterNumber = '000001' AND KeyNumber = 2").toInt(),
        25);
    EXPECT_EQ(
        value("SELECT RegType FROM tblAutoKey WHERE RegisterNumber = '000001' AND KeyNumber = 2").toInt(),
        370);
    // Writing to an auto key that has no row reports false, and the read after it proves that no
    // row was added on the way.
    EXPECT_FALSE(writeAutoKeyCodes("000001", 9, codes));
    EXPECT_FALSE(autoKeyCodes("000001", 9).has_value());
}

} // namespace
