// The level codes of the direct keys: how they show, how the level editor checks an entry and stores
// it for the code widths the registers use, and the read of preset keys from a real database file.
#include "editors/keys/DirectKeys.h"
#include "editors/keys/KeysFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace editors::keys;

// levelCell turns a stored code into the text of a grid cell, and levelCode builds the stored code
// from a kind, the typed number and a width in digits. An inhibited level is FF filled up with
// zeros, a department is FE with its number padded behind it, and a PLU is the bare number padded
// with zeros to the width.
TEST(LevelCodes, CellsAndStoredCodesForSixAndFourteenDigits) {
    EXPECT_EQ(levelCell("FF0000"), "Inh.");
    // A department loses its FE and its padding, so FE0012 shows as 12.
    EXPECT_EQ(levelCell("FE0012"), "12");
    // Without an FF or FE in front the code is shown as it stands, leading zeros included and
    // whatever its length.
    EXPECT_EQ(levelCell("000000001234"), "000000001234");
    EXPECT_EQ(levelCell(""), "");

    // The number typed beside Inhibit plays no part: 123 leaves no trace in the code.
    EXPECT_EQ(levelCode(LevelKind::Inhibit, "123", 6), "FF0000");
    EXPECT_EQ(levelCode(LevelKind::Dept, "7", 6), "FE0007");
    EXPECT_EQ(levelCode(LevelKind::Plu, "1234", 6), "001234");
    // A blank box still gives a code of the full width, with the number taken as zero. A blank
    // department below keeps its FE, so the kind is not lost.
    EXPECT_EQ(levelCode(LevelKind::Plu, "", 6), "000000");
    EXPECT_EQ(levelCode(LevelKind::Dept, "", 6), "FE0000");
    EXPECT_EQ(levelCode(LevelKind::Inhibit, "", 14), "FF000000000000");
    EXPECT_EQ(levelCode(LevelKind::Dept, "99", 14), "FE000000000099");
    EXPECT_EQ(levelCode(LevelKind::Plu, "12345678901234", 14), "12345678901234");
    // A level without a kind has no code at all, even with a number typed.
    EXPECT_EQ(levelCode(LevelKind::None, "5", 6), "");
}

// The limit follows the kind: two digits for a department at either width, w digits for a PLU.
// Leading zeros don't count towards it, so an entry longer than the width can still pass, and a
// number of 26 digits must be refused with the normal message instead of overflowing.
TEST(LevelCodes, TheEntryCheckComparesDigitStrings) {
    struct Case {
        const char* text;
        LevelKind kind;
        int w;
        bool ok;
        const char* result; // the box's text, or the message
    };
    const QString notDigits = "Value must be blank or contain only digits";
    // Worked rows: 0099 is 99 once its leading zeros are gone and passes as a department, while
    // 100 has three digits that count and fails. 1234 comes back padded to 001234. With no kind
    // chosen, neither the limit nor the padding applies, so nine digits pass unchanged at width 6.
    const Case cases[] = {
        {"", LevelKind::Plu, 6, true, ""},
        {"0", LevelKind::Dept, 6, true, "00"},
        {"99", LevelKind::Dept, 6, true, "99"},
        {"100", LevelKind::Dept, 6, false, "Value must be greater than 0 and less than 100"},
        {"0099", LevelKind::Dept, 6, true, "99"},
        {"999999", LevelKind::Plu, 6, true, "999999"},
        {"1000000", LevelKind::Plu, 6, false, "Value must be greater than 0 and less than 1000000"},
        {"1234", LevelKind::Plu, 6, true, "001234"},
        {"99999999999999", LevelKind::Plu, 14, true, "99999999999999"},
        {"100000000000000", LevelKind::Plu, 14, false,
         "Value must be greater than 0 and less than 100000000000000"},
        {"99999999999999999999999999", LevelKind::Plu, 14, false,
         "Value must be greater than 0 and less than 100000000000000"},
        {"000000000000000000001", LevelKind::Plu, 14, true, "00000000000001"},
        {"12 3", LevelKind::Plu, 6, false, "Value must be blank or contain only digits"},
        {"-1", LevelKind::Plu, 6, false, "Value must be blank or contain only digits"},
        {"1.5", LevelKind::Dept, 6, false, "Value must be blank or contain only digits"},
        {"1,000", LevelKind::Plu, 14, false, "Value must be blank or contain only digits"},
        {"A", LevelKind::Plu, 6, false, "Value must be blank or contain only digits"},
        {"\xd9\xa3", LevelKind::Plu, 6, false, "Value must be blank or contain only digits"}, // an Arabic 3
        {"123456789", LevelKind::None, 6, true, "123456789"},
    };
    for (const Case& c : cases) {
        // The texts are read as UTF-8 because the Arabic digit takes two bytes. It must reach the
        // check as one character that is a digit in Unicode but not one of 0 to 9.
        const LevelCheck check = checkLevelEntry(QString::fromUtf8(c.text), c.kind, c.w);
        EXPECT_EQ(check.ok, c.ok) << c.text;
        EXPECT_EQ(c.ok ? check.shown : check.message, QString::fromUtf8(c.result)) << c.text;
    }
}

// The argument is a key size that holds two digits per unit, so 3 gives 6 and 7 gives 14. A size
// of 8 would need 16 digits, past the limit, and like zero and negative sizes it gives no value,
// so callers must test the result before using it.
TEST(LevelCodes, OnlyWidthsFromTwoToFourteenAreWorkedWith) {
    EXPECT_FALSE(levelCodeWidth(0).has_value());
    EXPECT_EQ(levelCodeWidth(1), 2);
    EXPECT_EQ(levelCodeWidth(3), 6);
    EXPECT_EQ(levelCodeWidth(7), 14);
    EXPECT_FALSE(levelCodeWidth(8).has_value());
    EXPECT_FALSE(levelCodeWidth(-3).has_value());
}

struct PresetKeys : KeysDatabase, ::testing::Test {
    // Writes one row with as many level columns as there are codes. Levels past the end of the
    // list are left out of the INSERT.
    static void addDirectKey(const QString& reg, int dk, bool preset, const QStringList& codes) {
        platform::dao::Params row{reg, dk, preset ? platform::dao::Yes : platform::dao::No};
        // Column names, placeholders and bound values have to grow in step: three codes make six
        // of each. One added without the others would make the statement fail.
        QString cols = "RegisterNumber, KeyNumber, IsPreset", marks = "?, ?, ?";
        for (int j = 0; j < codes.size(); ++j) {
            cols += QString(", CodeLevel%1").arg(j + 1);
            marks += ", ?";
            // The text NULL stands for a database null, bound as an empty QVariant, so that the
            // read of a null level can be checked as well.
            row << (codes[j] == "NULL" ? QVariant() : QVariant(codes[j]));
        }
        exec("INSERT INTO DirectKey (" + cols + ") VALUES (" + marks + ")", row);
    }
};

// The load joins preset keys to the free keys that hold them, so one direct key can give several
// entries. They come ordered by direct key number, then by free key number.
TEST_F(PresetKeys, EachPresetKeyOnceForEveryFreeKeyThatHoldsIt) {
    addDirectKey("000001", 5, true, {"FF0000", "FE0012", "NULL"});
    addDirectKey("000001", 2, true, {"001234"});
    // Not preset, so it stays out although free key 3 holds it.
    addDirectKey("000001", 3, false, {"001111"});
    addDirectKey("000001", 4, true, {"002222"}); // no free key holds it
    // The same key number on another register, with a free key of its own, must not turn up in the
    // entries of 000001.
    addDirectKey("000002", 5, true, {"009999"});
    // The arguments are register, free key and the direct key held there. Free key 10 goes in
    // before 7 so that the expected order can't come from the order of insertion.
    addFreeKey("000001", 10, 5);
    addFreeKey("000001", 7, 5);
    addFreeKey("000001", 1, 2);
    addFreeKey("000001", 3, 3);
    addFreeKey("000002", 4, 5);
    const QList<DirectKeyEntry> keys = loadPresetDirectKeys("000001", 3);
    // Direct key 2 counts once and direct key 5 twice, for free keys 7 and 10.
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0].keyNumber, 2);
    EXPECT_EQ(keys[0].freeKeyNumber, 1);
    EXPECT_EQ(keys[1].keyNumber, 5);
    EXPECT_EQ(keys[1].freeKeyNumber, 7);
    EXPECT_EQ(keys[2].keyNumber, 5);
    EXPECT_EQ(keys[2].freeKeyNumber, 10);
    // codeLevel is counted from 1 like the CodeLevel columns, and a null level reads as an empty
    // text.
    EXPECT_EQ(keys[1].codeLevel[1], "FF0000");
    EXPECT_EQ(keys[1].codeLevel[2], "FE0012");
    EXPECT_EQ(keys[1].codeLevel[3], "");
    EXPECT_TRUE(keys[1].isPreset);
    // With no levels asked for, the entries still come back. The first is direct key 2, whose
    // stored 001234 is left unread.
    EXPECT_TRUE(loadPresetDirectKeys("000001", 0)[0].codeLevel[1].isEmpty()) << "no levels read for L = 0";
}

} // namespace
