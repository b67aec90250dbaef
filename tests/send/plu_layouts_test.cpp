/*
 * Builds PLU and EAN records from a map of product columns and compares them, as hex text, with
 * records written out by hand. A shape carries the register type, code size, field sizes and
 * gaming settings, and the columns are read through a lookup function, so no database or register
 * takes part. A record is the padded code, then field 1 with its packed bits and optional tail,
 * then prices, descriptions and any later fields. A value that does not fit gives no record. The
 * rule that divides field 4 into descriptions is checked separately at the end.
 */
#include "send/TlSendPluLayouts.h"
#include "send_helpers.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using namespace sending;

namespace {

// Sizes of fields 1, 3, 4, 7, 20 and 47 as the directory gives them.
struct Sizes {
    // The braces in the cases fill these in order, so {12, 3, 6, 0, 0, 4} skips fields 7 and 20
    // and gives field 47 four bytes. A field of size 0 adds nothing to the expected records.
    int f1 = 0, f3 = 0, f4 = 0, f7 = 0, f20 = 0, f47 = 0;
};

// The size array is indexed by field number less one, so field 47 goes to index 46. label is the
// size of the code in bytes: 3 turns 123 into 000123. eanFile is not set here, so a test for EANs
// sets it on the result.
PluRecordShape shapeOf(int regtype, int label, Sizes z, bool tcp = false, int gaming = 0) {
    PluRecordShape s;
    s.regtype = int16_t(regtype);
    s.labelSize = int16_t(label);
    s.sizes.sizes[0] = int16_t(z.f1);
    s.sizes.sizes[2] = int16_t(z.f3);
    s.sizes.sizes[3] = int16_t(z.f4);
    s.sizes.sizes[6] = int16_t(z.f7);
    s.sizes.sizes[19] = int16_t(z.f20);
    s.sizes.sizes[46] = int16_t(z.f47);
    s.hasTcpConfig = tcp;
    s.gaming = gaming;
    // These two types also need field 4 divided into descriptions, which follows from the sizes of
    // fields 3 and 4. A case with sizes that have no rule is reported here, at the cause, as well
    // as by the record that comes out wrong.
    if (regtype == 890 || regtype == 891) {
        EXPECT_EQ(descriptionLayoutOf(int16_t(z.f3), int16_t(z.f4), s.descriptions), DescriptionFault::none);
    }
    return s;
}

std::optional<QByteArray> recordOf(const QVariantMap& product, const QString& code, const PluRecordShape& s) {
    // The builder asks for its columns by name, so a plain map can stand where a database row
    // would. A column that is not in the map gives an invalid QVariant, as a null would.
    return pluRecord([&](const QString& c) { return product.value(c); }, code, s);
}

const QByteArray coffeeText = "434F46464545";
// Department 07, base quantity 01, KP 12, print 01, then the program byte 81: 80 for the clerk
// report flag plus amount entry 1. Ten bytes in all, so a larger F1 in a 370 case means that a
// tail follows.
const QByteArray coffee370 = "07011201810302110400"; // field 1 content of the 370 family
// Field 1 of the 890 family: ... recipes 1 to 7, hourly groups, group 4, KP 12, print 01, pint 00, key 0E.
const QByteArray coffee890 = "0781030211"
                             "0000000000"
                             "01" +
                             z(14) + z(3) +
                             "04"
                             "12"
                             "01"
                             "00"
                             "0E";

} // namespace

TEST(PluLayouts, RecordsPerFamily) {
    struct Case {
        const char* name;
        int regtype;
        int label;
        Sizes sizes;
        bool tcp;
        // The register's option 23: 1 sends PointsX alone, 2 a flag byte and PointsX. It counts
        // only together with tcp; without it the 370 case with F1 12 ends in two zero bytes.
        int gaming;
        QVariantMap changes;
        QByteArray record;
    };
    // How the packed bytes add up: the print station byte is 01 + (5 << 1) = 0B. The program byte
    // is 81 + (2 << 3) = 91, or 80 + amount entry 2 + non-accessed record 4 + (1 << 3) = 8E. The
    // gaming flags are accrue 1 + multiplier 4 = 05. PointsX 150 goes as decimal digits, 0150, but
    // the 120's commission 26 and table 12 go as binary, 1A and 0C.
    const Case cases[] = {
        {"370 worked example",
         370,
         3,
         {10, 3, 12},
         false,
         0,
         {},
         "000123" + coffee370 + "000250" + coffeeText + z(6)},
        {"120 pads texts with blanks",
         120,
         2,
         {7, 3, 20},
         false,
         0,
         {{"Description1", "TE^"}},
         "0123"
         "07018103020000"
         "000250"
         "5445FD" +
             blanks(17)},
        {"370: Program3to4 in bits 3-4, PS21to7 in bits 1-7 of the print station byte",
         370,
         3,
         {10, 3, 6},
         false,
         0,
         {{"Program3to4", 2}, {"PS21to7", 5}},
         "000123"
         "0701120B9103021104"
         "00"
         "000250" +
             coffeeText},
        {"120: commission and mix and match table as binary bytes",
         120,
         2,
         {7, 3, 6},
         false,
         0,
         {{"CommissionNo", 26}, {"MixMatchTableNo", 12}},
         "0123"
         "070181031A000C"
         "000250" +
             coffeeText},
        {"371 with file 15 and gaming: the promotion group alone ends field 1",
         371,
         3,
         {11, 3, 6},
         true,
         2,
         {{"PromoGroup", 9}, {"PointsX", 150}},
         "000123" + coffee370 +
             "09"
             "000250" +
             coffeeText},
        {"370: the non-accessed record in bit 2, below Program3to4",
         370,
         3,
         {10, 3, 6},
         false,
         0,
         {{"ProgramNonAccessedRecord", 1}, {"ProgramAmountEntry", 2}, {"Program3to4", 1}},
         "000123"
         "07011201"
         "8E"
         "0302110400"
         "000250" +
             coffeeText},
        {"370 pads them with zero bytes",
         370,
         3,
         {10, 3, 20},
         false,
         0,
         {{"Description1", "TE^"}},
         "000123" + coffee370 +
             "000250"
             "5445FD" +
             z(17)},
        {"107: department and program byte fill field 1, the amount entry one lower",
         107,
         2,
         {2, 3, 8},
         false,
         0,
         {},
         "0123"
         "0780"
         "000250" +
             coffeeText + z(2)},
        {"5800: two descriptions in 25 bytes, two display texts in 32",
         5800,
         7,
         {33, 3, 25, 0, 32},
         false,
         0,
         {{"DisplayDesc2", "CUP"}},
         "00000000000123" + coffee890 + "000250" + coffeeText + z(6) + coffeeText + z(6) + z(1) + coffeeText +
             z(10) + "435550" + z(13)},
        {"890, F4 41: two of 20 bytes, field 1 ends with HappyHour",
         890,
         7,
         {34, 3, 41},
         false,
         0,
         {{"HappyHour", 5}},
         "00000000000123" + coffee890 +
             "05"
             "000250" +
             coffeeText + z(14) + coffeeText + z(14) + z(1)},
        {"891, F4 41 and F1 34: the promotion group in the last byte, where HappyHour is read too",
         891,
         7,
         {34, 3, 41},
         false,
         0,
         {{"HappyHour", 18}, {"PromoGroup", 12}},
         "00000000000123" + coffee890 +
             "12"
             "000250" +
             coffeeText + z(14) + coffeeText + z(14) + z(1)},
        {"891, F4 41 and F1 35: HappyHour, then the promotion group",
         891,
         7,
         {35, 3, 41},
         false,
         0,
         {{"HappyHour", 5}, {"PromoGroup", 12}},
         "00000000000123" + coffee890 +
             "05"
             "12"
             "000250" +
             coffeeText + z(14) + coffeeText + z(14) + z(1)},
        {"890, F4 48 and F3 12: four of 12 bytes",
         890,
         7,
         {33, 12, 48},
         false,
         0,
         {{"Price4", 1.05}},
         "00000000000123" + coffee890 + "000250" + z(6) + "000105" + (coffeeText + z(6)).repeated(4)},
        {"890, F4 48 and F3 9: three of 16 bytes",
         890,
         7,
         {33, 9, 48},
         false,
         0,
         {},
         "00000000000123" + coffee890 + "000250" + z(6) + (coffeeText + z(10)).repeated(3)},
        {"370, F1 12, no TCP/IP file: two zero bytes",
         370,
         3,
         {12, 3, 6},
         false,
         2,
         {},
         "000123" + coffee370 + z(2) + "000250" + coffeeText},
        {"370, F1 13, TCP/IP file, option 23 = 2: flags and PointsX",
         370,
         3,
         {13, 3, 6},
         true,
         2,
         {{"GamingAllowAccrue", -1}, {"GamingUseMultiplier", true}, {"PointsX", 150}},
         "000123" + coffee370 +
             "05"
             "0150"
             "000250" +
             coffeeText},
        {"370, option 23 = 1: PointsX only",
         370,
         3,
         {12, 3, 6},
         true,
         1,
         {{"PointsX", 150}},
         "000123" + coffee370 +
             "0150"
             "000250" +
             coffeeText},
        {"371, F1 12, no TCP/IP file: a zero byte, then PromoGroup",
         371,
         3,
         {12, 3, 6, 0, 0, 4},
         false,
         0,
         {{"PromoGroup", 9}, {"Points1", 12}, {"Points2", 9999}},
         "000123" + coffee370 + z(1) +
             "09"
             "000250" +
             coffeeText +
             "0012"
             "9999"},
        {"a price of 12.34, a pint price, slots past the seventh",
         370,
         3,
         {10, 24, 6, 6},
         false,
         0,
         {{"Price1", 12.34}, {"Price7", 0.125}, {"PintPrice2", 3}},
         "000123" + coffee370 + "001234" + z(15) + "000012" /* 12.5 hundredths to the even one */ + z(3) +
             coffeeText +
             "000000"
             "000300"},
    };
    // Prices are hundredths in three bytes of decimal digits, so F3 24 means eight slots and 12.34
    // is 001234. Field 4 is shared out by its size: 41 bytes are two texts of 20 and a zero byte,
    // while 48 are four of 12 beside four prices but three of 16 beside three.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that a change made for one does not reach the next.
        QVariantMap product = coffeeProduct();
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            product.insert(it.key(), it.value());
        EXPECT_EQ(recordOf(product, "123", shapeOf(c.regtype, c.label, c.sizes, c.tcp, c.gaming)), c.record);
    }
}

// An EAN's program byte holds its non-accessed-record setting where a PLU's holds the amount entry;
// the 240 family leaves the 370's printer and print station bytes empty; the variants pad field 1 and end
// it with the promotion group, and keep their points in the file's last field.
TEST(PluLayouts, EanRecordsCarryTheirOwnFieldOne) {
    PluRecordShape s = shapeOf(370, 7, {9, 3, 6});
    s.eanFile = true;
    QVariantMap product = coffeeProduct();
    // Ends field 1 of the 370 as the decimal byte 12, unlike the binary 0C in the 120's PLU
    // record.
    product.insert("MixMatchTableNo", 12);
    // Sets bit 0 of the program byte, which makes 81 with the clerk report's 80.
    product.insert("ProgramNonAccessedRecord", 1);
    EXPECT_EQ(recordOf(product, "4006381333931", s), "04006381333931"
                                                     "070112018103021112"
                                                     "000250" +
                                                         coffeeText);
    // The 244 and 254 keep no printers, tare or mix and match table: their bytes stay zero.
    for (int regtype : {244, 254}) {
        // shapeOf returns a whole new shape, so eanFile has to be set again. Field 1 has 7 bytes
        // here: KP and print are 00 00, and the two bytes that end the 370's field are absent.
        s = shapeOf(regtype, 7, {7, 3, 6});
        s.eanFile = true;
        EXPECT_EQ(recordOf(product, "4006381333931", s), "04006381333931"
                                                         "07010000810302"
                                                         "000250" +
                                                             coffeeText)
            << regtype;
    }
    s = shapeOf(371, 7, {11, 3, 6});
    s.eanFile = true;
    // The field count is also the number of the last field, so the points go to field 10, whose
    // size stands at index 9. Its four bytes take 25 and 10 as 0025 and 0010. The 11 bytes of
    // field 1 are the 370's 9, a 00 as filler and the group 09.
    s.eanFieldCount = 10;
    s.sizes.sizes[9] = 4;
    product.insert("PromoGroup", 9);
    product.insert("Points1", 25);
    product.insert("Points2", 10);
    EXPECT_EQ(recordOf(product, "4006381333931", s), "04006381333931"
                                                     "070112018103021112"
                                                     "00"
                                                     "09"
                                                     "000250" +
                                                         coffeeText + "00250010");
    // The last field joins 1, 3 and 4 on the 371 only; the 370 leaves it out although it is given
    // the same count. A PLU list, as for the 5899, names fields 7 and 20 as well.
    EXPECT_EQ(pluFieldList(371, true, 10), (QList<int>{1, 3, 4, 10}));
    EXPECT_EQ(pluFieldList(370, true, 10), (QList<int>{1, 3, 4}));
    EXPECT_EQ(pluFieldList(5899, false), (QList<int>{1, 3, 4, 7, 20}));
}

// An EAN of an even model whose register has TCP/IP settings ends field 1 with the gaming tail of option
// 23, as a PLU does; the 371 and 391 end it with the promotion group alone.
TEST(PluLayouts, AnEanEndsWithTheGamingTailOfItsRegister) {
    struct Case {
        const char* name;
        int regtype;
        // The base size plus the tail: 9 bytes on the 370 or 7 on the 244, then 2 for PointsX
        // alone, 3 with the flag byte in front, or 1 for the promotion group.
        int f1;
        bool tcp;
        int gaming;
        QByteArray fieldOne;
    };
    const Case cases[] = {
        {"370, option 23 = 1", 370, 11, true, 1,
         "070112018103021112"
         "0150"},
        {"390, option 23 = 2", 390, 12, true, 2,
         "070112018103021112"
         "03"
         "0150"},
        {"244, option 23 = 2", 244, 10, true, 2,
         "07010000810302"
         "03"
         "0150"},
        {"370 without TCP/IP settings", 370, 9, false, 2, "070112018103021112"},
        {"371, option 23 = 2", 371, 10, true, 2,
         "070112018103021112"
         "09"},
    };
    // One product serves all cases, so a value that a register does not send must stay out of its
    // record: PromoGroup 9 on the 370, PointsX on the 371.
    QVariantMap product = coffeeProduct();
    product.insert("MixMatchTableNo", 12);
    product.insert("ProgramNonAccessedRecord", 1);
    product.insert("PromoGroup", 9);
    product.insert("PointsX", 150);
    // A stored -1 counts as set and gives just its own bit, not all of them: accrue 1 and redeem 2
    // make 03.
    product.insert("GamingAllowAccrue", -1);
    product.insert("GamingAllowRedeem", -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluRecordShape s = shapeOf(c.regtype, 7, {c.f1, 3, 6}, c.tcp, c.gaming);
        s.eanFile = true;
        EXPECT_EQ(recordOf(product, "4006381333931", s),
                  "04006381333931" + c.fieldOne + "000250" + coffeeText);
    }
}

TEST(PluLayouts, ValuesTheirFieldsWouldCutGiveNoRecord) {
    struct Case {
        const char* name;
        int regtype;
        Sizes sizes;
        bool tcp;
        int gaming;
        QVariantMap changes;
    };
    // Each case should break one rule only, since an absent record does not tell which value was
    // refused. 12345.67 is 1234567 hundredths, seven digits for a field of six, and 10000.00 is
    // 1000000, also seven. The price shift starts at bit 5: 8 << 5 is 256, over a byte, and 4 << 5
    // is 128, the clerk report's bit, which is cleared in that case. Amount entry 5 on the 160 is
    // lowered to 4 and still needs a third bit.
    const Case cases[] = {
        {"DeptNum 123", 370, {10, 3, 6}, false, 0, {{"DeptNum", 123}}},
        {"a price of 12345.67", 370, {10, 3, 6}, false, 0, {{"Price1", 12345.67}}},
        {"a negative price", 370, {10, 3, 6}, false, 0, {{"Price1", -2.5}}},
        {"a pint price of 10000.00", 370, {10, 3, 6, 3}, false, 0, {{"PintPrice1", 10000}}},
        {"points over 9999", 371, {11, 3, 6, 0, 0, 2}, false, 0, {{"Points1", 10000}}},
        {"PointsX over 9999", 370, {12, 3, 6}, true, 1, {{"PointsX", 10000}}},
        {"KP1 of two digits", 370, {10, 3, 6}, false, 0, {{"KP1", 10}}},
        {"amount entry 5 on a 160", 160, {2, 3, 6}, false, 0, {{"ProgramAmountEntry", 5}}},
        {"amount entry 4 on a 370, which would set bit 2",
         370,
         {10, 3, 6},
         false,
         0,
         {{"ProgramAmountEntry", 4}}},
        {"a PLU's non-accessed record 2, which would set bit 3",
         890,
         {33, 3, 12},
         false,
         0,
         {{"ProgramNonAccessedRecord", 2}}},
        {"a program byte over FF", 890, {33, 3, 12}, false, 0, {{"ProgramPriceShift", 8}}},
        {"Program3to4 4, which would set the price shift's bit 5",
         370,
         {10, 3, 6},
         false,
         0,
         {{"Program3to4", 4}}},
        {"price shift 4, which would set bit 7 (print on clerk report)",
         370,
         {10, 3, 6},
         false,
         0,
         {{"ProgramPriceShift", 4}, {"ProgramPrintOnClerkReport", 0}}},
        {"Program3to4 4 on a 107", 107, {2, 3, 6}, false, 0, {{"Program3to4", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap product = coffeeProduct();
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            product.insert(it.key(), it.value());
        // The record is refused as a whole; it must not come back with the bad value cut or set to
        // zero.
        EXPECT_EQ(recordOf(product, "123", shapeOf(c.regtype, 3, c.sizes, c.tcp, c.gaming)), std::nullopt);
    }
}

// The LZ-C107 and MC-B160 keep the amount entry one lower than it is stored, and have no entry 0: it goes
// out as 1, Preset. Their other program bits sit where the retrieval reads them, bit 2 the non-accessed
// record.
TEST(PluLayouts, ProgramByteOfTheLzC107AndMcB160) {
    struct Case {
        int entry, nonAccessed;
        QByteArray programByte;
    };
    // Entries 1 to 4 go out as 0 to 3 in bits 0-1, so entries 0 and 2 share the byte 01. The last
    // case adds bit 2 to that: 1 + 4 = 05.
    const Case cases[] = {{0, 0, "01"}, {1, 0, "00"}, {2, 0, "01"}, {3, 0, "02"}, {4, 0, "03"}, {0, 1, "05"}};
    for (int regtype : {107, 160}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(regtype) + " entry " + std::to_string(c.entry));
            QVariantMap product = coffeeProduct();
            // If set, this flag would add 80 to each expected program byte.
            product.insert("ProgramPrintOnClerkReport", 0);
            product.insert("ProgramAmountEntry", c.entry);
            product.insert("ProgramNonAccessedRecord", c.nonAccessed);
            // Field 1 is just two bytes here, department 07 and the program byte, and the price
            // follows directly.
            EXPECT_EQ(recordOf(product, "123", shapeOf(regtype, 2, {2, 3, 6})), "0123"
                                                                                "07" +
                                                                                    c.programByte + "000250" +
                                                                                    coffeeText);
        }
    }
}

TEST(PluLayouts, OptionThirtyFourCutsTheFirstDescriptionOnly) {
    PluRecordShape s = shapeOf(890, 7, {33, 3, 96}); // six descriptions of 16 bytes
    // Makes the first text 15 characters and a zero byte, while the second keeps all 16 characters
    // that fit.
    s.trimDescription = true;
    QVariantMap product = coffeeProduct();
    product.insert("Description1", "ABCDEFGHIJKLMNOPQRST");
    product.insert("Description2", "abcdefghijklmnopqrst");
    const QByteArray first = QByteArray("ABCDEFGHIJKLMNO").toHex().toUpper() + z(1);
    const QByteArray second = QByteArray("abcdefghijklmnop").toHex().toUpper();
    // Descriptions 3 to 6 repeat the first one as already cut, with its zero byte, and not the
    // full text from the product.
    EXPECT_EQ(recordOf(product, "123", s),
              "00000000000123" + coffee890 + "000250" + first + second + first.repeated(4));
}

TEST(PluLayouts, DescriptionCountOfTheLongFamilies) {
    struct Case {
        int f3, f4;
        DescriptionFault fault;
        int count;
        bool second;
    };
    // For 48 bytes the number of prices, three bytes each in field 3, decides: 12 gives four
    // descriptions, 9 gives three, and 15 would be five prices, which is a fault. With a single
    // price the size of field 4 settles it: 41 gives two, 90 three and 64 four, while 50 has no
    // rule.
    const Case cases[] = {
        {12, 48, DescriptionFault::none, 4, false},
        {9, 48, DescriptionFault::none, 3, false},
        {15, 48, DescriptionFault::pricesNotThreeOrFour, 0, false},
        {3, 41, DescriptionFault::none, 2, true},
        {3, 90, DescriptionFault::none, 3, true},
        {3, 64, DescriptionFault::none, 4, false},
        {3, 50, DescriptionFault::noRule, 0, false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a count left by one case cannot make the next one pass.
        DescriptionLayout layout;
        EXPECT_EQ(descriptionLayoutOf(int16_t(c.f3), int16_t(c.f4), layout), c.fault) << c.f4;
        // After a fault the contents of the layout are not compared, so nothing is promised about
        // them.
        if (c.fault == DescriptionFault::none) {
            EXPECT_EQ(layout.count, c.count) << c.f4;
            EXPECT_EQ(layout.second, c.second) << c.f4;
        }
    }
}
