/*
 * Writes one table to a CSV file. exportCsvFile wraps an Export object, which counts the rows,
 * opens the output, then turns rows into records in a byte buffer that is flushed in chunks and
 * committed at the end. Field order is the thread through it: the SELECT list, the column types
 * and the headers are matched by position. Failures return false through one helper that logs them
 * and closes the progress form. runExportCommand adds the overwrite question and the result box.
 */
#include "datafiles/CsvExport.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/NonCommsLog.h"
#include "database/Session.h"
#include "datafiles/CsvCodec.h"
#include "datafiles/CsvImport.h"
#include "datafiles/DataFilesFlags.h"
#include "datafiles/DataFilesProgress.h"
#include "datafiles/ImportValues.h"
#include "linkutil/ExportFile.h"
#include "linkutil/TlMiscFiles.h"
#include "platform/Prompter.h"
#include "runstate/Progress.h"

#include <QDir>
#include <QFileInfo>

namespace datafiles {

namespace {

// The size is tested after a whole record has been added, so a chunk may run past 262144 bytes by
// part of its last record.
constexpr qsizetype writeChunkBytes = 256 * 1024;

// The columns come back in the order of layout.fields, which write() relies on when it pairs
// rows.value(i) with columnTypes[i]. Fields A and B of T ordered by A give SELECT [A], [B] FROM
// [T] ORDER BY [A].
QString selectStatement(const ExportLayout& layout) {
    QStringList names;
    for (const QString& f : layout.fields)
        names << u'[' + f + u']';
    return QStringLiteral("SELECT %1 FROM [%2] ORDER BY [%3]")
        .arg(names.join(QStringLiteral(", ")), layout.table, layout.orderBy);
}

// Keeps a reference to the layout, so the layout must outlive the object; exportCsvFile uses a
// temporary that ends with its own call.
class Export {
public:
    Export(const ExportLayout& layout, const QString& path)
        : layout(layout), path(path), shownFile(QFileInfo(path).fileName().toUpper()) {}

    bool run() {
        // By the time the handler runs, write() has been unwound and its ExportFile destroyed
        // without a commit.
        try {
            return write();
        } catch (const base::RuntimeError& e) {
            return failed(e.number());
        }
    }

private:
    bool write() {
        auto& db = database::dbWorking;
        const FieldTypes types = fieldTypesOf(db, layout.table);
        QList<platform::dao::DataType> columnTypes;
        for (const QString& f : layout.fields)
            columnTypes << fieldType(types, f).type;
        // Taken before the cursor opens and used for the bar and the progress text; the log line
        // at the end gives n, the rows really read.
        const int count = db.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(layout.table)).toInt();
        int barMaximum = count;
        runstate::SetProgressBarStartValues(barMaximum);
        runstate::ShowProgressForm(false);
        // Leaves before the output is opened, so an empty table does not touch an earlier export.
        if (count == 0) {
            platform::prompter().msgBox(layout.nothingText, platform::vbExclamation,
                                        QStringLiteral("Nothing to Do"));
            runstate::ResetProgressForm(true);
            return false;
        }
        linkutil::ExportFile out;
        if (const int error = out.open(path)) return failed(error);
        QByteArray buffer;
        (void)appendCsvRecord(buffer, layout.headers); // the program's own names
        platform::dao::Cursor rows = db.OpenCursor(selectStatement(layout));
        ProgressPacer pacer;
        QStringList values;
        int n = 0;
        while (rows.next()) {
            ++n;
            values.clear();
            for (int i = 0; i < columnTypes.size(); ++i)
                values << exportText(rows.value(i), columnTypes[i]);
            // A refused record ends the export before commit(). reportUnwritable has already shown
            // a box naming the row, so failed() is told not to show a second one.
            if (const CsvRefusal refused = appendCsvRecord(buffer, values)) {
                reportUnwritable(values, refused);
                return failed(errUnwritableText, false);
            }
            if (buffer.size() >= writeChunkBytes) {
                if (const int error = out.write(buffer)) return failed(error);
                buffer.clear();
            }
            if (pacer.due()) progress(n, count);
        }
        // The pacer may have skipped the last rows, so the final count is shown once more without
        // it.
        progress(n, count);
        if (const int error = out.write(buffer)) return failed(error);
        if (const int error = out.commit()) return failed(error);
        database::LogNonCommsMessage(layout.doneLog + path + QStringLiteral(" [%1 records]").arg(n));
        runstate::ResetProgressForm(true);
        return true;
    }

    void progress(int n, int count) {
        showProgress(QStringLiteral("Export"), layout.exportingText + shownFile,
                     QStringLiteral("Record %1 of %2 records").arg(n).arg(count), n);
    }

    // refused.field indexes the headers, so headers and fields must run in parallel. A key field
    // that is not among the exported ones leaves the row name empty.
    void reportUnwritable(const QStringList& values, const CsvRefusal& refused) {
        const int key = int(layout.fields.indexOf(layout.keyField));
        const QString name = key >= 0 ? values.value(key) : QString();
        const QString what = refused.kind == CsvRefusal::LineBreak
                                 ? QStringLiteral(" value holds a line break")
                                 : QStringLiteral(" value holds a character");
        platform::prompter().msgBox(
            layout.rowWord + u' ' + name + QStringLiteral(": the ") + layout.headers.value(refused.field) +
                what + QStringLiteral(" that the file ") + path + QStringLiteral(" cannot hold."),
            platform::vbOKOnly);
    }

    // Returns false so that callers can leave with one statement. The log line is written even
    // when report is false.
    bool failed(int number, bool report = true) {
        if (report) linkutil::reportExportFileError(number, path);
        database::LogNonCommsMessage(layout.failedLog + QString::number(number) + u'.');
        runstate::ResetProgressForm(true);
        return false;
    }

    const ExportLayout& layout;
    const QString path;
    const QString shownFile;
};

} // namespace

bool CheckIfFileExists(const QString& tgtFile) {
    FS_FUNC_ARGS("CheckIfFileExists", tgtFile);
    const QFileInfo info(tgtFile);
    return info.exists() && info.isFile();
}

bool exportCsvFile(const ExportLayout& layout, const QString& export_filename) {
    FS_FUNC_ARGS("exportCsvFile", export_filename);
    const ExportingCleared cleared; // every way out clears bExporting
    return Export(layout, export_filename).run();
}

void runExportCommand(const ExportLayout& layout, const QString& fileSuffix, const QString& successText) {
    FS_SUB_ARGS("runExportCommand", layout.table);
    const QString path = QDir(base::databaseFolder).filePath(base::programShortName + fileSuffix);
    auto& ask = platform::prompter();
    // No is the default button, and an answer other than Yes leaves the old file and its read-only
    // flag as they were.
    if (CheckIfFileExists(path)) {
        if (ask.msgBox(QStringLiteral("The export file [") + path +
                           QStringLiteral("] already exists.  Please confirm overwriting this file."),
                       platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
                       QStringLiteral("File Exists")) != platform::vbYes)
            return;
        base::ClearReadOnlyFlag(path);
    }
    // Both objects last until the function returns, so they still stand while the result box is
    // open.
    const database::BusyPointer busy;
    const ExportFlags flags;
    if (exportCsvFile(layout, path))
        ask.msgBox(successText + path + u'.', platform::vbInformation, QStringLiteral("Export Result"));
}

} // namespace datafiles
