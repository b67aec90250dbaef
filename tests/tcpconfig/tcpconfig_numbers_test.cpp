/*
 * Checks the conversions between the text of the settings boxes and the integers that are stored,
 * in both directions. Each row of one table goes through the parser for its kind of entry; the
 * result is compared with the expected integer, and an accepted one is formatted again and
 * compared with the text the box should then show. The rows are written with English separators
 * and translated to the locale under test, so one table serves both English and German. Two
 * further tests cover the display of stored values and whole numbers with an upper bound.
 */
#include "tcpconfig/TcpConfigNumbers.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tcpconfig;

namespace {

// The three levels differ in their number of decimals, which sets the stored unit: 7 at Level2 is
// stored as 700, while 12.5 at Level0 is rounded to 12.
enum class Entry { Rate, Level0, Level1, Level2, TransId };

// An empty stored value means the entry is refused; shown is then not compared.
struct NumberCase {
    Entry entry;
    const char* typed; // written with "." for decimals and "," for groups, as in English
    std::optional<int64_t> stored;
    const char* shown; // the box text an accepted entry is rewritten to
};

// The same case under another locale: its decimal point and group separator in place of ours.
QString localised(const char* text, const QLocale& locale) {
    // Built in one pass over the characters, since German swaps the two signs: 1,000 becomes 1.000
    // and 12.5 becomes 12,5. Replacing one sign and then the other would change some of them
    // twice.
    QString out;
    for (const char c : QByteArray(text))
        out += c == '.' ? locale.decimalPoint() : c == ',' ? locale.groupSeparator() : QString(QChar(c));
    return out;
}

std::optional<int64_t> enter(Entry e, const QString& text, const QLocale& l) {
    switch (e) {
    case Entry::Rate:
        return rateEntry(text, l);
    case Entry::Level0:
        return levelEntry(text, 0, l);
    case Entry::Level1:
        return levelEntry(text, 1, l);
    case Entry::Level2:
        return levelEntry(text, 2, l);
    case Entry::TransId:
        return transIdEntry(text, l);
    }
    // Not reached for the listed kinds; a new kind without a case would end here and look like a
    // refusal.
    return std::nullopt;
}

// The way back from enter(). Rates use rateEntryText, which pads to three whole digits as an
// accepted box does, and not rateShownText, which gives 1.000000 for a stored row.
QString shownText(Entry e, int64_t n, const QLocale& l) {
    switch (e) {
    case Entry::Rate:
        return rateEntryText(n, l);
    case Entry::Level0:
        return dispNum(n, 0, l);
    case Entry::Level1:
        return dispNum(n, 1, l);
    case Entry::Level2:
        return dispNum(n, 2, l);
    case Entry::TransId:
        return groupedText(n, l);
    }
    return {};
}

// Limits are tested before rounding: 9999.994 is refused although it would round to 9999.99, and
// so is -0.001, while -0 counts as 0. The largest stored level is 999999 whatever the decimals, so
// the typed limit is 999999, 99999.9 or 9999.99. Halves differ by kind: 12.5 gives 12 as a level
// but 13 as a transaction ID.
const NumberCase kCases[] = {
    // Rates: whole millionths from the decimal text (a truncated double gives 8199999 and 64099999).
    {Entry::Rate, "1.5", 1500000, "001.500000"},
    {Entry::Rate, "8.2", 8200000, "008.200000"},
    {Entry::Rate, "64.1", 64100000, "064.100000"},
    {Entry::Rate, "0", 0, "000.000000"},
    {Entry::Rate, "999.999999", 999999999, "999.999999"},
    {Entry::Rate, " 1.2345675 ", 1234568, "001.234568"}, // more decimals than six: rounded
    {Entry::Rate, "-0", 0, "000.000000"},
    {Entry::Rate, "999.9999991", std::nullopt, ""}, // above the bound before rounding
    {Entry::Rate, "1000", std::nullopt, ""},
    {Entry::Rate, "-0.5", std::nullopt, ""},
    {Entry::Rate, "", std::nullopt, ""},
    {Entry::Rate, "rate", std::nullopt, ""},
    {Entry::Rate, "nan", std::nullopt, ""},
    {Entry::Rate, "inf", std::nullopt, ""},
    {Entry::Rate, "1e2", std::nullopt, ""},
    {Entry::Rate, "1.2.3", std::nullopt, ""},
    // Point values: a half goes to the even neighbour, at the decimals of the points tab.
    {Entry::Level0, "12.5", 12, "12"},
    {Entry::Level0, "13.5", 14, "14"},
    {Entry::Level0, "999999", 999999, "999999"},
    {Entry::Level0, "1000000", std::nullopt, ""},
    {Entry::Level1, "99999.9", 999999, "99999.9"},
    {Entry::Level1, "0.25", 2, "0.2"},
    {Entry::Level2, "0.125", 12, "0.12"},
    {Entry::Level2, "0.375", 38, "0.38"},
    {Entry::Level2, "0.575", 58, "0.58"}, // a double gives 0.57
    {Entry::Level2, "0.545", 54, "0.54"}, // a double gives 0.55
    {Entry::Level2, "0.5451", 55, "0.55"},
    {Entry::Level2, "0.29", 29, "0.29"}, // a truncating cast stores 28
    {Entry::Level2, "7", 700, "7.00"},
    {Entry::Level2, "9999.99", 999999, "9999.99"},
    {Entry::Level2, "9999.994", std::nullopt, ""},
    {Entry::Level2, "10000", std::nullopt, ""},
    {Entry::Level2, "-1", std::nullopt, ""},
    {Entry::Level2, "-0.001", std::nullopt, ""},
    {Entry::Level2, "points", std::nullopt, ""},
    // Transaction IDs: grouped whole numbers; a fraction is rounded by the grouped format.
    {Entry::TransId, "1,000", 1000, "1,000"},
    {Entry::TransId, "1000000", 1000000, "1,000,000"},
    {Entry::TransId, "12.5", 13, "13"},
    {Entry::TransId, "1000000.4", std::nullopt, ""},
    {Entry::TransId, "1000001", std::nullopt, ""},
    {Entry::TransId, "1,00", std::nullopt, ""}, // groups of three only
    {Entry::TransId, "-1", std::nullopt, ""},
    {Entry::TransId, "", std::nullopt, ""},
};

} // namespace

class NumberEntries : public ::testing::TestWithParam<QLocale::Language> {};

TEST_P(NumberEntries, ConvertOnTheDecimalText) {
    // A language other than German is paired with the United States, so adding one to the list
    // below also needs its country here.
    const QLocale l(GetParam(), GetParam() == QLocale::German ? QLocale::Germany : QLocale::UnitedStates);
    for (const NumberCase& c : kCases) {
        const QString typed = localised(c.typed, l);
        SCOPED_TRACE(typed.toStdString());
        const auto n = enter(c.entry, typed, l);
        EXPECT_EQ(n, c.stored);
        // A refused entry has no number to format, so the way back is checked for accepted ones.
        if (n) {
            EXPECT_EQ(shownText(c.entry, *n, l), localised(c.shown, l));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberEntries, ::testing::Values(QLocale::English, QLocale::German));

TEST(NumberTexts, StoredValuesReadAtTheirDecimals) {
    const QLocale l(QLocale::English, QLocale::UnitedStates);
    struct Shown {
        int64_t stored;
        int decimals;
        const char* text;
    };
    // Negative values can be displayed, though entries refuse them. Seven decimals is outside 0 to
    // 2 and falls back to none, so 1250 reads as 1250.
    for (const Shown& s : {Shown{0, 2, "0.00"}, Shown{1250, 2, "12.50"}, Shown{999999, 2, "9999.99"},
                           Shown{999999, 1, "99999.9"}, Shown{999999, 0, "999999"}, Shown{0, 1, "0.0"},
                           Shown{5000, 0, "5000"}, Shown{-150, 2, "-1.50"}, Shown{1250, 7, "1250"}})
        EXPECT_EQ(dispNum(s.stored, s.decimals, l), QString::fromLatin1(s.text)) << s.stored;
    EXPECT_EQ(rateShownText(1000000, l), "1.000000");
    EXPECT_EQ(rateShownText(0, l), "0.000000");
    EXPECT_EQ(groupedText(123456, l), "123,456");
    EXPECT_EQ(groupedText(0, l), "0");
    // Decimals outside 0 to 2 are tried as well, because a divisor of 0 would make an integer
    // division undefined.
    for (int d : {0, 1, 2, -1, 3})
        EXPECT_NE(pointsDivisorOf(d), 0);
}

TEST(NumberTexts, PortsAndIdsAreWholeNumbersOfTwoBytes) {
    struct Whole {
        const char* text;
        std::optional<int64_t> value;
    };
    // Empty counts as 0 and outer spaces are ignored. The twenty-digit number is too large for 64
    // bits and has to be refused rather than wrap round to a value within the bound.
    for (const Whole& w : {Whole{"", 0}, Whole{" 8080 ", 8080}, Whole{"0", 0}, Whole{"65535", 65535},
                           Whole{"65536", std::nullopt}, Whole{"70000", std::nullopt},
                           Whole{"-1", std::nullopt}, Whole{"1.5", std::nullopt}, Whole{"80a", std::nullopt},
                           Whole{"99999999999999999999", std::nullopt}})
        EXPECT_EQ(wholeEntry(QString::fromLatin1(w.text), 65535), w.value) << w.text;
}
