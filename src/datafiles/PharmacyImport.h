#pragma once

#include "datafiles/CsvImport.h"

#include <QString>
#include <QStringList>

// The pharmacy price file ("Pharmacy.txt", no header line): it replaces the product list, puts every
// product in department 1 and ends with one miscellaneous product. Behind the main window's menu item
// "Import Qld Pharmacy Data".
namespace datafiles {

// What the options file gives the import: options 1, 7 and 11.
struct PharmacyOptions {
    QString pharmacyCode; // appended after one blank to the first description
    double concessionPrice = 0;
    QString miscCode = QStringLiteral("9999");
};
PharmacyOptions pharmacyOptions();

// The fields of a stored pharmacy product in the order buildPharmacyRow gives their values.
QStringList pharmacyInsertFields();
// `fields`: insertFieldsOf(pharmacyInsertFields(), ...).
BuiltRow buildPharmacyRow(const CsvRecord& record, const PharmacyOptions& options,
                          const InsertFields& fields);

void mnuImportQldPharmacyData_Click();

} // namespace datafiles
