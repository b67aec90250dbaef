// The slot blocks of condiment tables and PLU menus on a real working database.
#include "editors/condiments/CondimentsFixture.h"
#include "editors/condiments/SlotBlocks.h"

#include "platform/grid/RecordGridModel.h"

#include <gtest/gtest.h>

using namespace editors::condiments;

namespace {

// The codes are in their stored form, 14 characters with leading zeros, so they can be compared
// with what codes() returns without any conversion.
const QString kReg = QStringLiteral("000001");
const QString A = QStringLiteral("00000000000011");
const QString B = QStringLiteral("00000000000022");
const QString C = QStringLiteral("00000000000033");
const QString E = kEmptySlot;

// Both members are the same class over one database and differ only in the slot description they
// are given. The database is a base class and so is built before them, which makes db() usable in
// their initialisers.
struct SlotBlocksTest : ::testing::Test, CondimentsDatabase {
    SlotBlocks condiments{db(), condimentSlots()};
    SlotBlocks menus{db(), menuSlots()};

    // A block's header is stored in its slot 1 row, hence the fixed 1 in the condition. Table and
    // column names cannot be bound in SQL and are joined into the text, while register and block
    // are bound.
    QVariant header(int block, const QString& column, const QString& table = "CondimentTables",
                    const QString& seq = "CondoPluSeq", const QString& blockColumn = "CondoTable") {
        return value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                         QStringLiteral(" WHERE RegisterNumber = ? AND ") + blockColumn +
                         QStringLiteral(" = ? AND ") + seq + QStringLiteral(" = 1"),
                     {kReg, block});
    }
    // A new model is opened for each call, so the result reflects the rows as they are now and not
    // an earlier read.
    QStringList gridColumn(const platform::dao::PagedSource& source, int column) {
        platform::RecordGridModel model(db(), source);
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.text(r, column);
        return out;
    }
};

} // namespace

// Both kinds of code are 14 characters long. A product code is padded or cut from the left, while
// a menu link spends two characters on "FC" and keeps 12 digits, so a 13-digit number loses its
// first. A link is shown by its last two digits, a product code in full.
TEST(SlotCodes, PaddingAndLinks) {
    EXPECT_EQ(pluSlotCode("123"), "00000000000123");
    EXPECT_EQ(pluSlotCode("123456789012345"), "23456789012345") << "a longer code keeps its last 14";
    EXPECT_EQ(menuLinkCode("7"), "FC000000000007");
    EXPECT_EQ(menuLinkCode("1234567890123"), "FC234567890123");
    EXPECT_EQ(shownSlotCode(menuLinkCode("7")), "07");
    EXPECT_EQ(shownSlotCode("00000000000123"), "00000000000123");
    EXPECT_TRUE(buttonsDisabledFor(130));
    EXPECT_TRUE(buttonsDisabledFor(370));
    EXPECT_FALSE(buttonsDisabledFor(360));
}

// The count is a whole division of the first field's size by the label size, with the remainder
// dropped: 1000 / 7 gives 142. Condiments first take one off, so 141 still gives 140 / 7 = 20. A
// missing size or a label size of 0 gives no slots and must not reach the division.
TEST(SlotCounts, ByModelAndDirectory) {
    struct Case {
        int regtype;
        std::optional<int> label, first;
        int condiments, menus;
    } cases[] = {
        {870, std::nullopt, std::nullopt, 20, 0}, // the MC-B870 family: 20 without any entry
        {871, 7, 1000, 20, 142},
        {360, std::nullopt, 145, 0, 0}, // no file 17
        {360, 7, 145, 20, 20},          // 144 / 7 for condiments, 145 / 7 for menus
        {5800, 7, 141, 20, 20},
        {380, 0, 145, 0, 0},          // label size 0
        {360, 7, std::nullopt, 0, 0}, // no file 20 / 171
        {361, 7, 145, 0, 20},         // a model outside the condiment table
    };
    for (const Case& c : cases) {
        const SlotSizes sizes{c.label, c.first};
        EXPECT_EQ(condimentSlotCount(c.regtype, sizes), c.condiments) << c.regtype;
        EXPECT_EQ(menuSlotCount(sizes), c.menus) << c.regtype;
    }
}

TEST_F(SlotBlocksTest, CountsReadTheRegistersDirectoryAfresh) {
    addRegister(kReg, 360);
    addRegister("000002", 360);
    // The label size comes from file 17 and the first field from file 20 or 171, so a count needs
    // two entries: 144 / 7 gives 20 condiments and 70 / 7 gives 10 menu slots. Register 000002
    // lacks file 17, so its file 20 entry alone is worth nothing.
    addFds(kReg, 17, 7, {10});
    addFds(kReg, 20, 0, {145});
    addFds(kReg, 171, 0, {70});
    addFds("000002", 20, 0, {145});
    EXPECT_EQ(condimentSlotCount(360, kReg), 20);
    EXPECT_EQ(menuSlotCount(kReg), 10);
    EXPECT_EQ(condimentSlotCount(360, "000002"), 0) << "not the previous register's N";
    EXPECT_EQ(condimentSlotCount(870, "000002"), 20);
    EXPECT_EQ(menuSlotCount("000002"), 0);
}

TEST_F(SlotBlocksTest, ANewBlockHasNEmptyRowsWithItsHeaderOnSlotOne) {
    condiments.createBlock(kReg, 360, 5, 20, {9, QStringLiteral("Sauces")});
    EXPECT_EQ(condiments.codes(kReg, 5), QStringList(20, E));
    // A count of 1 shows that the other 19 rows hold Null in both header columns and not 0 or an
    // empty text.
    EXPECT_EQ(
        value("SELECT count(*) FROM CondimentTables WHERE CondoLink IS NOT NULL OR CondoDesc IS NOT NULL")
            .toInt(),
        1);
    EXPECT_EQ(header(5, "CondoLink").toInt(), 9);
    EXPECT_EQ(header(5, "CondoDesc").toString(), "Sauces");
    EXPECT_EQ(value("SELECT min(regtype) || '-' || max(regtype) FROM CondimentTables").toString(), "360-360");
    EXPECT_EQ(
        value("SELECT group_concat(CondoPluSeq) FROM (SELECT CondoPluSeq FROM CondimentTables ORDER BY 1)")
            .toString(),
        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
    EXPECT_TRUE(condiments.blockExists(kReg, 5));
    EXPECT_FALSE(condiments.blockExists("000002", 5));
    EXPECT_EQ(condiments.blockCount(kReg), 1);
    // An existing block whose slots are all empty does not count as used.
    EXPECT_FALSE(condiments.anyUsed(kReg, 5));

    // The header values follow the slot kind: condiment tables take a link and a description,
    // menus a description alone.
    menus.createBlock(kReg, 360, 7, 3, {QStringLiteral("Drinks")});
    EXPECT_EQ(header(7, "MenuDesc", "PluMenuPreset", "MenuPluSeq", "MenuNumber").toString(), "Drinks");
    EXPECT_EQ(value("SELECT count(*) FROM PluMenuPreset WHERE RegType = 360").toInt(), 3);
}

TEST_F(SlotBlocksTest, RenumberingClosesUpAndKeepsTheHeaderOnSlotOne) {
    // Slot 1 free, so moving rows would carry the description away from slot 1.
    const QStringList before{E, A, E, B, E, C};
    for (int i = 0; i < before.size(); ++i)
        addSlot("CondimentTables", kReg, 3, i + 1, before[i], i == 0 ? QVariant("Sauces") : QVariant());
    // Only the codes move. They close up in their order and the empty slots gather at the end,
    // while the header stays in the row it was written to.
    condiments.renumber(kReg, 3);
    EXPECT_EQ(condiments.codes(kReg, 3), (QStringList{A, B, C, E, E, E}));
    EXPECT_EQ(header(3, "CondoDesc").toString(), "Sauces");
    EXPECT_EQ(gridColumn(condimentTableList(kReg), 2), QStringList{"Sauces"});

    condiments.renumber(kReg, 3);
    EXPECT_EQ(condiments.codes(kReg, 3), (QStringList{A, B, C, E, E, E})) << "a second pass changes nothing";

    // Emptying a slot leaves a gap, A, E, C, and it takes the renumbering to close it. The result
    // tells whether the slot row existed, so slot 7 of a block of six gives false.
    ASSERT_TRUE(condiments.emptySlot(kReg, 3, 2));
    condiments.renumber(kReg, 3);
    EXPECT_EQ(condiments.codes(kReg, 3), (QStringList{A, C, E, E, E, E}));
    EXPECT_FALSE(condiments.emptySlot(kReg, 3, 7)) << "no such slot row";
    EXPECT_FALSE(condiments.emptySlot(kReg, 4, 1)) << "no such table";
}

// The result is the number of the slot that was filled, counted from 1, or nullopt. Slot 3 is free
// first, then slot 5. Occupied slots are never moved or overwritten by a fill, whereas replaceSlot
// below writes over slot 1 although it holds a code.
TEST_F(SlotBlocksTest, FillsGoToTheFirstEmptySlotsUntilTheBlockIsFull) {
    const QStringList before{A, B, E, C, E};
    for (int i = 0; i < before.size(); ++i)
        addSlot("PluMenuPreset", kReg, 2, i + 1, before[i]);
    EXPECT_EQ(menus.fillFirstEmpty(kReg, 2, pluSlotCode("123")), 3);
    EXPECT_EQ(menus.fillFirstEmpty(kReg, 2, menuLinkCode("7")), 5);
    EXPECT_EQ(menus.fillFirstEmpty(kReg, 2, pluSlotCode("9")), std::nullopt) << "full";
    EXPECT_EQ(menus.codes(kReg, 2), (QStringList{A, B, "00000000000123", C, "FC000000000007"}));
    EXPECT_EQ(menus.fillFirstEmpty(kReg, 8, pluSlotCode("9")), std::nullopt) << "no rows counts as full";
    EXPECT_TRUE(menus.replaceSlot(kReg, 2, 1, C));
    EXPECT_FALSE(menus.replaceSlot(kReg, 2, 6, C)) << "a slot row that is gone";
}

TEST_F(SlotBlocksTest, DeletesAndCountsBlocksPerRegister) {
    for (int t = 1; t <= 3; ++t)
        condiments.createBlock(kReg, 360, t, 4, {0, QString()});
    // The same table number under another register: deletes and counts must go by both, or this
    // block would vanish or be counted along.
    condiments.createBlock("000002", 360, 1, 4, {0, QString()});
    EXPECT_EQ(condiments.blockCount(kReg), 3);
    condiments.deleteBlock(kReg, 2);
    EXPECT_EQ(condiments.blockCount(kReg), 2);
    EXPECT_EQ(condiments.blockCount("000002"), 1);
    EXPECT_TRUE(condiments.anyRows(kReg));
    condiments.deleteBlock(kReg, 1);
    condiments.deleteBlock(kReg, 3);
    EXPECT_FALSE(condiments.anyRows(kReg));
    EXPECT_TRUE(condiments.writeHeader("000002", 1, {4, QStringLiteral("New")}));
    // The header is written into an existing slot row and creates none, so a table without rows
    // gives false.
    EXPECT_FALSE(condiments.writeHeader("000002", 9, {4, QStringLiteral("New")}));
}

TEST_F(SlotBlocksTest, TheGridsShowProductsAndMenuLinks) {
    addProduct("123", "Chips");
    addSlot("PluMenuPreset", kReg, 2, 1, menuLinkCode("7"), "Mains");
    addSlot("PluMenuPreset", kReg, 2, 2, pluSlotCode("123"));
    addSlot("PluMenuPreset", kReg, 2, 3, menuLinkCode("9")); // a menu that is gone
    addSlot("PluMenuPreset", kReg, 2, 4, E);
    addSlot("PluMenuPreset", kReg, 7, 1, E, "Sides");
    // Without this row a lookup that forgot the register would go unnoticed: the link to menu 9 in
    // the first register must not find this description.
    addSlot("PluMenuPreset", "000002", 9, 1, E, "Elsewhere"); // another register's menu 9
    const auto links = menuLinkList(kReg, 2);
    EXPECT_EQ(gridColumn(links, 1), (QStringList{"07", "00000000000123", "09", E}));
    // The column tells the rows apart: -1 for a link whose menu exists, 0 for a product, and empty
    // where nothing was found, be it a lost menu or an empty slot.
    EXPECT_EQ(gridColumn(links, 2), (QStringList{"-1", "0", "", ""}));
    // The text for a link is the description in slot 1 of the menu it points to.
    EXPECT_EQ(gridColumn(links, 3), (QStringList{"Menu - Sides", "Chips", "", ""}));
    EXPECT_EQ(gridColumn(menuList(kReg), 0), (QStringList{"2", "7"}));

    addSlot("CondimentTables", kReg, 1, 1, pluSlotCode("123"));
    addSlot("CondimentTables", kReg, 1, 2, E);
    EXPECT_EQ(gridColumn(condimentSlotList(kReg, 1), 2), (QStringList{"Chips", ""}));
    EXPECT_EQ(slotOneProductDescription(kReg, 1), "Chips");
    EXPECT_EQ(slotOneProductDescription(kReg, 5), std::nullopt);
    // An empty source still has to open as a valid grid, with no rows.
    EXPECT_EQ(gridColumn(noSlots(), 0), QStringList{});
}

TEST_F(SlotBlocksTest, ThePickerListsShortCodesOnlyForSixDigitRegisters) {
    addProduct("123456", "Six");
    addProduct("1234567", "Seven");
    // 0 digits is handled like 6: the seven-digit code is left out. With 14 both products are
    // listed, their codes shown without padding.
    for (const auto& [digits, shown] :
         {std::pair{0, QStringList{"123456"}}, std::pair{6, QStringList{"123456"}},
          std::pair{14, QStringList{"123456", "1234567"}}})
        EXPECT_EQ(gridColumn(pickerProducts(digits), 0), shown) << digits;
}
