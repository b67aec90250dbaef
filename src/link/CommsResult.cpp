/*
 * Builds the result list of a communications run and keeps its text in the one CommsResultWindow.
 * RefreshCommsResult takes the outcome of an operation on a register, finds a reason for a
 * failure, appends a formatted row to the window and, if wanted, writes it to the communications
 * log. The rows share fixed column widths so that they line up. operationWord and commsStartTime
 * must be set before the window loads, because load reads them.
 */
#include "link/CommsResult.h"

#include "base/FailSafe.h"
#include "base/FileRefusal.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "linkutil/TlMiscLog.h"
#include "runstate/LinkFlags.h"

#include <QHash>

namespace comms {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString column(const QString& text, int width) {
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// Text longer than the width loses its beginning here, whereas column cuts off the end; either way
// the next column stays in place.
QString rightColumn(const QString& text, int width) {
    return text.size() > width ? text.right(width) : text.rightJustified(width);
}

QString withoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

// The fixed part takes 11 + 1 + 15 + 1 + 30 + 1 + 10 + 1 = 70 characters, and the reason follows
// uncut because nothing comes after it.
QString formatResultRow(const QTime& now, const QString& ecr, const QString& operation, bool ok,
                        const QString& reason) {
    return rightColumn(now.toString(QStringLiteral("hh:mm:ss")), 11) + QLatin1Char(' ') +
           rightColumn(ecr, 15) + QLatin1Char(' ') + column(operation, 30) + QLatin1Char(' ') +
           column(ok ? QStringLiteral("Ok") : QStringLiteral("Failed"), 10) + QLatin1Char(' ') + reason;
}

QString formatRunRow(const QTime& now, const QString& operation, const QString& comment) {
    return rightColumn(now.toString(QStringLiteral("hh:mm:ss")), 11) + QLatin1Char(' ') + QString(15, u' ') +
           QLatin1Char(' ') + column(operation, 30) + QLatin1Char(' ') + QString(10, u' ') +
           QLatin1Char(' ') + comment;
}

// 11 characters of time and 59 blanks make 70, which puts Started under the reasons of the result
// rows.
QString formatStartedLine(const QString& startTime) {
    return rightColumn(startTime, 11) + QString(59, QLatin1Char(' ')) + QStringLiteral("Started");
}

QString formatFinishedLine(const QTime& now) {
    return formatRunRow(now, {}, QStringLiteral("Finished"));
}

QString resultHeadings(const QString& word) {
    if (word == QLatin1String("Sending"))
        return QStringLiteral(
            "       Time          To ECR Operation                      Result     Comment");
    return QStringLiteral("       Time        From ECR Operation                      Result     Comment");
}

QString resultNote(const QString& word, const QString& displayName) {
    if (word != QLatin1String("Export")) return {};
    return QStringLiteral("Details of the Path and Filenames of the Export Files") + kCrLf +
           QStringLiteral("are in the log file [") + displayName + QStringLiteral(".log].");
}

// Code 46 is built from the number and place of the error; other codes come from the table, and
// one without an entry reads as No register detected.
QString errorReasonText(int code, const QString& errorNumber, const QString& errorPlace) {
    // The codes of the senders, the retrieval and the connect (24, 26, 28 to 31, 49, 53) have no text
    // of their own; the runs pass their own reasons where they have one. The codes from 54 on were
    // added for faults the older codes cannot tell apart, and each says which.
    static const QHash<int, QString> texts = {
        {-1, QStringLiteral("Unknown Error")},
        {22, QStringLiteral("Comms Stopped by User")},
        {39, QStringLiteral("Username/Password was bad")},
        {40, QStringLiteral("TCP/IP Socket died")},
        {41, QStringLiteral("TCP/IP Socket timed out")},
        {42, QStringLiteral("Timed out (RS232 comms)")},
        {43, QStringLiteral("Timed out (TCP/IP or MWS)")},
        {47, QStringLiteral("Cannot write to output file")},
        {48, QStringLiteral("FDS problem during send")},
        {50, QStringLiteral("Database Update Failed")},
        {54, QStringLiteral("ECR reported a failure")},
        {55, QStringLiteral("Bad reply from ECR")},
        {56, QStringLiteral("Bad file header from ECR")},
        {57, QStringLiteral("Record does not fit a packet")},
        {58, QStringLiteral("TCP/IP send not completed")},
        {59, QStringLiteral("No record handler installed")},
        {60, QStringLiteral("Bad data for ECR in database")},
        {61, QStringLiteral("Serial line lost (RS232 comms)")},
        {62, QStringLiteral("Value too large for ECR field")},
        {63, QStringLiteral("Not sent: record does not fit ECR file")},
        {64, QStringLiteral("Negative price on a department that is not minus")},
    };
    if (code == 46)
        return base::withDiskSentence(QStringLiteral("Error ") + errorNumber + QStringLiteral(" from ") +
                                          errorPlace,
                                      errorNumber.toInt(), QStringLiteral(". "));
    return texts.value(code, QStringLiteral("No register detected"));
}

// The text depends on the shared link error values alone, so ask for it before another operation
// overwrites them; the arguments only reach FS_FUNC_ARGS.
QString GetErrorReason(const QString& doing, bool commsLogOnly) {
    FS_FUNC_ARGS("GetErrorReason", doing + QStringLiteral(", ") + (commsLogOnly ? "True" : "False"));
    return errorReasonText(runstate::lastLinkError, runstate::linkErrorNumber, runstate::linkErrorPlace);
}

CommsResultWindow& CommsResultWindow::instance() {
    static CommsResultWindow window;
    return window;
}

void CommsResultWindow::setCaption(const QString& caption) {
    windowCaption = caption;
    emit changed();
}

// Starts the text afresh with the started line, so rows of an earlier run disappear.
void CommsResultWindow::load() {
    loaded = true;
    headingText = resultHeadings(operationWord);
    noteText = resultNote(operationWord, base::programDisplayName);
    resultText = formatStartedLine(commsStartTime) + kCrLf;
    emit changed();
}

void CommsResultWindow::show() {
    if (!loaded) load();
    shown = true;
    emit showRequested();
}

// The text stays until the next load replaces it; a second call does nothing and emits no signal.
void CommsResultWindow::unload() {
    if (!loaded) return;
    loaded = false;
    shown = false;
    emit unloaded();
}

// A line may arrive before the window is opened; loading first puts the start line ahead of it,
// without showing the window.
void CommsResultWindow::append(const QString& line) {
    if (!loaded) load();
    resultText += line + kCrLf;
    emit changed();
}

void RefreshCommsResult(const QString& ecr, const QString& operation, bool result, QString& failReason,
                        bool operationRequiresReset) {
    FS_SUB_ARGS("RefreshCommsResult", ecr + QStringLiteral(", ") + operation);
    auto& window = CommsResultWindow::instance();
    if (ecr.isEmpty()) return;
    // A success without a loaded window is neither listed nor logged. A failure goes on, and
    // append loads the window for it.
    if (result && !window.isLoaded()) return;
    if (result) {
        // failReason is the caller's variable: this text, or the one found below for a failure, is
        // handed back through it.
        if (operationRequiresReset) failReason = QStringLiteral("ECR requires a SRV Reset");
    } else {
        bCommsError = true;
        if (failReason.isEmpty()) failReason = GetErrorReason(operation, false);
    }
    const QString row = formatResultRow(QTime::currentTime(), ecr, operation, result, failReason);
    window.append(row);
    // The right-aligned time gives a row three leading blanks, which are removed so that the time
    // follows the operation word directly.
    if (database::WantToCommsLog)
        linkutil::WriteToTavikLinkCommsLog(operationWord + QStringLiteral(": ") + withoutLeadingBlanks(row));
}

} // namespace comms
