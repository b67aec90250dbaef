/*
 * Moves the department table out to a CSV file and back in, with the general export and import
 * routines doing the file work. One column list gives the headers, the table fields and the values
 * of a row, so both directions agree on the order. An export passes a fixed layout to the export
 * routine. An import fills a command with texts and callbacks; its import callback empties the
 * table and inserts the file's rows inside one transaction, so the file replaces the stored
 * departments instead of being merged with them.
 */
#include "datafiles/DepartmentCsv.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/NonCommsLog.h"
#include "database/Session.h"
#include "datafiles/CsvExport.h"
#include "platform/Prompter.h"

namespace datafiles {

namespace {

const QString departmentTable = QStringLiteral("tblDepartments");

// Follows the column list, so a field's position here equals that of its header in
// departmentHeaders.
QStringList departmentFields() {
    QStringList fields;
    for (const ColumnRule& c : departmentColumns())
        fields << QLatin1String(c.field);
    return fields;
}

const ExportLayout& departmentExport() {
    // Built once, on the first call, so it holds only texts that stay the same between runs; the
    // import texts contain the file's path and are made anew each time.
    static const ExportLayout layout{
        departmentTable,
        QStringLiteral("DeptNum"),
        departmentHeaders(),
        departmentFields(),
        QStringLiteral("DeptNum"),
        QStringLiteral("Department"),
        QStringLiteral("There is no Department Data to Export!"),
        QStringLiteral("Exporting Department Data to file "),
        QStringLiteral("File: Exported Department Data to "),
        QStringLiteral("Error: Department data export failed - Error "),
    };
    return layout;
}

ImportTexts departmentTexts(const QString& path) {
    const QString& shortName = base::programShortName;
    ImportTexts t;
    t.preparing = QStringLiteral("Preparing to import Department Data . . .");
    t.importing = QStringLiteral("Importing Department Data from file ");
    t.recordsWord = false;
    t.headerWord = QStringLiteral("deptnum");
    t.notHeaderText = QStringLiteral("Sorry, the file ") + path +
                      QStringLiteral(" doesn't appear to ba a valid ") + shortName +
                      QStringLiteral(" Department import file.");
    t.notHeaderTitle = QStringLiteral("Error Importing Departments");
    t.noDataText = QStringLiteral("Sorry, [") + path + QStringLiteral("] has no data!");
    t.noDataTitle = QStringLiteral("Error Importing Departments");
    t.tooManyText =
        QStringLiteral("There have been 20 lines in the Department import file ") + path +
        QStringLiteral(" that couldn't be imported.  ") + shortName +
        QStringLiteral(" will cancel this import.  Please check the file before trying the import "
                       "again.");
    t.tooManyTitle = QStringLiteral("Errors Importing Departments");
    t.questionTitle = QStringLiteral("Department Import Error");
    t.unreadableStyle = platform::vbOKCancel + platform::vbExclamation;
    t.notFoundText = QStringLiteral(" cannot find the Import File ");
    t.failedText = QStringLiteral("during Department Import.");
    t.failedLog = QStringLiteral("Error: Import of Department Data failed - ");
    return t;
}

std::optional<ImportOutcome> importDepartments(const ImportFile& file, const ImportTexts& texts) {
    auto& db = database::dbWorking;
    // The field information, the insert statement and buildDepartmentRow must all follow the order
    // of departmentInsertFields, because a row is a plain list of values without names.
    const InsertFields fields = insertFieldsOf(departmentInsertFields(), fieldTypesOf(db, departmentTable));
    // Opened before the DELETE, so that emptying the table and filling it again belong to one
    // unit.
    platform::dao::Transaction transaction(database::dbWorkspace);
    db.Execute(QStringLiteral("DELETE * FROM tblDepartments"));
    platform::dao::Statement insert = db.Prepare(insertStatement(departmentTable, departmentInsertFields()));
    const auto build = [&](const CsvRecord& r) { return buildDepartmentRow(r, fields); };
    const auto outcome = runImportPass(file, texts, storeBuiltRow(build, insert, departmentHeaders()));
    // Without an outcome the commit is skipped, and neither the DELETE nor the rows inserted so
    // far are committed.
    if (outcome) transaction.commit();
    return outcome;
}

} // namespace

const QList<ColumnRule>& departmentColumns() {
    using K = ColumnRule;
    // Each entry gives the CSV header first and the table field second: DisplayDescription in the
    // file is DEPTDispDesc in the table. A change of entry or order here alters the export, the
    // import and the insert statement together.
    static const QList<ColumnRule> columns{
        {"DeptNum", "DeptNum", K::NumberElse, 0},
        {"Description", "DEPTDescription"},
        {"DisplayDescription", "DEPTDispDesc"},
        {"Price", "Price"},
        {"KeyAttribute", "KeyAttribute", K::InRange, 10, 1, 14},
        {"PointsX", "PointsX", K::EmptyGives, 0},
        {"EntryType", "ProgramAmountEntry", K::EmptyGives, 1},
        {"Tax", "ProgramTax"},
        {"Halo", "Halo"},
    };
    return columns;
}

QStringList departmentHeaders() {
    QStringList headers;
    for (const ColumnRule& c : departmentColumns())
        headers << QLatin1String(c.header);
    return headers;
}

QStringList departmentInsertFields() {
    // Five fields that the CSV file doesn't carry follow the nine from the column list, fourteen
    // in all. A field added here needs its value at the same position in buildDepartmentRow.
    return departmentFields() << QStringLiteral("Group") << QStringLiteral("ProgramPrintOnClerkReport")
                              << QStringLiteral("PS2PrintOnReceipt") << QStringLiteral("ProgramItemVP")
                              << QStringLiteral("TareTableTareNo");
}

BuiltRow buildDepartmentRow(const CsvRecord& record, const InsertFields& fields) {
    BuiltRow row;
    buildColumns(departmentColumns(), record, fields, 0, row);
    // The fixed values for those five fields, in their order: Group, ProgramPrintOnClerkReport and
    // PS2PrintOnReceipt get 1, ProgramItemVP and TareTableTareNo get 0. A row that failed in
    // buildColumns gets none of them and is returned as it is, for the caller to test.
    if (row.ok()) row.values << qlonglong(1) << qlonglong(1) << qlonglong(1) << qlonglong(0) << qlonglong(0);
    return row;
}

bool ExportDepartmentData(const QString& export_filename) {
    FS_FUNC_ARGS("ExportDepartmentData", export_filename);
    return exportCsvFile(departmentExport(), export_filename);
}

void mnuExportDepartmentData_Click() {
    FS_SUB("mnuExportDepartmentData_Click");
    runExportCommand(departmentExport(), QStringLiteral("Departments.csv"),
                     QStringLiteral("Basic Department data has been exported to the comma delimited file "));
}

void mnuImportDepartmentData_Click() {
    FS_SUB("mnuImportDepartmentData_Click");
    const QString& shortName = base::programShortName;
    ImportCommand command;
    command.dialogTitle = QStringLiteral("Open Department Import Data File");
    command.dialogFolder = base::databaseFolder;
    command.proposedName = shortName + QStringLiteral("Departments.csv");
    command.filter = fileFilter(QStringLiteral("Text Files"), {QStringLiteral("csv"), QStringLiteral("txt")});
    // Passed as a function, since the texts name the file and so need its path.
    command.texts = departmentTexts;
    command.import = importDepartments;
    command.succeeded = [](const ImportFile& file, const ImportOutcome& outcome) {
        tellImportOutcome(file, outcome, QStringLiteral("Department Data"));
    };
    runImportCommand(command);
}

} // namespace datafiles
