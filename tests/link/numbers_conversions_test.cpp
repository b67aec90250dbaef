#include "base/AnsiText.h"
#include "base/ProgramNames.h"
#include "linkutil/RegisterNumbers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(RegisterNumbers, RNFormatAndNNFormat) {
    EXPECT_EQ(base::RNFormat(42), QStringLiteral("000042"));
    EXPECT_EQ(base::RNFormat(QStringLiteral("42")), QStringLiteral("000042"));
    EXPECT_EQ(base::RNFormat(QStringLiteral("000042")), QStringLiteral("000042"));
    EXPECT_EQ(base::RNFormat(QVariant()), QStringLiteral("000000"));
    EXPECT_EQ(base::RNFormat(1234567), QStringLiteral("234567"));
    EXPECT_EQ(base::RNFormat(QStringLiteral("10.1.2.3")), QStringLiteral("10.1.2.3"));

    struct Case {
        QVariant v;
        const char* fmt;
        const char* expected;
    };
    const Case cases[] = {
        {5, "00", "05"},
        {123, "00", "23"},
        {-5, "00", "05"},
        {QVariant(), "0000", "0000"},
        {7, "0", "7"},
        {QStringLiteral("12"), "0000", "0012"},
        {QStringLiteral("abc"), "0000", "abc"},
        {QStringLiteral("abcdef"), "00", "ef"},
        {2.5, "00", "03"},
        {-5, "000", "005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::NNFormat(c.v, QString::fromLatin1(c.fmt)), QString::fromLatin1(c.expected))
            << c.expected;
}

TEST(RegisterNumbers, HexTexts) {
    struct ToHex {
        QVariant v;
        int digits;
        const char* expected;
    };
    const ToHex toHex[] = {
        {255, 2, "FF"},
        {256, 2, "00"},
        {10, 4, "000A"},
        {QVariant(), 2, "00"},
        {-1, 4, "FFFF"},
        {1, 14, "000000001"},
        {QStringLiteral("26"), 2, "1A"},
        {0x12345678, 8, "12345678"},
        {-70000, 8, "FFFEEE90"},
    };
    for (const ToHex& c : toHex)
        EXPECT_EQ(base::numToHex(c.v, c.digits), QByteArray(c.expected)) << c.expected;

    struct Scan {
        const char* text;
        int expected;
    };
    const Scan bytes[] = {{"7F", 127}, {"7f", -1},   {"G0", -1}, {"A", 160},
                          {"", 0},     {"1234", 18}, {"00", 0},  {"FF", 255}};
    for (const Scan& c : bytes) {
        EXPECT_EQ(base::scan_hexbyte(QByteArrayView(c.text)), c.expected) << c.text;
        EXPECT_EQ(base::scan_hexbyte(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
    const Scan numbers[] = {{"0102", 258}, {"010", 1},      {"", 0}, {"7FFFFFFF", 0x7FFFFFFF},
                            {"01G0", 255}, {"FFFFFFFF", -1}};
    for (const Scan& c : numbers)
        EXPECT_EQ(base::ScanHexNumber(QByteArrayView(c.text)), c.expected) << c.text;

    EXPECT_EQ(base::StrToHex("AB", 4), "41422020");
    EXPECT_EQ(base::StrToHex("AB", 4, true), "41420000");
    EXPECT_EQ(base::StrToHex("ABCDEF", 4), "41424344");
    EXPECT_EQ(base::StrToHex("AB", 0), "");
    EXPECT_EQ(base::StrToHex("\xE9", 1), "E9");
}

TEST(RegisterNumbers, HighBitsAndBase64) {
    QByteArray s("\xC1"
                 "bc\x80");
    base::fixHighBits(s);
    EXPECT_EQ(s, QByteArray("Abc\0", 4));
    QByteArray plain("plain ASCII");
    base::fixHighBits(plain);
    EXPECT_EQ(plain, "plain ASCII");

    const std::pair<const char*, const char*> rfc4648[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [in, out] : rfc4648)
        EXPECT_EQ(base::encodeBase64(in), QByteArray(out)) << in;
    const QByteArray all = [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i)
            b += static_cast<char>(i);
        return b;
    }();
    EXPECT_EQ(base::encodeBase64(all), all.toBase64()); // no line breaks at any length
    EXPECT_EQ(base::encCh(0), 'A');
    EXPECT_EQ(base::encCh(26), 'a');
    EXPECT_EQ(base::encCh(52), '0');
    EXPECT_EQ(base::encCh(62), '+');
    EXPECT_EQ(base::encCh(63), '/');
    EXPECT_EQ(base::encCh(99), '/');
    EXPECT_EQ(base::toAnsi(QStringLiteral("caf\u00e9 \u20ac \u4e00")), QByteArray("caf\xE9 \x80 ?"));
    EXPECT_EQ(base::fromAnsi("caf\xE9 \x80"), QStringLiteral("caf\u00e9 \u20ac"));
}

TEST(RegisterNumbers, VerifyRegisterNumber) {
    struct Case {
        const char* text;
        bool netMask;
        bool valid;
        linkutil::regno_type_t type;
    };
    const Case cases[] = {
        {"1", false, true, linkutil::regnoNumber},
        {"000001", false, true, linkutil::regnoNumber},
        {"999999", false, true, linkutil::regnoNumber},
        {"0", false, false, linkutil::regnoInvalid},
        {"1000000", false, false, linkutil::regnoInvalid},
        {"123456789012", false, false, linkutil::regnoInvalid},
        {"", false, false, linkutil::regnoInvalid},
        {" 1", false, false, linkutil::regnoInvalid},
        {"1.5", false, false, linkutil::regnoInvalid},
        {"1.", false, false, linkutil::regnoInvalid},
        {"10.0.0.1", false, true, linkutil::regnoIpAddress},
        {"255.1.1.1", false, true, linkutil::regnoIpAddress},
        {"10.255.0.1", false, true, linkutil::regnoIpAddress},
        {"0.1.2.3", false, false, linkutil::regnoInvalid},
        {"10.0.0.0", false, false, linkutil::regnoInvalid},
        {"10.0.0.255", false, false, linkutil::regnoInvalid},
        {"10.0.0.256", false, false, linkutil::regnoInvalid},
        {"10..0.1", false, false, linkutil::regnoInvalid},
        {"1.2.3.4.5", false, false, linkutil::regnoInvalid},
        {"255.255.255.0", false, false, linkutil::regnoInvalid},
        {"255.255.255.0", true, true, linkutil::regnoIpAddress},
        {"0.0.0.0", false, false, linkutil::regnoInvalid},
        {"0.0.0.0", true, true, linkutil::regnoIpAddress},
        {"255.255.255.255", true, true, linkutil::regnoIpAddress},
        {"255.255.255.255", false, false, linkutil::regnoInvalid},
        {"10.0.0.99999", false, false, linkutil::regnoInvalid},
        {"10.0.0.000001", false, true, linkutil::regnoIpAddress}, // a part is read by its value
        {"010.000.000.0000000000000000000001", false, true, linkutil::regnoIpAddress},
        {"10.0.0.0000000000000000000256", false, false, linkutil::regnoInvalid},
        {"10.0.0.99999999999999999999", false, false, linkutil::regnoInvalid},
        {"a", false, false, linkutil::regnoInvalid},
    };
    for (const Case& c : cases) {
        linkutil::regno_type_t type = linkutil::regnoNumber;
        EXPECT_EQ(linkutil::verifyRegisterNumber(QString::fromLatin1(c.text), type, c.netMask), c.valid)
            << c.text;
        EXPECT_EQ(type, c.type) << c.text;
    }
}

TEST(RegisterNumbers, VerifyLogsOnlyInDebuggingMode) {
    testsupport::CommsLogFile log;
    linkutil::regno_type_t type;
    base::bDebugMode = false;
    (void)linkutil::verifyRegisterNumber(QString(), type);
    EXPECT_TRUE(log.lines().isEmpty());
    base::bDebugMode = true;
    (void)linkutil::verifyRegisterNumber(QString(), type);
    (void)linkutil::verifyRegisterNumber(QStringLiteral("12a"), type);
    (void)linkutil::verifyRegisterNumber(QStringLiteral(" 1"), type);
    (void)linkutil::verifyRegisterNumber(QStringLiteral("0"), type);
    (void)linkutil::verifyRegisterNumber(QStringLiteral("1\u20ac"), type); // the code page's code, 80h
    base::bDebugMode = false;
    EXPECT_EQ(log.messages(), (QStringList{QStringLiteral("Error: badregno -> Len(regno) = 0"),
                                           QStringLiteral("Error: badregno -> Not numeric = '97'"),
                                           QStringLiteral("Error: badregno -> Not numeric = '32'"),
                                           QStringLiteral("Error: badregno -> Not numeric = '128'")}));
}
