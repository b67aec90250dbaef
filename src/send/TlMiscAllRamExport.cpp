/*
 * Copies one register's rows of table allram, in record order, to a text file in the database
 * folder, one line per record. ExportAllRamData counts the rows first, since the progress texts
 * and the final messages need the total, then writes them through an ExportFile that is committed
 * at the end. Errors of the query and of the file steps go through exportFailed, while an empty
 * table is reported as a communication result of its own.
 */
#include "base/FailSafe.h"
#include "base/FileRefusal.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/NonCommsLog.h"
#include "database/Session.h"
#include "link/CommsResult.h"
#include "linkutil/ExportFile.h"
#include "linkutil/KelvoLinkMainFileNames.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscLog.h"
#include "registers/RegSelect.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"

#include <QCoreApplication>
#include <QDir>

// The RAM image of one register written to its ".are" file, for the RAM image import to read back.
namespace sending {

namespace {

const QString operation = QStringLiteral("Export All Ram Data");

// Whatever way the export ends, the register picker lists every register again.
struct ExportEnds {
    ~ExportEnds() { registers::bExporting = false; }
};

// Reports the error to the user and to the log, and always returns false so that a caller can
// report and leave in one statement.
bool exportFailed(int error, const QString& path) {
    linkutil::reportExportFileError(error, path);
    database::LogNonCommsMessage(QStringLiteral("Error: All Ram export failed - Error %1.").arg(error));
    return false;
}

// Record 12 of a type 107 register with the data 00FF becomes 12,107,"00FF" followed by a carriage
// return and line feed.
QByteArray lineOf(const platform::dao::Recordset& rs, int16_t regtype) {
    return QByteArray::number(rs.value(QStringLiteral("RecordNumber")).toLongLong()) + ',' +
           QByteArray::number(regtype) + ",\"" + rs.value(QStringLiteral("data")).toString().toLatin1() +
           "\"\r\n";
}

} // namespace

bool ExportAllRamData(runstate::comms_t& ct) {
    FS_FUNC("ExportAllRamData");
    // Declared before the first return, so its destructor runs on each early exit and also when an
    // exception leaves the function.
    ExportEnds ends;
    const QString regno = base::RNFormat(ct.regno);
    const QString name = linkutil::ramImageFileName(ct.regtype, ct.regno);
    const QString path = QDir(base::databaseFolder).filePath(name);
    platform::dao::Recordset rs;
    try {
        rs = database::dbWorking.OpenRecordset(
            QStringLiteral("SELECT * FROM allram WHERE RegisterNumber = ? ORDER BY RecordNumber"), {regno});
    } catch (const base::RuntimeError& e) {
        return exportFailed(e.number(), path);
    }
    int32_t N = 0;
    if (!rs.eof()) {
        // As in DAO, the count is complete only once the last record has been visited. MoveLast
        // needs a record to go to, hence the eof test.
        rs.MoveLast();
        N = rs.RecordCount();
    }
    int32_t barMaximum = N;
    runstate::SetProgressBarStartValues(barMaximum);
    if (N == 0) {
        QString reason = QStringLiteral("No data to export");
        comms::RefreshCommsResult(regno, operation, false, reason);
        return false;
    }
    if (name.isEmpty())
        return exportFailed(base::fileerr::badFileName, path); // never a name from an unchecked number
    // Counting left the recordset on its last row; without going back, the loop would write that
    // row alone.
    rs.MoveFirst();
    if (database::logComms)
        linkutil::WriteToTavikLinkCommsLog(
            QStringLiteral("Send: Export All Ram Data (%1 records) to %2.").arg(N).arg(name.toUpper()));

    // The old file is replaced only by a complete new one.
    linkutil::ExportFile file;
    if (const int error = file.open(path)) return exportFailed(error, path);
    for (int32_t i = 1; !rs.eof(); ++i, rs.MoveNext()) {
        runstate::ProgressForm::instance().setStopVisible(false); // an export cannot be stopped
        // Lets the window repaint and handle input during the loop, which otherwise holds the
        // thread until the last record.
        QCoreApplication::processEvents();
        runstate::UpdateProgress(QStringLiteral("Export from ECR ") + regno,
                                 QStringLiteral("Exporting All Ram Data to file ") + name.toUpper(),
                                 QStringLiteral("Record %1 of %2 records").arg(i).arg(N), false, false);
        runstate::Step_Progress(runstate::activeProgressBar());
        // Leaving here skips the commit, so the lines written so far do not become the export
        // file.
        if (const int error = file.write(lineOf(rs, ct.regtype))) return exportFailed(error, path);
    }
    // Success is reported only after the commit, as this step can still fail when every line has
    // been written.
    if (const int error = file.commit()) return exportFailed(error, path);
    QString comment = QStringLiteral("%1 records").arg(N);
    comms::RefreshCommsResult(regno, operation, true, comment);
    database::LogNonCommsMessage(
        QStringLiteral("File: Exported All Ram Data to %1 [%2 records]").arg(path).arg(N));
    return true;
}

} // namespace sending
