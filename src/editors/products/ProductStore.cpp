/*
 * Reads and writes products, departments and PLU-to-EAN links through the shared dbWorking
 * session. The two list functions only describe a query, which a grid model then runs and pages.
 * The other functions run their SQL at once. Codes are compared as text, so callers must pass the
 * form the column holds; code14 and pluNumOf do that conversion where a function does it itself.
 */
#include "editors/products/ProductStore.h"

#include "database/Session.h"
#include "editors/products/ProductCodes.h"
#include "base/FailSafe.h"
#include "base/TlMiscNullSafe.h"

#include <QDateTime>

namespace editors::products {

using database::dbWorking;

platform::dao::PagedSource productList() {
    platform::dao::PagedSource s;
    s.table = QStringLiteral("tblPluRetail");
    // The third member is the sort expression. As text "10" would come before "9"; padded to 14
    // digits, 9 comes first. A null Modified falls to the ELSE branch and shows blank.
    s.columns = {
        {QStringLiteral("PLU/EAN Code"), QStringLiteral("Code"), QStringLiteral("Code14")},
        {QStringLiteral("Description"), QStringLiteral("Description1"), {}},
        {QStringLiteral("Mod"), QStringLiteral("CASE WHEN Modified <> 0 THEN 'Yes' ELSE '' END"), {}}};
    s.key = QStringLiteral("rowid");
    s.defaultOrder = QStringLiteral("Code14");
    return s;
}

platform::dao::PagedSource linkedEanList(const QString& pluNum) {
    platform::dao::PagedSource s;
    s.table = QStringLiteral("tblLinkedBarcodes");
    s.where = QStringLiteral("PluNum = ?");
    // pluNum must be in the form stored in PluNum, with its leading zeros: 000042, not 42.
    s.params = {pluNum};
    s.columns = {{QStringLiteral("EanNum"), QStringLiteral("EanNum"), {}}};
    s.key = QStringLiteral("rowid");
    s.defaultOrder = QStringLiteral("EanNum");
    return s;
}

// For "042" it looks for Code "042" or Code14 "00000000000042", so a product stored as 42 is found
// too. Unlike productExists, it therefore catches the same number written with other leading
// zeros.
bool codeExists(const QString& code) {
    FS_FUNC("codeExists");
    return dbWorking
               .scalar(QStringLiteral("SELECT count(*) FROM tblPluRetail WHERE Code = ? OR Code14 = ?"),
                       {code, code14(code)})
               .toInt() > 0;
}

bool productExists(const QString& code) {
    FS_FUNC("productExists");
    return dbWorking.scalar(QStringLiteral("SELECT count(*) FROM tblPluRetail WHERE Code = ?"), {code})
               .toInt() > 0;
}

QStringList departmentItems() {
    FS_FUNC("departmentItems");
    QStringList items;
    platform::dao::Recordset rs = dbWorking.OpenRecordset(
        QStringLiteral("SELECT DeptNum, DEPTDescription FROM tblDepartments ORDER BY DeptNum"));
    // The number goes in front even when a description exists, and a null description counts as
    // empty, so such a department shows its number alone.
    for (; !rs.eof(); rs.MoveNext()) {
        const QString number = base::NullSafeNum(rs.value(0)).toString();
        const QString description = base::NullSafeStr(rs.value(1)).toString();
        items << (description.isEmpty() ? number : number + QStringLiteral(" - ") + description);
    }
    return items;
}

int deleteProduct(const QString& code) {
    FS_FUNC("deleteProduct");
    // Both deletes belong together: committing the first alone would leave links pointing to a
    // product that is gone.
    platform::dao::Transaction t(dbWorking.workspace());
    const int rows = dbWorking.Execute(QStringLiteral("DELETE FROM tblPluRetail WHERE Code = ?"), {code});
    // An EAN owns no linked EANs.
    if (!isEanCode(code))
        dbWorking.Execute(QStringLiteral("DELETE FROM tblLinkedBarcodes WHERE PluNum = ?"), {pluNumOf(code)});
    t.commit();
    return rows;
}

int markAllProducts(bool modified) {
    FS_FUNC("markAllProducts");
    platform::dao::Transaction t(dbWorking.workspace());
    // There is no WHERE, so rows already in the wanted state are written too.
    const int rows = dbWorking.Execute(QStringLiteral("UPDATE tblPluRetail SET Modified = ?"),
                                       {modified ? platform::dao::Yes : platform::dao::No});
    t.commit();
    return rows;
}

// An exact comparison of both values: a link stored as 00000012345678 is not found under 12345678.
// Pass the EAN as checkLinkedEan stores it.
bool linkExists(const QString& pluNum, const QString& eanNum) {
    FS_FUNC("linkExists");
    return dbWorking
               .scalar(
                   QStringLiteral("SELECT count(*) FROM tblLinkedBarcodes WHERE PluNum = ? AND EanNum = ?"),
                   {pluNum, eanNum})
               .toInt() > 0;
}

// Inserts without looking for an existing pair, so the caller has to ask linkExists first.
void addLink(const QString& pluNum, const QString& eanNum) {
    FS_SUB("addLink");
    dbWorking.Execute(
        QStringLiteral("INSERT INTO tblLinkedBarcodes (PluNum, EanNum, LocationNumber, DateUpdated) "
                       "VALUES (?, ?, 1, ?)"),
        {pluNum, eanNum, QDateTime::currentDateTime()});
}

bool changeLink(const QString& pluNum, const QString& oldEan, const QString& newEan) {
    FS_FUNC("changeLink");
    // min() over no rows gives a single null, which is how a vanished link is recognised. With
    // several rows of the same pair it picks one, so the update by rowid changes just that row.
    const QVariant first = dbWorking.scalar(
        QStringLiteral("SELECT min(rowid) FROM tblLinkedBarcodes WHERE PluNum = ? AND EanNum = ?"),
        {pluNum, oldEan});
    if (first.isNull()) return false;
    dbWorking.Execute(
        QStringLiteral("UPDATE tblLinkedBarcodes SET EanNum = ?, PluNum = ?, LocationNumber = 1, "
                       "DateUpdated = ? WHERE rowid = ?"),
        {newEan, pluNum, QDateTime::currentDateTime(), first});
    return true;
}

// Removes every row of the pair and returns how many there were; 0 means that the link was already
// gone.
int deleteLink(const QString& pluNum, const QString& eanNum) {
    FS_FUNC("deleteLink");
    return dbWorking.Execute(QStringLiteral("DELETE FROM tblLinkedBarcodes WHERE PluNum = ? AND EanNum = ?"),
                             {pluNum, eanNum});
}

} // namespace editors::products
