#pragma once

#include "platform/dao/Dao.h"
#include "platform/dao/DaoPaged.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <optional>

// The slot blocks of a register's condiment tables and PLU menus: a table or menu is a fixed block of
// N slot rows numbered 1 to N, its header fields (description, next link) on the slot-1 row, every slot
// code 14 characters. Written once over the two tables' column names; the editors, their grids and the
// picker use it.
namespace editors::condiments {

inline const QString kEmptySlot = QStringLiteral("00000000000000");
constexpr int kSlotCodeLength = 14;
constexpr int kMaxCondimentTables = 99;
constexpr int kMaxPluMenus = 50;

// A product code as a slot holds it: right-aligned, "0"-padded to 14 (a longer code keeps its last 14).
QString pluSlotCode(const QString& code);
// A link to a menu: "FC" and the menu number "0"-padded to 12 (a longer number keeps its last 12).
QString menuLinkCode(const QString& menuNumber);
bool isMenuLink(const QString& code);
// What the picker reports and the menu editor's link grid shows: a link's last two characters.
QString shownSlotCode(const QString& code);

// The models whose registers keep their tables and menus as the register sends them: the editors'
// Add, Edit and Delete buttons stay disabled for them.
bool buttonsDisabledFor(int32_t regtype);
// The MC-B870 family: 20 slots whatever the directory holds; a table's description follows slot 1.
bool isMcB870(int32_t regtype);

// N of a register, worked out afresh at each selection from its directory entries (files 17, 20, 171).
// A missing entry, a label size of 0 or a model outside the table gives 0: adding is then refused.
int condimentSlotCount(int32_t regtype, const QString& regno);
int menuSlotCount(const QString& regno);
// The same from entries already read (no value: the directory lacks the file).
struct SlotSizes {
    std::optional<int> pluLabelSize;    // file 17
    std::optional<int> blockFirstField; // file 20 or 171, size of the first field
};
int condimentSlotCount(int32_t regtype, const SlotSizes& sizes);
int menuSlotCount(const SlotSizes& sizes);

// The column names of one slot table.
struct SlotTable {
    QString table;
    QString regtypeColumn;
    QString blockColumn;
    QString seqColumn;
    QString codeColumn;
    QStringList headerColumns; // held on the slot-1 row
};
const SlotTable& condimentSlots(); // CondimentTables: CondoLink, CondoDesc
const SlotTable& menuSlots();      // PluMenuPreset: MenuDesc

// Operations on the blocks of one slot table; registers are named in their stored (RNFormat) form and
// every value is bound.
class SlotBlocks {
public:
    SlotBlocks(platform::dao::Database db, const SlotTable& table);

    [[nodiscard]] bool anyRows(const QString& reg); // the register has a block
    [[nodiscard]] bool blockExists(const QString& reg, int block);
    [[nodiscard]] int blockCount(const QString& reg);          // its slot-1 rows
    [[nodiscard]] bool anyUsed(const QString& reg, int block); // a code above the empty code

    // A new block of n empty slots, the header values on slot 1, in one transaction.
    void createBlock(const QString& reg, int32_t regtype, int block, int n, const QVariantList& header);
    // The header values of the block's slot-1 row; false when the block has no slot-1 row.
    bool writeHeader(const QString& reg, int block, const QVariantList& header);
    // One header value (by its place in headerColumns) of the block's slot-1 row.
    bool writeHeaderValue(const QString& reg, int block, int headerIndex, const QVariant& value);
    void deleteBlock(const QString& reg, int block);

    // Used slots to the front in their order, free ones after them, numbered 1 to n, in one
    // transaction. The codes move between the rows, so the header stays on the slot-1 row.
    void renumber(const QString& reg, int block);
    // Writes the empty code into one slot; false when the slot row is gone.
    bool emptySlot(const QString& reg, int block, int seq);
    // Writes a code into one slot; false when the slot row is gone.
    bool replaceSlot(const QString& reg, int block, int seq, const QString& code);
    // Writes a code into the first empty slot; its number, or none when the block is full.
    std::optional<int> fillFirstEmpty(const QString& reg, int block, const QString& code);

    [[nodiscard]] QStringList codes(const QString& reg, int block); // in slot order, for tests and tools

private:
    QString where(bool withBlock) const;

    platform::dao::Database db;
    const SlotTable& t;
};

// The grids' sources. Products are looked up by their 14-character code through its unique index.
platform::dao::PagedSource condimentTableList(const QString& reg); // "Table", "Next Table", "Description"
platform::dao::PagedSource condimentSlotList(const QString& reg,
                                             int table); // "PLU Seq", "PLU Num", "Description"
platform::dao::PagedSource menuList(const QString& reg); // "Menu #", "Description"
platform::dao::PagedSource menuLinkList(const QString& reg,
                                        int menu); // "PLU Seq", "PLU/Menu #", "Menu", "Description"
platform::dao::PagedSource noSlots();              // the slot grid of a register without blocks
// The picker's lists: products (a code length of 6 or less lists the codes that fit in six digits),
// and the menus of a register.
platform::dao::PagedSource pickerProducts(int pluCodeDigits);
platform::dao::PagedSource pickerMenus(const QString& reg);

// The description of an MC-B870 table: the product of its slot-1 code ("" when none matches); no
// value when the table has no slot-1 row.
std::optional<QString> slotOneProductDescription(const QString& reg, int table);

} // namespace editors::condiments
