#pragma once

#include "datafiles/CsvImport.h"

#include <QList>
#include <QString>
#include <QStringList>

// The department CSV file (programShortName + "Departments.csv"): its nine columns, the export of
// tblDepartments and the department import, behind the main window's menu items of the same names.
namespace datafiles {

const QList<ColumnRule>& departmentColumns();
QStringList departmentHeaders();

// The fields of a stored department row in the order buildDepartmentRow gives their values.
QStringList departmentInsertFields();
// `fields`: insertFieldsOf(departmentInsertFields(), ...).
BuiltRow buildDepartmentRow(const CsvRecord& record, const InsertFields& fields);

// Writes the file at the full path given; False for an empty table or a failure (both reported).
[[nodiscard]] bool ExportDepartmentData(const QString& export_filename);

void mnuExportDepartmentData_Click();
void mnuImportDepartmentData_Click();

} // namespace datafiles
