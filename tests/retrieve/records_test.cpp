// The record decoders of the product, EAN, department and firmware files, apart from any packet.
#include "retrieve/DeptRecords.h"
#include "retrieve/EanRecords.h"
#include "retrieve/FieldReaders.h"
#include "retrieve/PluRecords.h"
#include "retrieve/RomVersion.h"

#include <gtest/gtest.h>

using namespace retrieve;

namespace {
QByteArray hexOf(const QByteArray& text) {
    return text.toHex().toUpper();
}
// Joins the texts with nothing between them, each filled with blanks to `width`, since the decoder
// finds them by position. leftJustified does not shorten, so a text longer than `width` would
// shift the ones after it.
QByteArray padded(const QList<QByteArray>& texts, int width) {
    QByteArray out;
    for (const QByteArray& t : texts)
        out += t.leftJustified(width, ' ');
    return hexOf(out);
}
} // namespace

// Positions count from 1. Anything that is not wholly decimal or reaches outside the field reads
// as 0 rather than as part of a number: "05" from position 2 for two digits gives 0, not 5.
TEST(DecimalReader, OneRuleForEveryPosition) {
    struct Case {
        QByteArray field;
        int from, count;
        int64_t value;
    };
    const QList<Case> cases = {
        {"0512", 1, 2, 5}, {"0512", 3, 2, 12}, {"0001250", 1, 7, 1250}, {"12", 2, 1, 2},
        {"1A", 1, 2, 0},   {"FF", 1, 2, 0},    {"05", 2, 2, 0}, // past the field
        {"05", 3, 2, 0},   {"", 1, 2, 0},      {"12", 0, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decimalAt(c.field, c.from, c.count), c.value) << c.field.constData() << " " << c.from;
    EXPECT_EQ(hexByteAt("A3", 1), 0xA3);
    EXPECT_EQ(hexByteAt("a3", 1), 0); // registers send upper case only
    EXPECT_EQ(hexByteAt("A", 1), 0);
    // The two readers for the end of a field work together: in "030150" the last four digits give
    // 150 and the pair in front of them 3. "0150" has no pair in front, so the result is 0.
    EXPECT_EQ(decimalFromEnd("000150", 4), 150);
    EXPECT_EQ(hexByteBeforeEnd("030150", 4), 3);
    EXPECT_EQ(hexByteBeforeEnd("0150", 4), 0);
}

// code14 is the key as 14 digits with its format digit turned to 0, or filled with zeros on the
// left if it is shorter. code is the same without leading zeros, though at least one digit stays.
// So 25012345678900 gives 05012345678900 and 5012345678900.
TEST(ProductCodes, KeysOfEveryWidth) {
    const QList<std::tuple<QByteArray, QString, QString>> cases = {
        {"F0000000001234", "00000000001234", "1234"}, // a format digit in front of 13 digits
        {"001234", "00000000001234", "1234"},
        {"00000000000000", "00000000000000", "0"},
        {"25012345678900", "05012345678900", "5012345678900"}, // EAN-13
        {"20000050123456", "00000050123456", "50123456"},      // EAN-8
        {"501234567890", "00501234567890", "501234567890"},    // 12 digits: two leading zeros
    };
    for (const auto& [key, code14, code] : cases) {
        const ProductCode c = productCodeOf(key);
        EXPECT_EQ(c.code14, code14) << key.constData();
        EXPECT_EQ(c.code, code) << key.constData();
    }
}

TEST(PluStatus, LayoutsByType) {
    auto status = [](QByteArray s, int16_t type, bool tcp = false, GamingSupport g = GamingSupport::none) {
        return decodePluStatus(s, {type, tcp, g, 0});
    };
    // The bytes in turn are 05 department, 12 base quantity, 34 the two printers, 01 print
    // station, A3 program, 05 tax, 07 commission, 25 tare, 03 group and 10 pint quantity. A3 is
    // 10100011: bit 7 gives the clerk report 1, bits 5-6 the price shift 1, bits 0-1 the amount
    // entry 3.
    const PluStatus e = status("051234"
                               "01A30507250310",
                               370);
    EXPECT_EQ(e.DeptNum, 5);
    EXPECT_EQ(e.BaseQty, 12);
    EXPECT_EQ(e.KP1, 3);
    EXPECT_EQ(e.KP2, 4);
    EXPECT_EQ(e.PS2PrintOnReceipt, 1);
    EXPECT_EQ(e.ProgramPrintOnClerkReport, 1);
    EXPECT_EQ(e.ProgramPriceShift, 1);
    EXPECT_EQ(e.Program3to4, 0);
    EXPECT_EQ(e.ProgramAmountEntry, 3);
    EXPECT_EQ(e.ProgramTax, 5);
    EXPECT_EQ(e.CommissionNo, 7);
    EXPECT_EQ(e.TareTableTareNo, 5);
    EXPECT_EQ(e.TareTableScaleEntry, 2);
    EXPECT_EQ(e.GroupNumber, 3);
    EXPECT_EQ(e.PintQty, 10);
    // 13 comes from no byte of the field: it is the value given when the layout has no key
    // attribute, or when its byte is 0.
    EXPECT_EQ(e.KeyAttribute, 13);
    EXPECT_EQ(e.RecipeTableNo, (std::array<int16_t, 7>{}));
    EXPECT_EQ(e.CondimentTableNo + e.LinkSetTableNo + e.MixMatchTableNo + e.PromotionTableNo, 0);
    // The print station and tare bytes hold further columns in their upper bits, Program3to4 bits 3-4.
    const PluStatus bits = status("0512"
                                  "34"
                                  "E5"
                                  "D1"
                                  "05"
                                  "07"
                                  "AB",
                                  370);
    // E5 is 11100101: bit 0 is the receipt flag, and the seven bits above it, 72h, go to PS21to7.
    // In the program byte D1, 11010001, bits 3-4 and bits 5-6 both give 2.
    EXPECT_EQ(bits.PS2PrintOnReceipt, 1);
    EXPECT_EQ(bits.PS21to7, 0x72);
    EXPECT_EQ(bits.Program3to4, 2);
    EXPECT_EQ(bits.ProgramPriceShift, 2);
    // AB is 10101011: the low four bits give tare table 11, bits 4-5 the scale entry 2 and bits
    // 6-7 the remaining 2.
    EXPECT_EQ(bits.TareTableTareNo, 11);
    EXPECT_EQ(bits.TareTableScaleEntry, 2);
    EXPECT_EQ(bits.TareTable6to7, 2);
    EXPECT_EQ(bits.ProgramNonAccessedRecord, 0);
    // Bit 2 of the program byte, 2E: the non-accessed record, between Program3to4 and the amount entry.
    const PluStatus deleteByZ = status("0512"
                                       "34"
                                       "00"
                                       "2E",
                                       370);
    EXPECT_EQ(deleteByZ.ProgramNonAccessedRecord, 1);
    EXPECT_EQ(deleteByZ.Program3to4, 1);
    EXPECT_EQ(deleteByZ.ProgramPriceShift, 1);
    EXPECT_EQ(deleteByZ.ProgramAmountEntry, 2);
    EXPECT_EQ(deleteByZ.ProgramPrintOnClerkReport, 0);

    EXPECT_EQ(status("0102", 107).ProgramAmountEntry, 3); // layout A adds one
    EXPECT_EQ(status("0103", 160).ProgramAmountEntry, 4);
    EXPECT_EQ(status("0100", 107).PintQty, 10);
    EXPECT_EQ(status("01000000"
                     "1A",
                     120)
                  .CommissionNo,
              26); // hexadecimal on layout B
    EXPECT_EQ(status("0100000000001A", 130).MixMatchTableNo, 26);

    // Sixty-eight digits are 34 bytes. Digits 65-66 hold the key attribute and 67-68 the happy
    // hour; on the 891 the last byte is also the promotion group.
    QByteArray g(68, '0');
    EXPECT_EQ(status(g, 5800).KeyAttribute, 13);
    g.replace(64, 2, "05");
    EXPECT_EQ(status(g, 5800).KeyAttribute, 5);
    g.replace(66, 2, "12");
    // One byte, "12", is read twice here: as decimal 12 for PromoGroup and as hexadecimal 12h, 18,
    // for HappyHour. With a further byte behind it the two part.
    const PluStatus v891 = status(g, 891);
    EXPECT_EQ(v891.PromoGroup, 12);
    EXPECT_EQ(v891.HappyHour, 18);
    EXPECT_EQ(status(g, 890).PromoGroup, 0);
    // The promotion group is the last byte of field 1, after a HappyHour byte where the field has both.
    EXPECT_EQ(status(g + "34", 891).PromoGroup, 34);
    EXPECT_EQ(status(g + "34", 891).HappyHour, 18);
    EXPECT_EQ(status(QByteArray(22, '0') + "56", 371).PromoGroup, 56);

    // Layout F keeps its tables where layout G keeps its recipe tables 4 to 7.
    QByteArray f(48, '0');
    f.replace(18, 2, "07");   // mix and match
    f.replace(22, 4, "1234"); // recipe 1
    f.replace(34, 2, "09");   // hourly group 1
    // Digits 19-20 are a mix and match table on the 360 and a promotion table on the 890, and the
    // 09 that is hourly group 9 on the first begins recipe 900 on the second.
    const PluStatus kv = status(f, 360);
    EXPECT_EQ(kv.MixMatchTableNo, 7);
    EXPECT_EQ(kv.RecipeTableNo[0], 1234);
    EXPECT_EQ(kv.HourlyGroup[0], 9);
    EXPECT_EQ(status(f, 890).PromotionTableNo, 7);
    EXPECT_EQ(status(f, 890).RecipeTableNo[3], 900); // c35-38 "0900"

    const PluStatus none = status("0712"
                                  "A3050725031099",
                                  361);
    EXPECT_EQ(none.DeptNum, 7);
    EXPECT_EQ(none.ProgramTax + none.BaseQty + none.PromoGroup + none.PintQty + none.ProgramAmountEntry, 0);
    EXPECT_EQ(none.KeyAttribute, 13);
}

// The tail is read from the end of the field: the last four digits are the points, 0150 or 150,
// and the byte 03 before them holds the flags, with accrue and redeem set and the multiplier not.
// The 891, a type without TCP/IP and one without gaming support read none of it.
TEST(PluStatus, GamingTail) {
    QByteArray s(68, '0');
    s += "030150";
    auto tail = [&](int16_t type, bool tcp, GamingSupport g) {
        return decodePluStatus(s, {type, tcp, g, 0});
    };
    const PluStatus both = tail(890, true, GamingSupport::pointsAndFlags);
    EXPECT_EQ(both.PointsX, 150);
    EXPECT_TRUE(both.GamingAllowAccrue);
    EXPECT_TRUE(both.GamingAllowRedeem);
    EXPECT_FALSE(both.GamingUseMultiplier);
    const PluStatus points = tail(890, true, GamingSupport::pointsOnly);
    EXPECT_EQ(points.PointsX, 150);
    EXPECT_FALSE(points.GamingAllowAccrue || points.GamingAllowRedeem || points.GamingUseMultiplier);
    for (const PluStatus& none :
         {tail(891, true, GamingSupport::pointsAndFlags), tail(890, false, GamingSupport::pointsAndFlags),
          tail(890, true, GamingSupport::none)})
        EXPECT_EQ(none.PointsX + none.GamingAllowAccrue + none.GamingAllowRedeem + none.GamingUseMultiplier,
                  0);
    EXPECT_EQ(decodePluStatus("0102"
                              "000099",
                              {107, true, GamingSupport::pointsOnly, 0})
                  .PointsX,
              99);
}

// Both widths decide. 12 bytes are four three-byte prices, and 48 bytes then give four texts of
// 12; 9 bytes are three prices, and the same 48 give three of 16. With 15, or five prices, 48
// bytes do not divide evenly and the result is -1. The count can differ from the number of prices,
// as 9 and 60 give 5.
TEST(PluDescriptions, CountsFromTheFieldWidths) {
    const QList<std::tuple<int16_t, int16_t, int16_t>> cases = {
        {12, 48, 4}, {9, 48, 3}, {15, 48, -1}, {9, 60, 5}, {9, 63, -1}, {9, 41, 2}, {9, 0, -1}, {9, 210, 7},
    };
    for (const auto& [prices, descriptions, count] : cases)
        EXPECT_EQ(pluDescriptionCountFor(prices, descriptions), count) << prices << " " << descriptions;
}

TEST(PluDescriptions, SlicesByModel) {
    const QByteArray milk = "4D494C4B00202020";
    PluFields f;
    f.key = "000001";
    f.descriptions = milk + padded({"BREAD", "EGGS", "JAM"}, 8);
    // Count 4 splits 32 bytes into four slices of eight. On the 370 the count is 0 and the field
    // is one text, which stops at the first 00, so BREAD and the rest are not seen.
    const PluRecord four = decodePluRecord(f, {890, false, GamingSupport::none, 4});
    EXPECT_EQ(four.descriptions[0], "MILK");
    EXPECT_EQ(four.descriptions[3], "JAM");
    EXPECT_EQ(decodePluRecord(f, {370, false, GamingSupport::none, 0}).descriptions[0],
              "MILK"); // one field, to 00

    PluFields kv;
    // The literal is broken after \xFF because the B that follows is itself a hexadecimal digit
    // and would be taken into the escape.
    kv.descriptions = hexOf(QByteArray("A\xFF"
                                       "B         ",
                                       12));
    EXPECT_EQ(decodePluRecord(kv, {360, false, GamingSupport::none, 1}).descriptions[0], "A^B");
    // Which byte becomes "^" depends on the model: FD does on the 370, while the 360 keeps it as
    // the character U+00FD and turns FF instead.
    kv.descriptions = hexOf(QByteArray("A\xFD"
                                       "B",
                                       3));
    EXPECT_EQ(decodePluRecord(kv, {370, false, GamingSupport::none, 0}).descriptions[0], "A^B");
    EXPECT_EQ(decodePluRecord(kv, {360, false, GamingSupport::none, 1}).descriptions[0], QString("A\u00FD"
                                                                                                 "B"));

    // A KV-5800 takes its count from the display field: 48 bytes hold three of 16.
    PluFields touch;
    touch.descriptions = padded({"ONE", "TWO", "THREE"}, 16);
    touch.displayDescriptions = padded({"one", "two", "three"}, 16);
    const PluRecord r = decodePluRecord(touch, {5800, false, GamingSupport::none, 0});
    EXPECT_EQ(r.descriptions[2], "THREE");
    EXPECT_EQ(r.displayDescriptions[1], "two");
    EXPECT_EQ(r.descriptions[3], "");
    touch.displayDescriptions.clear(); // no field 20: no descriptions, and no division
    const PluRecord without = decodePluRecord(touch, {5800, false, GamingSupport::none, 0});
    EXPECT_EQ(without.descriptions[0], "");

    // A count of 1 takes the whole field, the twentieth byte of a 21-byte field included.
    PluFields one;
    one.descriptions = hexOf("ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(decodePluRecord(one, {890, false, GamingSupport::none, 1}).descriptions[0],
              "ABCDEFGHIJKLMNOPQRSTU");
}

TEST(PluValues, PricesPointsAndTheSeventhSlot) {
    PluFields f;
    // Prices are six digits in hundredths, points four digits: 000150 is 1.50 and 0025 is 25.
    // Slots that the field does not reach stay 0.
    f.prices = "000150"
               "000200"
               "000000";
    f.points = "0025"
               "0010";
    f.pintPrices = "000999";
    PluRecord r = decodePluRecord(f, {371, false, GamingSupport::none, 0});
    EXPECT_EQ(r.prices, (std::array<double, 7>{1.5, 2.0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.points[0], 25);
    EXPECT_EQ(r.points[1], 10);
    EXPECT_DOUBLE_EQ(r.pintPrices[0], 9.99);
    // Ten prices: the row keeps the first seven.
    f.prices.clear();
    for (int m = 1; m <= 10; ++m)
        f.prices += QByteArray::number(m * 100).rightJustified(6, '0');
    r = decodePluRecord(f, {370, false, GamingSupport::none, 0});
    EXPECT_EQ(r.prices, (std::array<double, 7>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(DeptRecords, LayoutsByType) {
    auto dept = [](QByteArray status, int16_t type, bool tcp = false, GamingSupport g = GamingSupport::none) {
        // The two descriptions differ in case only, so DEPTDispDesc tells which one was used:
        // "fruit" from the display field, or "FRUIT" where the ordinary text stands in for it.
        return decodeDeptRecord({"12", status, "0001250", hexOf("FRUIT"), hexOf("fruit")}, {type, tcp, g});
    };
    // On the 107 and the 160 the last of the five bytes decides: 02 is a discount with group 0,
    // while 01 is group 1.
    const DeptRecord minusA = dept("0000000002", 107);
    EXPECT_TRUE(minusA.Discount);
    EXPECT_EQ(minusA.Group, 0);
    const DeptRecord plainA = dept("0000000001", 160);
    EXPECT_FALSE(plainA.Discount);
    EXPECT_EQ(plainA.Group, 1);
    EXPECT_EQ(plainA.ProgramSICS, 1);
    EXPECT_EQ(plainA.DeptNum, 12);
    EXPECT_DOUBLE_EQ(plainA.Price, 12.5);

    // Here the first byte decides: 10 marks a discount, 05 is group 5. The zeros behind leave
    // KeyAttribute at its default, 10, where a PLU has 13.
    const QList<std::pair<int16_t, QByteArray>> groupAtStart = {
        {120, "10"}, {244, "10"}, {350, "10"}, {370, "10"}};
    for (const auto& [type, code] : groupAtStart) {
        EXPECT_TRUE(dept(code + QByteArray(14, '0'), type).Discount) << type;
        const DeptRecord five = dept("05" + QByteArray(14, '0'), type);
        EXPECT_FALSE(five.Discount) << type;
        EXPECT_EQ(five.Group, 5) << type;
        EXPECT_EQ(five.KeyAttribute, 10) << type;
        EXPECT_EQ(five.DEPTDispDesc, "FRUIT") << type;
    }
    // On the 890 the leading 30 gives both the discount and ProgramSICS 3. The ninth byte is the
    // key attribute: 00 gives the default 10, while 07 in the same place on the 5800 gives 7.
    const DeptRecord g = dept("3000"
                              "05"
                              "07"
                              "03"
                              "10"
                              "12"
                              "01"
                              "00",
                              890);
    EXPECT_TRUE(g.Discount);
    EXPECT_EQ(g.ProgramSICS, 3);
    EXPECT_EQ(g.ProgramTax, 5);
    EXPECT_EQ(g.halo, 7);
    EXPECT_EQ(g.CommissionNo, 3);
    EXPECT_EQ(g.KP1, 1);
    EXPECT_EQ(g.KP2, 2);
    EXPECT_EQ(g.PS2PrintOnReceipt, 1);
    EXPECT_EQ(g.KeyAttribute, 10);
    EXPECT_EQ(g.DEPTDispDesc, "fruit");
    EXPECT_EQ(dept(QByteArray(16, '0') + "07", 5800).KeyAttribute, 7);

    // After 02 come 04 halo, 56 the printers, 01 print station, C5 program, 03 tax, 09 commission
    // and E3 tare. E3 is 11100011: tare table 3, scale entry 2, upper bits 3.
    const DeptRecord e = dept("0204"
                              "56"
                              "01"
                              "C5"
                              "03"
                              "09"
                              "E3",
                              370);
    EXPECT_EQ(e.halo, 4);
    EXPECT_EQ(e.KP1, 5);
    EXPECT_EQ(e.KP2, 6);
    EXPECT_EQ(e.ProgramItemVP, 1);
    EXPECT_EQ(e.ProgramPrintOnClerkReport, 1);
    EXPECT_EQ(e.ProgramAmountEntry, 1);
    EXPECT_EQ(e.ProgramReceiptType, 1);
    EXPECT_EQ(e.ProgramTax, 3);
    EXPECT_EQ(e.CommissionNo, 9);
    EXPECT_EQ(e.TareTableTareNo, 3);
    EXPECT_EQ(e.TareTableScaleEntry, 2);
    EXPECT_EQ(e.TareTable6to7, 3);
    EXPECT_EQ(e.PS2PrintOnReceipt, 1);
    EXPECT_EQ(e.PS21to7, 0);
    EXPECT_EQ(dept("0204"
                   "56"
                   "E5"
                   "C5"
                   "03"
                   "09"
                   "E3",
                   370)
                  .PS21to7,
              0x72);

    // The 350 keeps its printers after the halo, then its program and tax bytes.
    const DeptRecord d = dept("0204"
                              "56"
                              "C5"
                              "03",
                              350);
    EXPECT_EQ(d.KP1, 5);
    EXPECT_EQ(d.KP2, 6);
    EXPECT_EQ(d.ProgramItemVP, 1);
    EXPECT_EQ(d.ProgramTax, 3);

    // The end of the field: the smart-card variants keep a promotion group there, the others may
    // keep points and gaming flags; types in no group read nothing from the start.
    const DeptRecord odd = dept("0577"
                                "0000000000000042",
                                381);
    EXPECT_EQ(odd.PromoGroup, 42);
    EXPECT_EQ(odd.Group, 0);
    EXPECT_EQ(odd.halo, 0);
    EXPECT_EQ(odd.DEPTDispDesc, "");
    const DeptRecord even = dept("0577000000"
                                 "070150",
                                 362, true, GamingSupport::pointsAndFlags);
    // 07 sets all three flags, where 03 in the PLU test left the multiplier off. The two calls
    // below give 0 points for the same digits: one is without TCP/IP, the other for the 891.
    EXPECT_EQ(even.PointsX, 150);
    EXPECT_TRUE(even.GamingAllowAccrue && even.GamingAllowRedeem && even.GamingUseMultiplier);
    EXPECT_EQ(dept("0577000000"
                   "070150",
                   362, false, GamingSupport::pointsAndFlags)
                  .PointsX,
              0);
    EXPECT_EQ(dept("0577000000"
                   "070150",
                   891, true, GamingSupport::pointsAndFlags)
                  .PointsX,
              0);
}

TEST(EanRecords, LayoutsAndPrices) {
    const QByteArray status370 = "0512"
                                 "34"
                                 "00"
                                 "A3"
                                 "05"
                                 "07"
                                 "25"
                                 "03"
                                 "44";
    const EanRecord r = decodeEanRecord({"25012345678900", status370, "000150", hexOf("SOUP"), {}}, 370);
    EXPECT_EQ(r.code.code, "5012345678900");
    EXPECT_EQ(r.code.code14, "05012345678900");
    // The same A3 that gives a PLU the amount entry 3 is split another way for an EAN record:
    // amount entry 2 and non-accessed record 3. The ninth byte, 03, is a mix and match table here
    // and a group there.
    EXPECT_EQ(r.ProgramAmountEntry, 2);
    EXPECT_EQ(r.ProgramNonAccessedRecord, 3);
    EXPECT_EQ(r.KP1, 3);
    EXPECT_EQ(r.MixMatchTableNo, 3);
    EXPECT_EQ(r.PromoGroup, 0);
    EXPECT_EQ(r.prices, (std::array<double, 3>{1.5, 0, 0}));
    EXPECT_EQ(r.points, (std::array<int16_t, 2>{0, 0}));
    EXPECT_EQ(r.description, "SOUP");
    QByteArray printing = status370;
    printing.replace(6, 2, "E5"); // the print station byte, as for a PLU of the family
    const EanRecord p = decodeEanRecord({"25012345678900", printing, "000150", hexOf("SOUP"), {}}, 370);
    EXPECT_EQ(p.PS2PrintOnReceipt, 1);
    EXPECT_EQ(p.PS21to7, 0x72);

    const EanRecord v =
        decodeEanRecord({"25012345678900", status370, "000100000200000300000400", {}, "00250010"}, 371);
    EXPECT_EQ(v.PromoGroup, 44);
    EXPECT_EQ(v.prices, (std::array<double, 3>{1, 2, 3}));
    EXPECT_EQ(v.points, (std::array<int16_t, 2>{25, 10}));

    for (int16_t regtype : {244, 254}) {
        const EanRecord c = decodeEanRecord({"20000050123456", printing, {}, {}, {}}, regtype);
        EXPECT_EQ(c.code.code, "50123456") << regtype;
        // No printers, print station, tare or mix and match table on the MC-B240S and MC-B250S.
        EXPECT_EQ(c.KP1 + c.KP2 + c.PS2PrintOnReceipt + c.PS21to7 + c.TareTableTareNo + c.MixMatchTableNo, 0)
            << regtype;
        EXPECT_EQ(c.ProgramNonAccessedRecord, 3) << regtype;
        EXPECT_EQ(c.CommissionNo, 7) << regtype;
    }
}

TEST(FirmwareRecords, KindAndTrimmedText) {
    // The text has two blanks in front and two 00 bytes with three blanks behind, and all of them
    // are trimmed. An empty kind field reads as 0 instead of failing.
    const FirmwareRecord r = firmwareRecordOf("04", "2020" + hexOf("V1.02") + "0000202020");
    EXPECT_EQ(r.kind, 4);
    EXPECT_EQ(r.text, "V1.02");
    EXPECT_EQ(firmwareRecordOf("07", hexOf("X")).kind, 7);
    EXPECT_EQ(firmwareRecordOf("", "").kind, 0);
}

// The on-line status record: byte 2 names the code, byte 3 not 0 says it is set; hexadecimal pairs on
// the text transports, the bytes themselves on the socket.
TEST(OnLineStatusRecord, SetsTheFlagForTheAwaitedCodeWhenItsStatusIsNotZero) {
    const struct {
        int transport;
        QByteArray packet;
        bool found;
    } cases[] = {
        {runstate::commsSerial, "00000301", true},
        {runstate::commsSerial, "00000300", false},
        {runstate::commsSerial, "00000701", false},
        {runstate::commsSerial, "000003FF", true},
        {runstate::commsSerial, "0000030G", true}, // not a hexadecimal pair: -1, which is not 0
        {runstate::commsWeb, "00000301", true},
        {runstate::commsMws, QByteArray::fromHex("00000301"), true},
        {runstate::commsMws, QByteArray::fromHex("00000300"), false},
        {runstate::commsMws, QByteArray::fromHex("00000701"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packet.toHex().toStdString() + " on " + std::to_string(c.transport));
        // A fresh record in each turn keeps onlineStatusFound from carrying over. staticInt1 below
        // is the awaited code, 3, which is why the packets with code 07 leave the flag unset
        // although their status is 1.
        runstate::comms_t ct;
        ct.commsType = c.transport;
        ct.staticInt1 = 3;
        // The verdict is goOn whether or not the code was found, so the handler does not stop the
        // transfer; the outcome is told by the flag alone.
        EXPECT_EQ(OnLineStatus_handler(ct, 0, c.packet), comms::HandlerVerdict::goOn);
        EXPECT_EQ(ct.onlineStatusFound, c.found);
    }
}
