#pragma once

#include "platform/dao/DaoPaged.h"

#include <QString>
#include <QStringList>

// What the product and linked-EAN editors read and write in the working database, apart from the row
// mapping of the product form. Values are bound; deletes and bulk marks run in one transaction each.
namespace editors::products {

// The product grid: "PLU/EAN Code", "Description" and "Mod" ("Yes" where modified), in Code14 order.
// A sort by the code column orders by Code14, so codes sort as numbers.
platform::dao::PagedSource productList();
// The links of one PLU: "EanNum", ascending.
platform::dao::PagedSource linkedEanList(const QString& pluNum);

// A stored product has this code as Code, or its 14-character form as Code14 ("042" beside 42).
bool codeExists(const QString& code);
bool productExists(const QString& code); // a row with exactly this Code

// The department combo's items in DeptNum order: "12 - Drinks", or "12" without a description.
QStringList departmentItems();

// Deletes the product rows with that Code and, for a PLU code, the links of its six-digit PluNum, in one
// transaction. Returns the product rows deleted (0: the product was deleted meanwhile).
int deleteProduct(const QString& code);
// Sets or clears the modified mark of every product in one statement; the rows marked.
int markAllProducts(bool modified);

bool linkExists(const QString& pluNum, const QString& eanNum);
void addLink(const QString& pluNum, const QString& eanNum);
// Changes the EAN of the link; false when that link is gone.
bool changeLink(const QString& pluNum, const QString& oldEan, const QString& newEan);
int deleteLink(const QString& pluNum, const QString& eanNum);

} // namespace editors::products
