#pragma once

#include <QString>
#include <QStringList>

// The product and department exports: one table streamed in key order into a CSV file that replaces
// the old file only when it is complete, and the menu command around it.
namespace datafiles {

struct ExportLayout {
    QString table;         // "tblPluRetail"
    QString orderBy;       // "Code14"
    QStringList headers;   // the header line
    QStringList fields;    // the stored fields of the columns, in order
    QString keyField;      // names the row in a message about a value the file cannot hold
    QString rowWord;       // "Product"
    QString nothingText;   // "There is no product Data to Export!"
    QString exportingText; // "Exporting Product Data to file " (the file name follows)
    QString doneLog;       // "File: Exported Product Data to " (the path and the count follow)
    QString failedLog;     // "Error: Product data export failed - Error " (the number follows)
};

// The run-time error number an export reports for a value the file cannot hold: a character outside its
// code page, or a line break, which would end the record inside its quotes.
inline constexpr int errUnwritableText = 5;

// True when a file of that full path exists (not a folder).
[[nodiscard]] bool CheckIfFileExists(const QString& tgtFile);

// Writes the file at the full path given; False when the table is empty or a step failed (reported).
[[nodiscard]] bool exportCsvFile(const ExportLayout& layout, const QString& export_filename);

// The menu command: the path `databaseFolder` + "/" + programShortName + fileSuffix, the overwrite
// question, the busy pointer and flags, then `successText` + the path + ".".
void runExportCommand(const ExportLayout& layout, const QString& fileSuffix, const QString& successText);

} // namespace datafiles
