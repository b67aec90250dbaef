#pragma once

#include "datafiles/CsvImport.h"

#include <QList>
#include <QString>
#include <QStringList>

// The product CSV file (programShortName + "Products.csv"): its 50 columns, the export of tblPluRetail
// and the product and scale PLU imports, behind the main window's menu items of the same names.
namespace datafiles {

// The file's columns in order, with their header texts and fields.
const QList<ColumnRule>& productColumns();
QStringList productHeaders();

// The passes of an import: a plain import, or the two passes of a scale import.
enum class ProductPass { Plain, ScaleFirst, ScaleSecond };

// "2" + the last five characters of "00000" + code + "000000".
QString scaleCode(const QString& code);
// The code left-padded with zeros to 14 characters; a longer code gives its last 14.
QString code14Of(const QString& code);

// The fields of a stored product row in the order buildProductRow gives their values.
QStringList productInsertFields(ProductPass pass);
// `fields`: insertFieldsOf(productInsertFields(pass), ...).
BuiltRow buildProductRow(const CsvRecord& record, ProductPass pass, const InsertFields& fields);

// Writes the file at the full path given; False for an empty table or a failure (both reported).
[[nodiscard]] bool ExportProductData(const QString& export_filename);

// True only while the scale PLU import runs.
inline bool bScaleImport = false;

void mnuExportProducts_Click();
void mnuImportProductData_Click();
void mnuImportScalePLUData_Click();

} // namespace datafiles
