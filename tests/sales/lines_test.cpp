/*
 * Checks the text and numbers that the sales conversions give for fixed inputs, from the digits a
 * register sends up to a finished output line. The decoding tests turn register digits into scaled
 * integers or refuse them, and the text tests turn such integers into dollars, plain decimals and
 * comma-separated lines. The regional test changes the process-wide default locale and has to put
 * it back.
 */
#include "sales/GluInterpreter.h"
#include "sales/SalesDecode.h"
#include "sales/SalesLines.h"
#include "sales_helpers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sales;

TEST(SalesLines, AmountsInTheirShortestForm) {
    // A value is an integer scaled by its decimals: 125000 with 4 is 12.5000, cut to 12.5. The
    // last row matters because the smallest int64_t has no positive counterpart in its own type.
    const struct {
        int64_t value;
        int decimals;
        const char* text;
    } cases[] = {
        {125000, 4, "12.5"},
        {30000, 4, "3"},
        {-7500, 4, "-0.75"},
        {500, 4, "0.05"},
        {0, 4, "0"},
        {150, 2, "1.5"},
        {1, 2, "0.01"},
        {-3, 0, "-3"},
        {std::numeric_limits<int64_t>::min(), 4, "-922337203685477.5808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decimalText(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
}

TEST(SalesLines, RowTotalsInDollars) {
    EXPECT_EQ(dollarText(0), "$0.00");
    EXPECT_EQ(dollarText(123456789), "$12,345.68"); // ten-thousandths round to cents
    EXPECT_EQ(dollarText(-12345600), "-$1,234.56");
    EXPECT_EQ(dollarText(1000000000000), "$100,000,000.00");
}

// Only four numeric parts count as an address. Its last part is kept without leading zeros, so 045
// becomes 45.
TEST(SalesLines, EcrNumberColumnWithAndWithoutOption26) {
    EXPECT_EQ(ecrNumberColumn("192.168.001.045", true), "45");
    EXPECT_EQ(ecrNumberColumn("10.0.0.7", true), "7");
    EXPECT_EQ(ecrNumberColumn("192.168.001.045", false), "192.168.001.045");
    // A number of another form is left as it is.
    EXPECT_EQ(ecrNumberColumn("000042", true), "000042");
    EXPECT_EQ(ecrNumberColumn("10.0.7", true), "10.0.7");
    EXPECT_EQ(ecrNumberColumn("10.0.0.x", true), "10.0.0.x");
}

TEST(SalesLines, DescriptionQuotedWithItsQuotesKeptSingle) {
    SalesLine line{QDate(2026, 12, 14), "000123", salesItem, "1", "12345", "TEA \"HOT\", 2", {}};
    // A pair is the quantity, then the amount in ten-thousandths: 25000 prints as 2.5, and the
    // unset pairs print as zeros.
    line.pairs[0] = {2, 25000};
    EXPECT_EQ(salesLineText(line), "14/12/2026,000123,1,1,12345,\"TEA \"HOT\", 2\",2,2.5,0,0,0,0");
}

// A German user's regional settings write 12,5: the sales and GLU lines keep their columns.
TEST(SalesLines, SeparatorsWhateverTheRegionalSettings) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SalesLine line{QDate(2026, 12, 14), "000123", salesDepartment, "0", "7", "WINE", {}};
    line.pairs[0] = {-3, -1234500};
    const QString text = salesLineText(line);
    const QString customer = customerLineText(custSale_t{"42", "1", "", 150, 25000, ""}, line.date, "000123");
    runstate::comms_t ct;
    ct.regtype = 370;
    // Amounts here are in hundredths with the sign last: 000001250C is 12.5, while the 5 ending
    // 0000000005 stands in the sign place and leaves 0.
    const QString glu = process370GLU(ct, "0005"
                                          "000001250C"
                                          "0000000005"
                                          "0000000000"
                                          "0000000000"
                                          "0000000000");
    // Put back before the checks, so that later tests don't run with German separators.
    QLocale::setDefault(previous);
    EXPECT_EQ(text, "14/12/2026,000123,2,0,7,\"WINE\",-3,-123.45,0,0,0,0");
    EXPECT_EQ(customer, "14/12/2026,000123,7,42,0,1,1.5,2.5,0,0,0,0");
    EXPECT_EQ(glu, "\"0005\",12.5,0,0,0,0");
}

TEST(SalesLines, CustomerLines) {
    const QDate day(2026, 3, 14);
    custSale_t f0{"000042", "F0", "05/03/2026", 100, 123400, ""};
    EXPECT_EQ(customerLineText(f0, day, "000042"), "14/03/2026,000042,7,42,5/03/2026,F0,1,12.34,0,0,0,0");
    // A date in the last member replaces the day in the first column. Quantities are in
    // hundredths, so 150 is 1.5, but amounts are in ten-thousandths, so 50000 is 5.
    custSale_t f1{"000042", "F1", "07", 150, 50000, "05/03/2026"};
    EXPECT_EQ(customerLineText(f1, day, "10.0.0.7"), "05/03/2026,10.0.0.7,7,42,7,F1,1.5,5,0,0,0,0");
    EXPECT_EQ(customerLineText(custSale_t{}, day, "000042"), "14/03/2026,000042,7,0,0,,0,0,0,0,0,0");
}

TEST(SalesDecode, SignedBcdAndCounters) {
    EXPECT_EQ(signedBcd("000012345C"), 12345);
    EXPECT_EQ(signedBcd("000000500D"), -500);
    EXPECT_EQ(signedBcd("0000012500"), 1250); // any digit but D is a positive sign
    for (const char* bad : {"", "C", "00A0012C", "00 1C", "0000000000000000000C"})
        EXPECT_FALSE(signedBcd(bad)) << bad;
    // The second argument is the width of the quantity, which follows a ten-digit amount. The
    // amount 250 is in hundredths and is scaled by 100 to 25000.
    const auto item = counterOf("000000250C0000002C", 8);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->amount, 25000);
    EXPECT_EQ(item->quantity, 2);
    const auto shortOne = counterOf("000001999C00042C", 6);
    ASSERT_TRUE(shortOne);
    EXPECT_EQ(shortOne->amount, 199900);
    EXPECT_EQ(shortOne->quantity, 42);
    EXPECT_FALSE(counterOf("000001999C0004", 6)); // shorter than its digits
}

TEST(SalesDecode, Keys) {
    EXPECT_EQ(wholeNumberKey("0013"), "13");
    EXPECT_EQ(wholeNumberKey("00"), "0");
    EXPECT_FALSE(wholeNumberKey("0A"));
    EXPECT_FALSE(wholeNumberKey(""));
    EXPECT_EQ(hexKey("0012"), "0012");
    // Keys go unquoted into the line, where a comma would shift the columns.
    EXPECT_FALSE(hexKey("00,1"));
    EXPECT_EQ(hexKeyWithoutLeadingZeros("00000000012345"), "12345");
    EXPECT_EQ(hexKeyWithoutLeadingZeros("0000"), "0");
    EXPECT_EQ(unsignedHexNumber("012C"), 300u);
    EXPECT_EQ(unsignedHexNumber("FFFFFFFF"), 0xFFFFFFFFu); // clerk numbers are unsigned
    EXPECT_FALSE(unsignedHexNumber(""));
    EXPECT_FALSE(unsignedHexNumber("0123456789"));
}
