/*
 * Builds the SQL that reads and changes blocks of numbered slots, for condiment tables and PLU
 * menus alike. A SlotTable supplies the column names, so the SlotBlocks methods fit both tables,
 * with where() adding the register and block conditions. Codes must be brought to their
 * 14-character form by pluSlotCode or menuLinkCode before they are written, as the methods store
 * them unchanged. The slot counts are worked out from the register's directory entries. The free
 * functions at the end describe the grid lists, which find products and linked menus by those same
 * codes.
 */
#include "editors/condiments/SlotBlocks.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "database/Session.h"
#include "linkutil/TlMiscFds.h"

#include <algorithm>

namespace editors::condiments {

namespace {

constexpr int16_t kPluFile = 17;
constexpr int16_t kCondimentFile = 20;
constexpr int16_t kMenuFile = 171;

QString rightDigits(const QString& text, int width) {
    // rightJustified pads but does not cut, so right() does the cutting: at width 14, "123"
    // becomes "00000000000123" and a 16-character code loses its first two characters.
    return text.rightJustified(width, QLatin1Char('0')).right(width);
}

std::optional<runstate::FDSEntry> entryOf(const QString& regno, int16_t file) {
    runstate::FDSEntry f;
    if (!linkutil::getTLFDSEntry(regno, file, f)) return std::nullopt;
    return f;
}

SlotSizes sizesOf(const QString& regno, int16_t blockFile) {
    SlotSizes s;
    // A file the directory lacks leaves its size unset rather than 0, and the counts that divide
    // by these sizes then give 0.
    if (const auto plu = entryOf(regno, kPluFile)) s.pluLabelSize = plu->labelSize;
    if (const auto block = entryOf(regno, blockFile)) s.blockFirstField = block->fieldSizes[0];
    return s;
}

// A product's description for a slot code, through the unique index of the 14-character code.
QString productDescription(const QString& code) {
    // The code argument is spliced into the SQL as an expression, so pass a column name such as
    // s.CondoPluNum, not a value. The result is a scalar subquery: a slot without a product gives
    // NULL and still keeps its row in the list.
    return QStringLiteral("(SELECT p.Description1 FROM tblPluRetail AS p WHERE p.Code14 = ") + code +
           QStringLiteral(" LIMIT 1)");
}

} // namespace

QString pluSlotCode(const QString& code) {
    return rightDigits(code, kSlotCodeLength);
}

QString menuLinkCode(const QString& menuNumber) {
    // The prefix leaves 12 characters for the number: menu "7" becomes "FC000000000007".
    // menuLinkList rebuilds the same form in SQL with printf('%012d'), so the two must change
    // together.
    return QStringLiteral("FC") + rightDigits(menuNumber, kSlotCodeLength - 2);
}

bool isMenuLink(const QString& code) {
    return code.startsWith(QStringLiteral("FC"));
}

QString shownSlotCode(const QString& code) {
    // "FC000000000012" shows as "12", while a product code is returned at full length.
    return isMenuLink(code) ? code.right(2) : code;
}

bool buttonsDisabledFor(int32_t regtype) {
    return base::modelHas(regtype, base::Ability::noCondiments);
}

bool isMcB870(int32_t regtype) {
    return base::modelHas(regtype, base::Ability::twentyCondimentSlots);
}

int condimentSlotCount(int32_t regtype, const SlotSizes& sizes) {
    // Tested first, so that this family gets its 20 slots even when both sizes are missing.
    if (isMcB870(regtype)) return 20;
    if (!base::modelHas(regtype, base::Ability::condimentSlotsByDirectory)) return 0;
    if (!sizes.pluLabelSize || !sizes.blockFirstField || *sizes.pluLabelSize <= 0) return 0;
    // One is taken off the first field before the whole-number division: a field of 35 with a
    // label size of 7 gives 34 / 7 = 4 slots, where menuSlotCount gives 35 / 7 = 5. max keeps a
    // field of 0 with a label size of 1 from giving -1.
    return std::max(0, (*sizes.blockFirstField - 1) / *sizes.pluLabelSize);
}

int menuSlotCount(const SlotSizes& sizes) {
    // Must come before the division, which a label size of 0 would break.
    if (!sizes.pluLabelSize || !sizes.blockFirstField || *sizes.pluLabelSize <= 0) return 0;
    return std::max(0, *sizes.blockFirstField / *sizes.pluLabelSize);
}

int condimentSlotCount(int32_t regtype, const QString& regno) {
    FS_FUNC("condimentSlotCount");
    // Answered before sizesOf, which spares the two directory lookups.
    if (isMcB870(regtype)) return 20;
    return condimentSlotCount(regtype, sizesOf(regno, kCondimentFile));
}

int menuSlotCount(const QString& regno) {
    FS_FUNC("menuSlotCount");
    return menuSlotCount(sizesOf(regno, kMenuFile));
}

const SlotTable& condimentSlots() {
    // The order of headerColumns is the order in which callers must give the header values: link
    // first, then description.
    static const SlotTable t{
        QStringLiteral("CondimentTables"), QStringLiteral("regtype"),
        QStringLiteral("CondoTable"),      QStringLiteral("CondoPluSeq"),
        QStringLiteral("CondoPluNum"),     {QStringLiteral("CondoLink"), QStringLiteral("CondoDesc")}};
    return t;
}

const SlotTable& menuSlots() {
    // Menus have one header column, so index 0 is the only one writeHeaderValue can take for them.
    static const SlotTable t{QStringLiteral("PluMenuPreset"), QStringLiteral("RegType"),
                             QStringLiteral("MenuNumber"),    QStringLiteral("MenuPluSeq"),
                             QStringLiteral("MenuPluNum"),    {QStringLiteral("MenuDesc")}};
    return t;
}

// The table is kept by reference and must outlive this object, as the static ones from
// condimentSlots() and menuSlots() do.
SlotBlocks::SlotBlocks(platform::dao::Database db, const SlotTable& table) : db(std::move(db)), t(table) {}

QString SlotBlocks::where(bool withBlock) const {
    // The text starts with a space and holds one or two ? marks, the register first and then the
    // block. Methods that add SET values or conditions must list their parameters in the order the
    // marks appear.
    return QStringLiteral(" WHERE RegisterNumber = ?") +
           (withBlock ? QStringLiteral(" AND ") + t.blockColumn + QStringLiteral(" = ?") : QString());
}

bool SlotBlocks::anyRows(const QString& reg) {
    FS_FUNC("anyRows");
    // EXISTS returns one row of 0 or 1 in either case, so there is a value to read for an unknown
    // register too.
    return db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + t.table + where(false) +
                         QStringLiteral(")"),
                     {reg})
               .toInt() != 0;
}

bool SlotBlocks::blockExists(const QString& reg, int block) {
    FS_FUNC("blockExists");
    return db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + t.table + where(true) +
                         QStringLiteral(")"),
                     {reg, block})
               .toInt() != 0;
}

int SlotBlocks::blockCount(const QString& reg) {
    FS_FUNC("blockCount");
    // A block is counted by its slot-1 row, so one that lacks this row is not counted.
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM ") + t.table + where(false) + QStringLiteral(" AND ") +
                    t.seqColumn + QStringLiteral(" = 1"),
                {reg})
        .toInt();
}

bool SlotBlocks::anyUsed(const QString& reg, int block) {
    FS_FUNC("anyUsed");
    // Codes are compared as text. A 14-digit code with any digit above 0 sorts after the empty
    // code, and so does a menu link, as "F" sorts after "0".
    return db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + t.table + where(true) +
                         QStringLiteral(" AND ") + t.codeColumn + QStringLiteral(" > ?)"),
                     {reg, block, kEmptySlot})
               .toInt() != 0;
}

void SlotBlocks::createBlock(const QString& reg, int32_t regtype, int block, int n,
                             const QVariantList& header) {
    FS_SUB("createBlock");
    QStringList columns{QStringLiteral("RegisterNumber"), t.regtypeColumn, t.blockColumn, t.seqColumn,
                        t.codeColumn};
    columns += t.headerColumns;
    // One mark per column, from the same list as the names: 5 fixed and 2 header columns make 7
    // for condiments, 5 and 1 make 6 for menus. The row values below must follow that column
    // order.
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    platform::dao::Transaction tx(db.workspace());
    platform::dao::Statement insert = db.Prepare(QStringLiteral("INSERT INTO ") + t.table +
                                                 QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                                                 QStringLiteral(") VALUES (") + marks + QStringLiteral(")"));
    // Slots are numbered from 1; an n of 0 inserts nothing, so no block comes into being.
    for (int seq = 1; seq <= n; ++seq) {
        platform::dao::Params row{reg, regtype, block, seq, kEmptySlot};
        // Rows after the first get an empty QVariant in the header columns. header.value(h) also
        // gives one when the list is too short, instead of failing.
        for (int h = 0; h < t.headerColumns.size(); ++h)
            row << (seq == 1 ? header.value(h) : QVariant());
        insert.execute(row);
    }
    tx.commit();
}

bool SlotBlocks::writeHeader(const QString& reg, int block, const QVariantList& header) {
    FS_FUNC("writeHeader");
    QStringList sets;
    for (const QString& c : t.headerColumns)
        sets << c + QStringLiteral(" = ?");
    // The header values come first, then register and block, to match the marks in SET and WHERE.
    // header must hold exactly one value per header column, or the register and block would meet
    // the wrong marks.
    platform::dao::Params params(header.begin(), header.end());
    params << reg << block;
    return db.Execute(QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") +
                          sets.join(QStringLiteral(", ")) + where(true) + QStringLiteral(" AND ") +
                          t.seqColumn + QStringLiteral(" = 1"),
                      params) > 0;
}

bool SlotBlocks::writeHeaderValue(const QString& reg, int block, int headerIndex, const QVariant& value) {
    FS_FUNC("writeHeaderValue");
    // at() needs an index within headerColumns: for condiments 0 is CondoLink and 1 is CondoDesc.
    return db.Execute(QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") +
                          t.headerColumns.at(headerIndex) + QStringLiteral(" = ?") + where(true) +
                          QStringLiteral(" AND ") + t.seqColumn + QStringLiteral(" = 1"),
                      {value, reg, block}) > 0;
}

void SlotBlocks::deleteBlock(const QString& reg, int block) {
    FS_SUB("deleteBlock");
    db.Execute(QStringLiteral("DELETE FROM ") + t.table + where(true), {reg, block});
}

void SlotBlocks::renumber(const QString& reg, int block) {
    FS_SUB("renumber");
    platform::dao::Transaction tx(db.workspace());
    struct Slot {
        QVariant rowid;
        int seq;
        QString code;
    };
    QList<Slot> slotRows;
    // The rows are all read into memory before the first update. rowid breaks ties between equal
    // sequence numbers and later names the row to write, as the sequence numbers themselves are
    // being changed.
    for (platform::dao::Recordset rs =
             db.OpenRecordset(QStringLiteral("SELECT rowid, ") + t.seqColumn + QStringLiteral(", ") +
                                  t.codeColumn + QStringLiteral(" FROM ") + t.table + where(true) +
                                  QStringLiteral(" ORDER BY ") + t.seqColumn + QStringLiteral(", rowid"),
                              {reg, block});
         !rs.eof(); rs.MoveNext())
        slotRows.append({rs.value(0), rs.value(1).toInt(), rs.value(2).toString()});
    // Codes A, empty, B, empty become A, B, empty, empty: the used codes are gathered in order,
    // then the list is filled up to the row count so that each row has a code to take.
    QStringList ordered;
    for (const Slot& s : slotRows)
        if (s.code != kEmptySlot) ordered << s.code;
    while (ordered.size() < slotRows.size())
        ordered << kEmptySlot;
    platform::dao::Statement update =
        db.Prepare(QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") + t.seqColumn +
                   QStringLiteral(" = ?, ") + t.codeColumn + QStringLiteral(" = ? WHERE rowid = ?"));
    // Row i gets number i + 1 and the code at i; rows that already hold both are not written. In
    // the A, B example only rows 2 and 3 change. Rows numbered 2, 3, 5 end up as 1, 2, 3.
    for (int i = 0; i < slotRows.size(); ++i)
        if (slotRows[i].seq != i + 1 || slotRows[i].code != ordered[i])
            update.execute({i + 1, ordered[i], slotRows[i].rowid});
    tx.commit();
}

bool SlotBlocks::emptySlot(const QString& reg, int block, int seq) {
    // Leaves a gap where the code stood; renumber closes it.
    return replaceSlot(reg, block, seq, kEmptySlot);
}

bool SlotBlocks::replaceSlot(const QString& reg, int block, int seq, const QString& code) {
    FS_FUNC("replaceSlot");
    return db.Execute(QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") + t.codeColumn +
                          QStringLiteral(" = ?") + where(true) + QStringLiteral(" AND ") + t.seqColumn +
                          QStringLiteral(" = ?"),
                      {code, reg, block, seq}) > 0;
}

std::optional<int> SlotBlocks::fillFirstEmpty(const QString& reg, int block, const QString& code) {
    FS_FUNC("fillFirstEmpty");
    platform::dao::Transaction tx(db.workspace());
    platform::dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT rowid, ") + t.seqColumn + QStringLiteral(" FROM ") + t.table + where(true) +
            QStringLiteral(" AND ") + t.codeColumn + QStringLiteral(" = ? ORDER BY ") + t.seqColumn +
            QStringLiteral(", rowid LIMIT 1"),
        {reg, block, kEmptySlot});
    // No row means that the block is full or that it has no rows at all; the caller gets no value
    // in both cases.
    if (rs.eof()) return std::nullopt;
    // Both values are copied out before the recordset is closed. Updating by rowid changes this
    // one row even if another shares its sequence number.
    const QVariant rowid = rs.value(0);
    const int seq = rs.value(1).toInt();
    rs.Close();
    db.Execute(QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") + t.codeColumn +
                   QStringLiteral(" = ? WHERE rowid = ?"),
               {code, rowid});
    tx.commit();
    return seq;
}

QStringList SlotBlocks::codes(const QString& reg, int block) {
    QStringList out;
    for (platform::dao::Recordset rs =
             db.OpenRecordset(QStringLiteral("SELECT ") + t.codeColumn + QStringLiteral(" FROM ") + t.table +
                                  where(true) + QStringLiteral(" ORDER BY ") + t.seqColumn,
                              {reg, block});
         !rs.eof(); rs.MoveNext())
        out << rs.value(0).toString();
    return out;
}

platform::dao::PagedSource condimentTableList(const QString& reg) {
    platform::dao::PagedSource s;
    s.table = QStringLiteral("CondimentTables");
    // The header fields sit on the slot-1 row, so this condition lists each table once, with its
    // link and description.
    s.where = QStringLiteral("RegisterNumber = ? AND CondoPluSeq = 1");
    s.params = {reg};
    s.columns = {{QStringLiteral("Table"), QStringLiteral("CondoTable"), {}},
                 {QStringLiteral("Next Table"), QStringLiteral("CondoLink"), {}},
                 {QStringLiteral("Description"), QStringLiteral("CondoDesc"), {}}};
    s.key = QStringLiteral("rowid");
    s.defaultOrder = QStringLiteral("CondoTable");
    s.readWhole = true;
    return s;
}

platform::dao::PagedSource condimentSlotList(const QString& reg, int table) {
    platform::dao::PagedSource s;
    // The alias s is needed by the description column, whose subquery refers back to the slot's
    // own row.
    s.table = QStringLiteral("CondimentTables AS s");
    s.where = QStringLiteral("s.RegisterNumber = ? AND s.CondoTable = ?");
    s.params = {reg, table};
    s.columns = {{QStringLiteral("PLU Seq"), QStringLiteral("s.CondoPluSeq"), {}},
                 {QStringLiteral("PLU Num"), QStringLiteral("s.CondoPluNum"), {}},
                 {QStringLiteral("Description"), productDescription(QStringLiteral("s.CondoPluNum")), {}}};
    s.key = QStringLiteral("s.rowid");
    s.defaultOrder = QStringLiteral("s.CondoPluSeq");
    s.readWhole = true;
    return s;
}

platform::dao::PagedSource menuList(const QString& reg) {
    platform::dao::PagedSource s;
    s.table = QStringLiteral("PluMenuPreset");
    s.where = QStringLiteral("RegisterNumber = ? AND MenuPluSeq = 1");
    s.params = {reg};
    s.columns = {{QStringLiteral("Menu #"), QStringLiteral("MenuNumber"), {}},
                 {QStringLiteral("Description"), QStringLiteral("MenuDesc"), {}}};
    s.key = QStringLiteral("rowid");
    s.defaultOrder = QStringLiteral("MenuNumber");
    s.readWhole = true;
    return s;
}

platform::dao::PagedSource menuLinkList(const QString& reg, int menu) {
    // A link matches a menu of the same register (its slot-1 row); any other code a product.
    const auto linked = [](const QString& what) {
        // The what argument is the SQL expression to return for a matching menu. No match gives
        // NULL, which lets the COALESCE calls below go on to the product lookup.
        return QStringLiteral("(SELECT ") + what +
               QStringLiteral(" FROM PluMenuPreset AS m WHERE m.RegisterNumber = s.RegisterNumber "
                              "AND m.MenuPluSeq = 1 AND substr(s.MenuPluNum, 1, 2) = 'FC' "
                              "AND 'FC' || printf('%012d', m.MenuNumber) = s.MenuPluNum LIMIT 1)");
    };
    const QString isMenu = linked(QStringLiteral("-1"));
    const QString product = productDescription(QStringLiteral("s.MenuPluNum"));
    const QString isProduct =
        QStringLiteral("(SELECT 0 FROM tblPluRetail AS p WHERE p.Code14 = s.MenuPluNum LIMIT 1)");
    platform::dao::PagedSource s;
    s.table = QStringLiteral("PluMenuPreset AS s");
    s.where = QStringLiteral("s.RegisterNumber = ? AND s.MenuNumber = ?");
    s.params = {reg, menu};
    // Menu reads -1 for a link to an existing menu, 0 for a known product and NULL when neither is
    // found. The inner COALESCE on MenuDesc matters: joining text to NULL gives NULL in SQL, and a
    // linked menu without a description would then be passed over as if it had not matched.
    s.columns = {
        {QStringLiteral("PLU Seq"), QStringLiteral("s.MenuPluSeq"), {}},
        {QStringLiteral("PLU/Menu #"),
         QStringLiteral("CASE WHEN substr(s.MenuPluNum, 1, 2) = 'FC' THEN substr(s.MenuPluNum, -2) "
                        "ELSE s.MenuPluNum END"),
         {}},
        {QStringLiteral("Menu"),
         QStringLiteral("COALESCE(") + isMenu + QStringLiteral(", ") + isProduct + QStringLiteral(")"),
         {}},
        {QStringLiteral("Description"),
         QStringLiteral("COALESCE(") + linked(QStringLiteral("'Menu - ' || COALESCE(m.MenuDesc, '')")) +
             QStringLiteral(", ") + product + QStringLiteral(")"),
         {}}};
    s.key = QStringLiteral("s.rowid");
    s.defaultOrder = QStringLiteral("s.MenuPluSeq");
    s.readWhole = true;
    return s;
}

platform::dao::PagedSource noSlots() {
    platform::dao::PagedSource s = condimentSlotList(QString(), 0);
    // Keeps the columns of the condiment slot grid, but the condition 0 is false for every row. It
    // has no ? marks, so the two parameters have to be cleared with it.
    s.where = QStringLiteral("0");
    s.params = {};
    return s;
}

platform::dao::PagedSource pickerProducts(int pluCodeDigits) {
    platform::dao::PagedSource s;
    s.table = QStringLiteral("tblPluRetail");
    // Eight leading zeros leave six of 14 places for the code. With a longer code length no
    // condition is set and the whole table is listed.
    if (pluCodeDigits <= 6) s.where = QStringLiteral("PluString LIKE '00000000%'");
    s.columns = {{QStringLiteral("PLU/EAN Code"), QStringLiteral("Code"), QStringLiteral("Code14")},
                 {QStringLiteral("Description"), QStringLiteral("Description1"), {}},
                 {QStringLiteral("Dept #"), QStringLiteral("DeptNum"), {}}};
    s.key = QStringLiteral("rowid");
    s.defaultOrder = QStringLiteral("Code14");
    return s;
}

platform::dao::PagedSource pickerMenus(const QString& reg) {
    return menuList(reg);
}

std::optional<QString> slotOneProductDescription(const QString& reg, int table) {
    FS_FUNC("slotOneProductDescription");
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT ") + productDescription(QStringLiteral("s.CondoPluNum")) +
            QStringLiteral(" FROM CondimentTables AS s WHERE s.RegisterNumber = ? AND s.CondoTable = ? "
                           "AND s.CondoPluSeq = 1 LIMIT 1"),
        {reg, table});
    // A missing slot-1 row and a slot without a product are different answers: no value for the
    // first, an empty string for the second, where the subquery gives NULL.
    if (rs.eof()) return std::nullopt;
    return rs.value(0).isNull() ? QString() : rs.value(0).toString();
}

} // namespace editors::condiments
