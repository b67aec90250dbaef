// Where the bytes of the key, SRV, condiment, menu, text, logo and TCP/IP files belong, and what
// their fields decode to, apart from any packet.
#include "retrieve/FieldReaders.h"
#include "retrieve/KeyRecords.h"
#include "retrieve/MenuRecords.h"
#include "retrieve/TcpConfigRecords.h"
#include "retrieve/TextRecords.h"

#include <gtest/gtest.h>

using namespace retrieve;

namespace {
// Names match without regard to case and the first match wins. An absent column gives an invalid
// QVariant, which converts to 0 or an empty string.
QVariant column(const TcpColumns& row, const QString& name) {
    for (const auto& [n, v] : row)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return QVariant();
}
} // namespace

TEST(KeyFiles, ByteOrderOfTwoByteCodes) {
    // The first byte of a pair is the low one on the MC-B120 and MC-B130 only.
    for (const auto& [regtype, first, second] :
         QList<std::tuple<int, int, int>>{{130, 1, 256}, {120, 1, 256}, {370, 256, 1}, {890, 256, 1}}) {
        // The weight is what a byte is multiplied by before the two are added: the pair 12h 34h
        // makes 1234h with weights 256 and 1, and 3412h with 1 and 256.
        EXPECT_EQ(byteWeight(regtype, true), first) << regtype;
        EXPECT_EQ(byteWeight(regtype, false), second) << regtype;
    }
}

TEST(KeyFiles, DirectKeyBytesByLayout) {
    struct Case {
        int regtype;
        int32_t address;
        int32_t key, level;
        int16_t byteInCode;
    };
    // Addresses count bytes from 0, while keys and levels count from 1. On the 370 a code takes
    // three bytes and a level 160 keys, so 479 is code index 159, byte 2: the last byte of key 160
    // on level 1. In the nine-byte layout one key's three levels stand together: 17 is byte 8 of
    // key 2, which is level 3, byte 2.
    const QList<Case> cases = {
        {370, 480, 1, 2, 0}, // code index 160: level 2 of key 1
        {370, 482, 1, 2, 2},
        {370, 479, 160, 1, 2},
        {350, 6, 4, 1, 0}, // two bytes a code
        {260, 360, 1, 2, 0},
        {244, 2997, 1, 2, 0}, // 999 keys a level
        {130, 9, 2, 1, 0},
        {130, 17, 2, 3, 2},            // nine bytes a key
        {370, 160 * 3 * 10, 1, 11, 0}, // a level without a column
    };
    for (const Case& c : cases) {
        const DirectKeyByte b = directKeyByteAt(directKeyFileOf(c.regtype), c.address);
        EXPECT_EQ(std::tuple(b.key, b.level, b.byteInCode), std::tuple(c.key, c.level, c.byteInCode))
            << c.regtype << " " << c.address;
    }
    // The model alone selects both the file number and the layout by which directKeyByteAt splits
    // an address; a model may also have the layout none.
    EXPECT_EQ(directKeyFileOf(890).file, 0xB3);
    EXPECT_EQ(directKeyFileOf(130).layout, DirectKeyLayout::nineByteKeys);
    EXPECT_EQ(directKeyFileOf(5899).layout, DirectKeyLayout::none);
}

TEST(KeyFiles, FieldRecordLevelsByPluCodeWidth) {
    const QByteArray codes = QByteArray("12345678901234").repeated(10); // 140 digits
    // The second argument is the code width in hex digits, not bytes: 140 digits at 14 each fill
    // exactly ten levels.
    const QList<QByteArray> seven = directKeyLevelCodes(codes, 14);
    ASSERT_EQ(seven.size(), 10);
    EXPECT_EQ(seven[9], "12345678901234");
    // Six-byte PLU codes cut the field into eleven levels; the eleventh has no column.
    const QList<QByteArray> six = directKeyLevelCodes(codes, 12);
    // At 12 digits the field holds eleven whole codes with 8 digits left over, and the list still
    // ends at ten.
    ASSERT_EQ(six.size(), 10);
    EXPECT_EQ(six[0], codes.left(12));
    EXPECT_EQ(six[1], codes.mid(12, 12));
    // A width of 0 yields no levels at all, rather than ten empty ones.
    EXPECT_TRUE(directKeyLevelCodes(codes, 0).isEmpty());
}

TEST(KeyFiles, AutoKeyFieldRecords) {
    // Field 1 starts with 25 step codes of four hex digits, 100 digits in all. Step s carries 100h
    // + s, so a shifted step shows up at once; step 3 carries FFFFh instead.
    QByteArray steps;
    for (int s = 1; s <= 25; ++s)
        steps += QByteArray::number(s == 3 ? 0xFFFF : 0x100 + s, 16).toUpper().rightJustified(4, '0');
    // One two-digit layout byte for each step follows the codes, numbered 1 to 25, which adds 50
    // digits.
    QByteArray layouts;
    for (int s = 1; s <= 25; ++s)
        layouts += QByteArray::number(s, 16).toUpper().rightJustified(2, '0');

    // The key field is read as decimal digits, so "0012" is key 12; funcTextNumber, tested further
    // down, reads the same text as hex and gets 18.
    const std::optional<AutoKeyRecord> withLayouts = autoKeyFieldRecord("0012", steps + layouts, 890);
    ASSERT_TRUE(withLayouts);
    EXPECT_EQ(withLayouts->keyNumber, 12);
    EXPECT_EQ(withLayouts->steps[0], 0x101);
    EXPECT_EQ(withLayouts->steps[2], 65535); // an inhibited step
    ASSERT_TRUE(withLayouts->layouts);
    EXPECT_EQ((*withLayouts->layouts)[24], 25);
    // Layout bytes only when field 1 is wider than the 25 codes; the digits it lacks read 0.
    EXPECT_EQ((*autoKeyFieldRecord("0012", steps, 890)->layouts)[0], 0);
    // Ten digits are five layout bytes: index 4 still reads its 5, and index 5 is the first one
    // filled with 0.
    const std::optional<AutoKeyRecord> cut = autoKeyFieldRecord("0012", steps + layouts.left(10), 5800);
    EXPECT_EQ((*cut->layouts)[4], 5);
    EXPECT_EQ((*cut->layouts)[5], 0);
    // An empty optional differs from a list of zeros: the 890 given the same short field still has
    // layouts, all reading 0, but the 380 has none.
    EXPECT_FALSE(autoKeyFieldRecord("0012", steps, 380)->layouts); // not written on the 380
    // Eight digits hold two steps; the third is filled with 0, not with the 65535 of an inhibited
    // step.
    EXPECT_EQ(autoKeyFieldRecord("0012", steps.left(8), 380)->steps[2], 0);
    // The A makes the key field something other than a decimal number, so the whole record is
    // refused and no optional value comes back.
    EXPECT_FALSE(autoKeyFieldRecord("00A2", steps, 380)); // no key number
    // File numbers are signed here, and a model can have a negative one, so callers cannot take a
    // value below 0 to mean that there is no file.
    EXPECT_EQ(autoKeyFileOf(370), -212);
    EXPECT_EQ(autoKeyFileOf(5899), 181);
}

TEST(MenuFiles, SlotsLinksAndCodes) {
    // Ten slots of 14 digits and one link byte make 142 digits, or 71 bytes. The link byte must
    // not be taken for an eleventh slot.
    const QByteArray seventyOne = QByteArray("00000000000012").repeated(10) + "07";
    EXPECT_EQ(condimentSlots(seventyOne, 14).size(), 10);
    EXPECT_EQ(condimentLink(seventyOne), 7);
    EXPECT_EQ(menuSlots(QByteArray(140, '0'), 14).size(), 10);
    // Too few digits for one whole slot, or a slot width of 0, gives an empty list.
    EXPECT_TRUE(condimentSlots("07", 14).isEmpty());
    EXPECT_TRUE(menuSlots(QByteArray(140, '0'), 0).isEmpty());

    // Condiment codes pass through at their received length, even at 16 digits; the menu codes
    // below are brought to 14.
    for (const auto& [slot, stored] : QList<std::pair<QByteArray, QString>>{
             {"00000000000000", "00000000000000"},
             {"00000000001234", "00000000001234"},
             {"1234567890123456", "1234567890123456"}, // wider codes keep every digit
             {"0000000012AB", "0000000012AB"},         // not a number: as received
         })
        EXPECT_EQ(condimentPluNum(slot), stored) << slot.constData();
    // For a link, the FC prefix and the last four digits stay and the places between become zeros,
    // 14 characters in all: "FC1234567890" ends in 7890 and loses 123456. Other codes are padded
    // on the left, or lose their leading digits when longer than 14.
    for (const auto& [slot, stored] : QList<std::pair<QByteArray, QString>>{
             {"FC1234567890", "FC000000007890"}, // a link keeps the menu number, whatever stands between
             {"FC0000000005", "FC000000000005"},
             {"123456789012", "00123456789012"},     // 12 digits: padded
             {"1234567890123456", "34567890123456"}, // 16 digits: the last 14
         })
        EXPECT_EQ(menuPluNum(slot), stored) << slot.constData();
    // The two offers are decided separately: the 870 has condiment tables without PLU menus, and
    // the 5899 has neither.
    EXPECT_TRUE(offersCondimentTables(870));
    EXPECT_FALSE(offersPluMenus(870));
    EXPECT_FALSE(offersCondimentTables(5899));
    EXPECT_FALSE(offersPluMenus(5899));
}

TEST(TextFiles, FilesAndJobsByModel) {
    struct Case {
        int regtype;
        int16_t file;
        bool stream, keyRange;
        int32_t progress;
    };
    // Each row pins one model's file number, its stream and key-range flags and its progress
    // maximum together. The 361 row expects file 0 with both flags off.
    const QList<Case> funcText = {{107, 0xA4, false, false, 130}, {130, 0xA2, false, false, -1},
                                  {244, 0xD6, true, false, -1},   {370, 0xA4, false, true, 306},
                                  {890, 0xA2, false, true, -1},   {5899, 0xA2, false, true, -1},
                                  {361, 0, false, false, -1}};
    for (const Case& c : funcText) {
        const FuncTextFile f = funcTextFileOf(c.regtype);
        EXPECT_EQ(std::tuple(f.file, f.stream, f.keyRange, f.progressMaximum),
                  std::tuple(c.file, c.stream, c.keyRange, c.progress))
            << c.regtype;
    }
    // firstFieldOnly is not part of the table above, so it is checked on its own.
    EXPECT_TRUE(funcTextFileOf(120).firstFieldOnly);
    // A line width of 0 does not by itself mean that there is no logo file: the 890 has file A1h
    // with width 0, while the 361, 382 and 892 have 0 for both.
    const QList<std::tuple<int, int16_t, int16_t>> logos = {{107, 0xD2, 24}, {160, 0xD2, 30}, {370, 0xD2, 21},
                                                            {350, 0xD2, 21}, {890, 0xA1, 0},  {361, 0, 0},
                                                            {382, 0, 0},     {892, 0, 0}};
    for (const auto& [regtype, file, width] : logos) {
        EXPECT_EQ(logoFileOf(regtype).file, file) << regtype;
        EXPECT_EQ(logoFileOf(regtype).lineWidth, width) << regtype;
    }
    // The key is two hex bytes, high byte first: 0012h is 18. With only "01" received, 01h stays
    // the high byte, which gives 0100h, or 256.
    EXPECT_EQ(funcTextNumber("0012"), 18);
    EXPECT_EQ(funcTextNumber("01"), 256); // a one-byte key: the missing byte reads 0
}

TEST(TcpConfigRecords, FlagWordsNibblesAndNumbers) {
    // Type 2: interface 03, track 02, system 1234h, accounts 05 and 06, flag word 1 1135h, port 1F90h,
    // conversions 0000012500 and 0000000010, time-outs 1Eh and 0Ah, word 2 4312h, two unread digits,
    // redeem time-out 14h, flag word 3.
    const QByteArray type2 = "0302123405061135"
                             "1F90"
                             "0000012500"
                             "0000000010"
                             "1E0A4312"
                             "99"
                             "14"
                             "7405";
    // The arguments are the record type and the hex text of its two fields. The type decides which
    // field is read and how it is cut into columns.
    const TcpColumns gaming = tcpRecordColumns(2, type2, {});
    // Numbers in the record use two codings. The port 1F90h is binary and gives 8080, but the
    // conversion 0000012500 is decimal digits and gives 12500. Word 4312h is split into hex digits
    // from the low end: points tab 2, accrue rounding 1, redeem rounding 3, card digits 4.
    const QList<std::pair<QString, QVariant>> expected = {
        {"GamingInterface", 3},
        {"GamingMCRTrack", 2},
        {"GamingSystemID", 0x1234},
        {"GamingAccrueAcc", 5},
        {"GamingRedeemAcc", 6},
        {"GamingMemberPricelevel", 5},
        {"GamingVoidsRedeem", true},
        {"GamingRefundsRedeem", true},
        {"GamingPointsCalc", true},
        {"GamingPreCheckPoints", false},
        {"GamingAllowPPtsOnServerTimeout", false},
        {"GamingManualCardEntryMGR", true},
        {"GamingManualCardEntryVOID", false},
        {"GamingSuppressErrorOnServerTimeout", false},
        {"GamingServerPort", 8080},
        {"GamingAccrueConv", 12500},
        {"GamingRedeemConv", 10},
        {"GamingServerTimeout", 30},
        {"GamingCountdownTimer", 10},
        {"GamingPointsTab", 2},
        {"GamingAccrueRounding", 1},
        {"GamingRedeemRounding", 3},
        {"GamingCardDigitsToDisplay", 4},
        {"GamingServerRedeemTimeout", 20},
        {"GamingManualCardEntryREG", true}, // 7405h: bits 0, 2, 10, 12, 13, 14 and 0 in bits 4-7
        {"GamingPPtsOnManualCardEntryREG", false},
        {"TLogSendingEnabled", true},
        {"GamingPosnEqualSign", 0},
        {"GamingDisallowPartVisaTend", true},
        {"GamingDisallowPartPPts", true},
        {"GamingRestrictPPtsToAccruePoints", true},
        {"GamingRestrictPPtsToOncePerTransaction", true},
    };
    // Both sides become integers so that flags and numbers compare alike, true counting as 1.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(column(gaming, name).toLongLong(), value.toLongLong()) << name.toStdString();

    // Three binary numbers of eight hex digits come first, then six of six decimal digits.
    // 0001E240h is 123456, whereas "999999" is taken digit for digit.
    const TcpColumns limits = tcpRecordColumns(13,
                                               "0001E240"
                                               "80000000"
                                               "FFFFFFFF"
                                               "000100"
                                               "999999"
                                               "00001A"
                                               "000000"
                                               "000000"
                                               "000005",
                                               {});
    EXPECT_EQ(column(limits, "GamingTransIdLow").toInt(), 123456);
    // Eight hex digits fill all 32 bits, so values from 80000000h up come out negative and
    // FFFFFFFFh reads -1.
    EXPECT_EQ(column(limits, "GamingTransIdHigh").toInt(), int32_t(0x80000000)); // its bits, signed
    EXPECT_EQ(column(limits, "GamingTransIdCurrent").toInt(), -1);
    EXPECT_EQ(column(limits, "GamingAccrueMaxLevel").toInt(), 999999);
    EXPECT_EQ(column(limits, "GamingAccrueMultiple").toInt(), 0); // not decimal digits
    EXPECT_EQ(column(limits, "GamingRedeemMultiple").toInt(), 5);

    // The 16 leading zeros are the eight bytes that stand before the gateway address; leaving them
    // out would shift every column behind them.
    const TcpColumns network = tcpRecordColumns(3,
                                                QByteArray(16, '0') + "C0A80001"
                                                                      "0A000002"
                                                                      "03"
                                                                      "1E"
                                                                      "05"
                                                                      "01"
                                                                      "0000009600"
                                                                      "04",
                                                {});
    // An address is four bytes written in decimal with dots: C0h, A8h, 00h, 01h is 192.168.0.1.
    EXPECT_EQ(column(network, "GatewayAddress").toString(), "192.168.0.1");
    EXPECT_EQ(column(network, "DNSServerAddress").toString(), "10.0.0.2");
    EXPECT_EQ(column(network, "modemtimeout").toInt(), 30);
    // These ten digits are decimal, unlike the one-byte time-out 1Eh before them, which is binary
    // and gives 30.
    EXPECT_EQ(column(network, "GamingComputaGameReConvertRate").toInt(), 9600);
    EXPECT_EQ(column(network, "GamingModemBaudRate").toInt(), 4);
    // A record shorter than its layout: what it lacks reads 0.
    EXPECT_EQ(column(tcpRecordColumns(3, "00", {}), "GamingModemBaudRate").toInt(), 0);

    // Text types take their characters from the second field as hex byte pairs: 41h 42h 43h is
    // "ABC", and the zero bytes behind it are dropped. A field of nothing but spaces becomes an
    // empty string.
    EXPECT_EQ(column(tcpRecordColumns(5, {}, "4142430000"), "ISPUserName").toString(), "ABC");
    EXPECT_EQ(column(tcpRecordColumns(7, {}, "20202020"), "SMTPServer").toString(), "");
    // Type 14 takes its address from the first field, so an empty second field does not matter.
    EXPECT_EQ(column(tcpRecordColumns(14, "C0A80001", {}), "TLogServerAddress").toString(), "192.168.0.1");
    // These types give no columns even when both fields carry data, so an empty result means
    // nothing to store rather than a short record.
    for (int type : {1, 10, 11, 12, 15, 19, 20, 21})
        EXPECT_TRUE(tcpRecordColumns(type, QByteArray(120, '1'), "41").isEmpty()) << type;
}
