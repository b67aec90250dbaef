/*
 * Checks how product codes are turned into the 14-character keys of the register models, how those
 * forms are taken apart again, and how the terminal-file helpers act with their option off. The
 * result depends on the code's length, the model and the file number, and on options, which are
 * global; hence the guard object at the top of the tests that need known options.
 */
#include "linkutil/TlMiscNumbers.h"
#include "linkutil_helpers.h"

#include <gtest/gtest.h>

using namespace linkutil;

namespace {

struct Options {
    explicit Options(const QByteArray& file = {}) { fixture::setOptions(file); }
    // Puts the defaults back even when an assertion leaves the test early.
    ~Options() { fixture::setOptions({}); }
};

QString zeros(int n) {
    return QString(n, u'0');
}

QString formatted(int16_t regtype, const QString& code, int16_t file) {
    runstate::comms_t ct;
    ct.regtype = regtype;
    return FormatPluNumber(ct, code, file);
}

} // namespace

TEST(FormatPluNumber, KvModelsKeyByLength) {
    Options options;
    // The first digit of a 14-character key encodes the length of the code, with zeros between:
    // 123456 becomes 6, seven zeros, then the code. Five digits get zeros alone; 9, 10 and 15
    // digits stay as they are.
    const QList<std::pair<QString, QString>> cases = {
        {"12345", zeros(9) + "12345"},
        {"123456", "6" + zeros(7) + "123456"},
        {"1234567", "2" + zeros(6) + "1234567"},
        {"12345678", "2" + zeros(5) + "12345678"},
        {"123456789", "123456789"},
        {"1234567890", "1234567890"},
        {"12345678901", "5" + zeros(2) + "12345678901"},
        {"1234567890123", "1" + QString("1234567890123")},
        {"0", zeros(14)},
        {"000", zeros(14)},
        {zeros(9) + "12345", zeros(9) + "12345"},
        {"123456789012345", "123456789012345"},
    };
    // For these two models the file number makes no difference.
    for (int16_t type : {360, 380}) {
        for (const auto& [in, out] : cases) {
            SCOPED_TRACE(in.toStdString());
            EXPECT_EQ(formatted(type, in, 17), out);
            EXPECT_EQ(formatted(type, in, 49), out);
        }
    }
}

TEST(FormatPluNumber, OtherModelsFormatBarcodesOutsideThePluFile) {
    Options options;
    // With file 17 the blanks and leading zeros go and no key is built; file 49 gets the barcode
    // form.
    EXPECT_EQ(formatted(362, " 000123 ", 17), "123");
    EXPECT_EQ(formatted(370, "12345678", 17), "12345678");
    EXPECT_EQ(formatted(362, "12345678", 49), "1" + zeros(5) + "12345678");
    // The leading zero is dropped before the length is taken, so these 12 digits count as 11 and
    // get the prefix 4.
    EXPECT_EQ(formatted(370, "012345678901", 49), "4" + zeros(2) + "12345678901");
    EXPECT_EQ(formatted(370, "1234567890123", 49), "1234567890123");
    // Of 14 digits the first is dropped, leaving the 13-digit code.
    EXPECT_EQ(formatted(370, "21234567890123", 49), "1234567890123");
}

TEST(FormatPluNumber, SkipBarcodeFormattingReturnsTheCodeUntouched) {
    Options options("skipbarcodeformating = True\r\n");
    // Not even the blanks and the leading zero are removed.
    EXPECT_EQ(formatted(360, " 0123 ", 17), " 0123 ");
}

TEST(BarcodeForms, FormatedBarcodeAndFormatCharacter) {
    QString code = "1234567";
    // The argument is changed in place and also returned, so both are checked.
    EXPECT_EQ(FormatedBarcode(code), "1" + zeros(6) + "1234567");
    EXPECT_EQ(code, "1" + zeros(6) + "1234567");
    code = "12345678901";
    EXPECT_EQ(FormatedBarcode(code), "4" + zeros(2) + "12345678901");
    code = "123456789";
    EXPECT_EQ(FormatedBarcode(code), "123456789");
    code = "1234567890123";
    EXPECT_EQ(FormatedBarcode(code), "1234567890123");

    // Text of zeros alone, or no text, leaves one "0". A leading blank or letter stops the
    // stripping, so " 012" stays.
    const QList<std::pair<QString, QString>> zerosCases = {
        {"000", "0"},   {"", "0"},      {"0012", "12"},   {" 012", " 012"},
        {"A01", "A01"}, {"100", "100"}, {zeros(14), "0"}, {"F00", "F00"},
    };
    for (const auto& [in, out] : zerosCases)
        EXPECT_EQ(removeLeadingZeros(in), out) << in.toStdString();

    QString key = "21234567890123";
    // With true the result is padded back to 14 characters, so the format digit 2 ends up as 0;
    // with false it is just dropped.
    EXPECT_EQ(removeBarcodeFormatChr(key, true), "01234567890123");
    EXPECT_EQ(key, "01234567890123");
    key = "21234567890123";
    EXPECT_EQ(removeBarcodeFormatChr(key, false), "1234567890123");
    key = "12345";
    EXPECT_EQ(removeBarcodeFormatChr(key, true), zeros(9) + "12345");
    key = "12345";
    EXPECT_EQ(removeBarcodeFormatChr(key, false), "12345");
    key = "123456789012345";
    // Of 15 digits the first goes, which leaves 14 and nothing to pad.
    EXPECT_EQ(removeBarcodeFormatChr(key, true), "23456789012345");
    key = "ABC";
    EXPECT_EQ(removeBarcodeFormatChr(key, true), "ABC");
}

TEST(TermFile, OffMeansNoLookupAndNoChange) {
    Options options;
    runstate::comms_t ct;
    // The cached entry belongs to another register and file on purpose: a lookup would overwrite
    // it, and the last two checks would show that.
    ct.regno = "000001";
    ct.fds.registerNumber = "000009";
    ct.fds.fileNumber = 3;
    EXPECT_FALSE(fileHasTermField(ct, 17));
    EXPECT_EQ(z2modeParam(ct, 150, 17), "0150");
    // The number is padded to four digits but never cut.
    EXPECT_EQ(z2modeParam(ct, 12345, 17), "12345");
    EXPECT_EQ(ct.fds.registerNumber, "000009");
    EXPECT_EQ(ct.fds.fileNumber, 3);
}
