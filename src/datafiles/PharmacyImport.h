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

// The fields of a stored pharmacy product: the seven that pharmacyLineTexts fills from a line, then
// Price2, DeptNum and ProgramAmountEntry.
QStringList pharmacyInsertFields();

// A text of a line for one field, and the input field (from 1) that the conversion-error question
// names for it.
struct PharmacyText {
    QString text;
    int inputField = 1;
};
// Code, Code14, UserCode, LongDescription, Description1, PricingQty and Price1 of a line.
QList<PharmacyText> pharmacyLineTexts(const CsvRecord& record, const PharmacyOptions& options);

void mnuImportQldPharmacyData_Click();

} // namespace datafiles
