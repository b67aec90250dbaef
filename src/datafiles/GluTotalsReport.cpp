/*
 * Turns a picked CSV buffer file into a fixed-width text report of positive balances. The click
 * handler picks the file and keeps the log open around reportFile, which reads the file into
 * memory, counts its records for the progress bar, parses it again in buildGluTotals, then saves
 * and shows the result. buildGluTotals shows no messages: it returns a failure inside GluTotals
 * together with the lines gathered so far, and reportFile decides what the user sees.
 */
#include "datafiles/GluTotalsReport.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "datafiles/CsvCodec.h"
#include "datafiles/CsvImport.h"
#include "datafiles/DataFilesProgress.h"
#include "datafiles/ImportValues.h"
#include "linkutil/ExportFile.h"
#include "linkutil/KelvoLinkMainFileNames.h"
#include "linkutil/TlMiscLog.h"
#include "platform/Prompter.h"
#include "platform/TextViewer.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "startup/LocalNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace datafiles {

namespace {

// The headings are padded to the column widths of the report lines: 8, 14, 14 and 9 characters
// with commas between. A change to a width here needs the same change in gluColumn, balanceColumn
// or the padding in buildGluTotals.
const QString reportHeader = QStringLiteral("     GLU,   New Balance,     Last Used,     Time");
const QString exportResult = QStringLiteral("Export Result");

// Pads with zeros to 8 characters and keeps the last 8: "12" becomes "00000012", "123456789"
// becomes "23456789".
QString gluColumn(const QString& glu) {
    return glu.rightJustified(8, u'0').right(8);
}

// The balance as the user's regional settings write money; a longer text keeps its last 14.
QString balanceColumn(double balance) {
    // The null symbol makes Qt use the locale's own currency symbol; the 2 fixes the decimals.
    return QLocale().toCurrencyString(balance, QString(), 2).rightJustified(14).right(14);
}

// A file with a reading problem counts as the line of that problem, so one that fails on its first
// line is not taken for a file without data and still reaches the error message.
int countRecords(QByteArrayView input) {
    CsvReader reader(input);
    CsvRecord record;
    int n = 0;
    while (reader.next(record))
        ++n;
    return reader.problem().error == CsvError::None ? n : reader.problem().line;
}

void logIfWanted(const QString& line) {
    if (database::logComms) linkutil::WriteToTavikLinkCommsLog(line);
}

// Also called with a default GluTotals when the file cannot be opened; badLine is then 0 and the
// line and field detail is left out.
void reportBadFile(const QString& shownPath, const GluTotals& totals) {
    QString text = QStringLiteral("There was a problem processing the file ") + shownPath +
                   QStringLiteral(".  It may not be a valid ") + base::programShortName +
                   QStringLiteral(" GLU Buffer file.");
    if (totals.badLine > 0)
        text += QStringLiteral("\r\n\r\nLine %1, field %2: %3")
                    .arg(totals.badLine)
                    .arg(totals.badField)
                    .arg(totals.problem);
    platform::prompter().msgBox(text, platform::vbExclamation, QStringLiteral("Error Exporting GLU Buffer"));
    logIfWanted(QStringLiteral("Info: GLU Totals Export Failed"));
}

QString reportPath(const QString& name) {
    return QDir(base::databaseFolder).filePath(name);
}

// Writes the report beside the database; false, after saying so, when it could not be written.
bool saveReport(const QString& name, const QByteArray& report) {
    const QString path = reportPath(name);
    linkutil::ExportFile file;
    // Each step runs only while the ones before it gave 0, so a failed write is never committed
    // and the first error is the one reported.
    int error = file.open(path);
    if (error == 0) error = file.write(report);
    if (error == 0) error = file.commit();
    if (error == 0) return true;
    linkutil::reportExportFileError(error, path);
    logIfWanted(QStringLiteral("Info: GLU Totals Export Failed"));
    return false;
}

void showReport(const QString& name) {
    auto& ask = platform::prompter();
    // The viewer gets the full path, while the message and the log show the bare name.
    const QString path = reportPath(name);
    logIfWanted(QStringLiteral("Info: GLU Totals Report saved to ") + name);
    ask.msgBox(QStringLiteral("A GLU Totals report was saved to ") + name + u'.', platform::vbInformation,
               exportResult);
    if (!platform::showInTextViewer(path)) {
        ask.msgBox(base::programShortName +
                       QStringLiteral(" cannot find Notepad.exe.  You may need to re-install this program."),
                   platform::vbCritical, QStringLiteral("Error Opening Log File"));
        startup::ChangeDriveAndPath(base::databaseFolder);
    }
}

void reportFile(const QString& path) {
    auto& ask = platform::prompter();
    ask.msgBox(
        base::programShortName +
            QStringLiteral(" is about to collect the GLU New Balance Totals from the GLU Buffer file [") +
            path + QStringLiteral("]."),
        platform::vbInformation, QStringLiteral("GLU Totals Report"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportBadFile(path, {});
        return;
    }
    // The count and the report are both made from this one copy, so they agree even if the file on
    // disk changes in between.
    const QByteArray input = file.readAll();
    file.close();
    int total = countRecords(input); // the bar's maximum, which a count of 0 would change
    if (total == 0) {
        logIfWanted(QStringLiteral("Info: No GLU Data to Export"));
        ask.msgBox(QStringLiteral("There was no GLU Data to Export."), platform::vbExclamation, exportResult);
        return;
    }
    runstate::SetProgressBarStartValues(total);
    const QString name = gluTotalsReportName(path);
    runstate::readKind = QStringLiteral("X");
    const GluTotals totals = buildGluTotals(input);
    showProgress(QStringLiteral("Export GLU Buffer"),
                 QStringLiteral("Exporting GLU Data to file ") + name.toUpper(),
                 QStringLiteral("Record %1 of %2 records").arg(totals.lines).arg(total), totals.lines);
    runstate::ResetProgressForm(true);
    // Saving comes before the check for a bad line, because the lines before it are to reach the
    // file. saveReport has already told the user of its own failure.
    if (!saveReport(name, totals.report)) return;
    // After a bad line the report keeps the lines before it, and it is not opened.
    if (totals.badLine > 0) return reportBadFile(path, totals);
    showReport(name);
}

} // namespace

GluTotals buildGluTotals(QByteArrayView input) {
    GluTotals out;
    QStringList lines{reportHeader};
    // Both exits go through this. It returns a copy of out as it stands, so the bad-line fields
    // must be set before the call. An input without positive balances gives the header line alone.
    const auto reportSoFar = [&] {
        out.report = base::toAnsi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        return out;
    };
    // Carried from one record to the next: each "0001" record replaces them, and "0005" records
    // before the first one show blank columns.
    QString lastUsedDate, lastUsedTime;
    CsvReader reader(input);
    CsvRecord record;
    while (reader.next(record)) {
        ++out.lines;
        const QString code = record.field(1);
        if (code == QLatin1String("0001")) {
            const QString date = record.field(3), time = record.field(5);
            // The texts are cut by position, with the century fixed at 20: a date field "150324"
            // becomes "15/03/2024" and a time field "0930" becomes "09:30".
            lastUsedDate = date.mid(0, 2) + u'/' + date.mid(2, 2) + QStringLiteral("/20") + date.mid(4, 2);
            lastUsedTime = time.mid(0, 2) + u':' + time.mid(2, 2);
        } else if (code == QLatin1String("0005")) {
            const std::optional<double> balance = readNumber(record.field(3));
            if (!balance) {
                out.badLine = record.line;
                // Field index 3 as counted from 1, the way the message shows it.
                out.badField = 4;
                out.problem = QStringLiteral("the new balance is not a number");
                return reportSoFar();
            }
            // Zero and negative balances get no line in the report, but their records are still
            // counted in out.lines.
            if (*balance > 0)
                lines << gluColumn(record.field(0)) + u',' + balanceColumn(*balance) + u',' +
                             lastUsedDate.rightJustified(14) + u',' + lastUsedTime.rightJustified(9);
        }
    }
    // next() ends the loop both at the end of the input and at a reading problem, so only this
    // check tells the two apart.
    if (const CsvProblem& p = reader.problem(); p.error != CsvError::None) {
        out.badLine = p.line;
        out.badField = p.field + 1;
        out.problem = csvProblemText(p.error);
    }
    return reportSoFar();
}

// Only the last extension is cut off: "A.B.csv" has the base "A.B". When BuildRtvFileName gives an
// empty text, the base is kept, so "Totals.csv" becomes "Totals.TXT".
QString gluTotalsReportName(const QString& pickedFile) {
    const QString fileName = QFileInfo(pickedFile).fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString asRegister = linkutil::BuildRtvFileName(base, true, false);
    return asRegister.isEmpty() ? base + QStringLiteral(".TXT") : asRegister;
}

void mnuGluTotalsReport_Click() {
    FS_SUB("mnuGluTotalsReport_Click");
    const QString path = platform::prompter().openFileName(
        {QStringLiteral("Open ") + base::programShortName + QStringLiteral(" GLU Buffer Files"),
         base::databaseFolder, QStringLiteral("*GLU.csv"),
         fileFilter(QStringLiteral("CSV Files"), {QStringLiteral("csv")})});
    // Done before the check for a cancel, so the current folder is the database folder whichever
    // way the dialog ended.
    startup::ChangeDriveAndPath(base::databaseFolder);
    if (path.isEmpty()) return; // cancelled
    // The log is set up before reportFile and closed after it, because both the success and the
    // failure paths in there may write to it.
    database::WantToCommsLog = true;
    database::AppendHeaderToLogFile(false, false);
    reportFile(path);
    database::CloseTheLogFile();
}

} // namespace datafiles
