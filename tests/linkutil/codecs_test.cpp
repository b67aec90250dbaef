/*
 * Checks the conversions between register data and readable values: hex text, flag bits,
 * double-width markers, IP addresses, signed and binary digits, and description counts. Most tests
 * run a table or a run of inputs against literal results, with SCOPED_TRACE naming the input of a
 * failing row. The tests share no state and can run in any order. Several expected results pin
 * edge behaviour that callers can observe, such as lower-case digits, odd lengths and refused
 * values.
 */
#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/VbValues.h"
#include "linkutil/TlMiscCodecs.h"

#include <gtest/gtest.h>

using namespace linkutil;

namespace {
// Goes through base::ansiChar rather than QChar(code), because a byte and its Unicode character
// can differ: byte 80h is U+20AC.
QString chars(std::initializer_list<int> codes) {
    QString s;
    for (int c : codes)
        s.append(base::ansiChar(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

TEST(HexCodecs, EveryByteSurvivesBothWays) {
    QByteArray all;
    for (int i = 1; i < 256; ++i) // 00 ends a text field, so it cannot travel inside one
        all.append(char(i));
    const QString text = base::fromAnsi(all);
    const QString hex = StrToHex(text, int16_t(text.size()));
    ASSERT_EQ(hex.size(), 2 * 255);
    EXPECT_EQ(hex, QString::fromLatin1(all.toHex().toUpper()));
    EXPECT_EQ(hextoasc(hex, false), text);
    EXPECT_EQ(base::toAnsi(hextoasc(hex, false)), all);

    // Covers single bytes including 00, which the round trip above leaves out: StrToHex writes it
    // as "00", though hextoasc would end its text there.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(base::ansiCode(base::ansiChar(static_cast<unsigned char>(i))), i);
        const QString pair = QString::fromLatin1(QByteArray(1, char(i)).toHex().toUpper());
        EXPECT_EQ(StrToHex(chars({i}), 1), pair);
    }
}

TEST(HexCodecs, HextoascCases) {
    // An odd count of digits gives no text at all, so "414" loses even its good pair 41. Trimming
    // takes trailing blanks and keeps leading ones. Lower-case digits do not count as hex: "c1"
    // ends the text at once, while "C1" decodes in the round trip above.
    const QList<std::tuple<QString, bool, QString>> cases = {
        {"414200", true, "AB"},    {"41004243", true, "A"},
        {"414", true, ""},         {"", true, ""},
        {"41422020", true, "AB"},  {"41422020", false, "AB  "},
        {"20204120", true, "  A"}, {"41G142", true, "A"}, // a pair that is no hex byte ends the text
        {"4142", true, "AB"},      {"c1", true, ""},
    };
    for (const auto& [in, trim, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(hextoasc(in, trim), out);
    }
}

TEST(HexCodecs, StrToHexAndPadding) {
    // The length counts characters, not hex digits. Longer text is cut to it, and shorter text is
    // filled with the given pair, so "AB" at 4 gains two times "20". Without a pair nothing is
    // filled, and a length of zero or less gives empty text.
    EXPECT_EQ(StrToHex("AB", 4, "20"), "41422020");
    EXPECT_EQ(StrToHex("ABCDE", 3, "20"), "414243");
    EXPECT_EQ(StrToHex("", 2, "00"), "0000");
    EXPECT_EQ(StrToHex("AB", 4), "4142");
    EXPECT_EQ(StrToHex("ABC", 0, "20"), "");
    EXPECT_EQ(StrToHex("ABC", -3, "20"), "");
    EXPECT_EQ(StrToHex(QString(QChar(0x20AC)), 1), "80"); // the euro sign is byte 80h
    EXPECT_EQ(StrToHex(QString(QChar(0x4E00)), 1), "3F"); // outside the code page: "?"

    // Here the text is already hex and the length counts bytes: "AB" is one byte, so a length of 3
    // adds two "00" pairs. Text that is too long is not cut. Filling adds whole pairs, so the
    // three digits "ABC" become five.
    QString f = "AB";
    fixField1Length(f, 3);
    EXPECT_EQ(f, "AB0000");
    f = "ABCDEF";
    fixField1Length(f, 2);
    EXPECT_EQ(f, "ABCDEF");
    f = "ABC";
    fixField1Length(f, 2);
    EXPECT_EQ(f, "ABC00");
    f = "";
    fixField1Length(f, 0);
    EXPECT_EQ(f, "");

    QString s = QStringLiteral("AB") + QChar(u'\0') + QStringLiteral("CD");
    truncateAtNull(s);
    EXPECT_EQ(s, "AB");
    s = "ABC";
    truncateAtNull(s);
    EXPECT_EQ(s, "ABC");
    s = QString(QChar(u'\0')) + "A";
    truncateAtNull(s);
    EXPECT_EQ(s, "");
}

TEST(FlagCodecs, YesNoAndBitFields) {
    EXPECT_FALSE(ConvToYesNo(0));
    EXPECT_TRUE(ConvToYesNo(1));
    EXPECT_TRUE(ConvToYesNo(-1));
    // Any value that counts as yes, -1 as well as true, gives the bit value passed in, and Null
    // counts as no.
    EXPECT_EQ(ConvFromYesNo(true, 4), 4);
    EXPECT_EQ(ConvFromYesNo(-1, 4), 4);
    EXPECT_EQ(ConvFromYesNo(false, 4), 0);
    EXPECT_EQ(ConvFromYesNo(base::vbNull(), 4), 0);

    // The arguments are value, first bit and width. 181 is 10110101b; without its lowest five bits
    // it is 101b, and the low two bits of that are 01b, so 1.
    EXPECT_EQ(bitS(181, 5, 2), 1);
    EXPECT_EQ(bitS(181, 0, 8), 181);
    EXPECT_EQ(bitS(181, 3, 0), 0);
    // The value is divided with rounding toward zero: -3 / 2 is -1, whose low eight bits are 255.
    // An arithmetic right shift would give -2 and so 254.
    EXPECT_EQ(bitS(-3, 1, 8), 255);
    EXPECT_EQ(bitsBack(3, 5), 96);
    // 3 times 2^15 is 98304, past the signed 16-bit range, and 2^31 in the next line is past the
    // signed 32-bit range. Both throw instead of wrapping.
    EXPECT_THROW(bitsBack(3, 15), base::RuntimeError);
    EXPECT_THROW(bitS(1, 31, 1), base::RuntimeError);
}

TEST(DoubleWidth, MarkersPerModelFamily) {
    const QString m255 = chars({255});
    const QString m253 = chars({253});
    // This family marks double width with byte 255. From the register only that byte becomes "^",
    // but toward the register "^", 253 and 255 all end up as 255, so text stored under the other
    // family still prints wide.
    for (int16_t type : {360, 380, 870, 871, 872, 890, 891, 5800, 5801, 5899}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(ConvertDoubleWidthCharacter(m255 + "A", type, fromRegister), "^A");
        EXPECT_EQ(ConvertDoubleWidthCharacter(m253 + "A", type, fromRegister), m253 + "A");
        EXPECT_EQ(ConvertDoubleWidthCharacter("^A", type, toRegister), m255 + "A");
        EXPECT_EQ(ConvertDoubleWidthCharacter(m253 + "A" + m255, type, toRegister), m255 + "A" + m255);
        EXPECT_EQ(doubleWidthMarker(type), m255[0]);
    }
    // The other family uses 253. Membership goes by single model numbers, not ranges: 360 and 380
    // belong above, while 361, 362, 381 and 382 belong here.
    for (int16_t type : {130, 120, 107, 240, 370, 361, 362, 381, 382, 892}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(ConvertDoubleWidthCharacter("^A", type, toRegister), m253 + "A");
        EXPECT_EQ(ConvertDoubleWidthCharacter(m255 + "A", type, toRegister), m253 + "A");
        EXPECT_EQ(ConvertDoubleWidthCharacter(m255 + "A", type, fromRegister), m255 + "A");
        EXPECT_EQ(ConvertDoubleWidthCharacter(m253 + "^", type, fromRegister), "^^");
    }
    // A "^" from the register stays "^" in the database and goes back as the marker.
    const QString stored = ConvertDoubleWidthCharacter("^B", 890, fromRegister);
    EXPECT_EQ(stored, "^B");
    EXPECT_EQ(ConvertDoubleWidthCharacter(stored, 890, toRegister), m255 + "B");
}

TEST(IpAddressCodecs, ToAndFromHex) {
    const QList<std::tuple<QVariant, bool, QString>> toHex = {
        {QStringLiteral("192.168.1.20"), false, "C0A80114"},
        {QStringLiteral("10.0.0.0"), false, "00000000"},
        {QStringLiteral("0.1.2.3"), false, "00000000"},
        {QStringLiteral("1.2.3.255"), false, "00000000"},
        {QStringLiteral("1.2.3"), false, "00000000"},
        {QStringLiteral("1.2.3.256"), false, "00000000"},
        {QStringLiteral("123456"), false, "00000000"},
        {QStringLiteral("1..2.3"), false, "00000000"},
        {QStringLiteral(" 1.2.3.4"), false, "00000000"},
        {base::vbNull(), false, "00000000"},
        {QStringLiteral("255.255.255.0"), false, "00000000"},
        {QStringLiteral("255.255.255.0"), true, "FFFFFF00"},
        {QStringLiteral("0.0.0.0"), true, "00000000"},
        {QStringLiteral("10.255.0.1"), false, "0AFF0001"},
    };
    for (const auto& [in, mask, out] : toHex) {
        SCOPED_TRACE(in.toString().toStdString());
        EXPECT_EQ(unmung_ipaddr(in, mask), out);
    }
    // The way back does not refuse input. Missing digits read as zeros on the right, so the lone
    // "1" at the end of "C0A8011" counts as 10h, which is 16. A pair that is not hex shows as -1.
    const QList<std::pair<QString, QString>> fromHex = {
        {"C0A80114", "192.168.1.20"},
        {"0A000001", "10.0.0.1"},
        {"c0a80114", "192.168.1.20"},
        {"C0A801", "192.168.1.0"},
        {"C0A8011", "192.168.1.16"},
        {"G0A80114", "-1.168.1.20"},
        {"", "0.0.0.0"},
    };
    for (const auto& [in, out] : fromHex) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(mung_ipaddr(in), out);
    }
}

TEST(NumberCodecs, SignedFieldsAndBinaryDigits) {
    // The last character is the sign. Only a capital D negates, so "d" leaves the number positive.
    // Leading zeros do not count against the size, but 99999999999 is beyond 2147483647 and
    // throws, as does a sign without digits.
    EXPECT_EQ(scan_signed("0000012345D"), -12345);
    EXPECT_EQ(scan_signed("0000012345C"), 12345);
    EXPECT_EQ(scan_signed("0000012345d"), 12345);
    EXPECT_EQ(scan_signed("00000000000000000001D"), -1);
    EXPECT_THROW(scan_signed("12X45C"), base::RuntimeError);
    EXPECT_THROW(scan_signed("C"), base::RuntimeError);
    EXPECT_THROW(scan_signed("99999999999C"), base::RuntimeError);

    // Unlike scan_signed, this one answers 0 for text it cannot read instead of throwing. A
    // closing "b" makes the number negative, as D does.
    EXPECT_EQ(decodePSfield("000012345C"), 12345);
    EXPECT_EQ(decodePSfield("000012345D"), -12345);
    EXPECT_EQ(decodePSfield("000012345b"), -12345);
    EXPECT_EQ(decodePSfield("ABCDE"), 0);
    EXPECT_EQ(decodePSfield("7"), 0);
    EXPECT_EQ(decodePSfield(""), 0);

    EXPECT_EQ(numToBinary(5, 8), "00000101");
    EXPECT_EQ(numToBinary(0, 4), "0000");
    EXPECT_EQ(numToBinary(-1, 4), "");
    // Digits above the width are dropped: 300 is 100101100b, and its low eight digits are those of
    // 44.
    EXPECT_EQ(numToBinary(300, 8), "00101100");
    EXPECT_EQ(numToBinary(5, 0), "");
}

TEST(DescriptionCount, ByFieldSize) {
    // The length alone decides the count. First-version lengths are multiples of 12 or 16, such as
    // 60 = 5 x 12 and 112 = 7 x 16. Second-version lengths are 20n + 1 or 30n, such as 61 for 3
    // and 210 for 7. 48 is both 4 x 12 and 3 x 16 and gives -1.
    const QList<std::tuple<int16_t, int16_t, bool>> cases = {
        {12, 1, false}, {24, 2, false},  {36, 3, false},  {60, 5, false}, {84, 7, false},  {16, 1, false},
        {96, 6, false}, {112, 7, false}, {21, 1, true},   {61, 3, true},  {141, 7, true},  {30, 1, true},
        {90, 3, true},  {210, 7, true},  {48, -1, false}, {0, -1, false}, {13, -1, false},
    };
    for (const auto& [len, count, v2] : cases) {
        SCOPED_TRACE(len);
        bool is890v2 = false;
        EXPECT_EQ(descNum890(len, is890v2), count);
        EXPECT_EQ(is890v2, v2);
    }
    // The flag is set for a second-version length but not cleared for another, so a caller has to
    // start it at false.
    bool stays = true;
    EXPECT_EQ(descNum890(60, stays), 5);
    EXPECT_TRUE(stays);
}
