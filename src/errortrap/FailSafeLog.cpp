/*
 * Turns the captured errors in the layer state into report text and appends it to the error log.
 * The error list, the copied call stack and the settings all come from the shared state, so the
 * capture has to fill them first. The call tree is built separately and then laid out as numbered
 * lines. Building the report also updates that state, because it records the last error number it
 * printed.
 */
#include "errortrap/FailSafeLog.h"

#include "base/AnsiText.h"
#include "base/FileWriting.h"
#include "errortrap/FailSafeHooks.h"
#include "errortrap/FailSafeLayer.h"
#include "errortrap/FailSafeState.h"
#include "errortrap/FailSafeText.h"
#include "errortrap/Redact.h"
#include "platform/LogNotice.h"

#include <QFile>
#include <QTextStream>

namespace errortrap {

namespace {

// Keeps the newest part of a chained name: "Orders << Main" gives "Orders", and text without the
// mark comes back whole.
QString beforeChain(const QString& text) {
    const qsizetype at = text.indexOf(QStringLiteral(" << "));
    return at < 0 ? text : text.left(at);
}

QString runtimeError(const ErrorEntry& e, bool withLine) {
    QString text = QStringLiteral("Runtime error ") + QString::number(e.errorNumber) + QStringLiteral(", ") +
                   e.description;
    if (withLine && e.lineNumber > 0) text += QStringLiteral(" on line ") + QString::number(e.lineNumber);
    return text;
}

QString commsBlock() {
    QString text;
    {
        QTextStream out(&text);
        writeCommsTrace(out);
    }
    QString lines;
    // Accepts lines ending in LF or CRLF and gives each the report's own line end; empty lines are
    // dropped. With no writer registered the result is empty.
    for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        lines += line + kCrLf;
    }
    return lines;
}

} // namespace

QList<CallTreeLine> buildCallTree() {
    const LayerState& L = layer();
    const ErrorEntry& first = L.errors[0];
    // The trapping procedure in the form a trimmed frame has. Module "Orders << Main" and
    // procedure "Sub Save << Sub Run" give "Orders : Sub Save", which is found in the frame "App :
    // Orders : Sub Save" once its first part is cut off.
    const QString trap = beforeChain(first.module) + QStringLiteral(" : ") + beforeChain(first.procedure);
    QList<CallTreeLine> tree;
    int level = -1;
    qsizetype lastTrap = 0;
    // Element 0 of the copied stack holds the depth as text and the frames start at 1. The loop
    // also stops at the list's end, in case the depth says more than was copied.
    const int depth = L.stackCopy.isEmpty() ? 0 : L.stackCopy[0].toInt();
    for (int i = 1; i <= depth && i < L.stackCopy.size(); ++i) {
        QString s = L.stackCopy[i];
        // The report indents the tree with tabs, so a tab inside a frame would look like a deeper
        // level.
        s.replace(QLatin1Char('\t'), QLatin1Char(' '));
        s = s.mid(s.indexOf(QStringLiteral(" : ")) + 2).trimmed();
        tree.append({QStringLiteral("Call"), ++level, s});
        if (s.contains(trap)) {
            lastTrap = tree.size();
            tree.append({QStringLiteral("Trap"), ++level, runtimeError(first, true)});
        }
    }
    // Adds the error below calls made after the last trap. Call, Trap, Call gives size 3 and
    // lastTrap 1, so 1 < 2 adds the line at the last call's level; if the tree ends with the Trap,
    // nothing is added.
    if (lastTrap < tree.size() - 1) tree.append({QStringLiteral("Error"), level, runtimeError(first, false)});
    // Entry 0 is the first error, so errorCount is the index of the last chained one and the bound
    // is inclusive.
    for (int i = 1; i <= L.errorCount; ++i) {
        const ErrorEntry& e = L.errors[size_t(i)];
        ++level;
        tree.append({QStringLiteral("Call"), level,
                     beforeChain(e.source) + QStringLiteral(" : ") + beforeChain(e.module) +
                         QStringLiteral(" : ") + beforeChain(e.procedure)});
        tree.append({QStringLiteral("Error"), level, runtimeError(e, true)});
    }
    return tree;
}

QString errorReportText() {
    LayerState& L = layer();
    QString r;
    auto line = [&r](const QString& text) { r += text + kCrLf; };
    line(fsText(20));
    line(QString(65, QLatin1Char('*')));
    line(fsText(62));
    line(QStringLiteral("Command Line:       '") + host().commandLine + QLatin1Char('\''));
    // Added without line() because each line of the block already has its line end.
    r += commsBlock();
    line(fsText(27));
    for (int i = 0; i <= L.errorCount; ++i) {
        const ErrorEntry& e = L.errors[size_t(i)];
        line(QStringLiteral("\t*Error ") + QString::number(i + 1));
        line(zoneLine(fsText(38), e.category));
        line(zoneLine(fsText(61), e.source));
        line(zoneLine(fsText(19), e.module));
        line(zoneLine(fsText(30), e.procedure));
        line(zoneLine(fsText(35), QString::number(e.lineNumber)));
        line(zoneLine(fsText(36), QString::number(e.errorNumber)));
        // After the loop this holds the number of the last entry, which mailSubject() reads.
        L.lastErrorNumber = e.errorNumber;
        line(zoneLine(fsText(37), e.description));
        line({});
    }
    line({});
    line(fsText(28));
    int number = 0;
    for (const CallTreeLine& t : buildCallTree())
        line(zoneLine(QString::number(++number) + QStringLiteral(" : ") + t.kind + QLatin1Char('\t') +
                      QString(t.level, QLatin1Char('\t')) + t.content));
    line({});
    if (L.settings.displayMode == kOn) {
        line(fsText(29));
        line(L.sysInfoText);
    }
    line(zoneLine(L.userText));
    line(fsText(31));
    // Redaction runs over the finished text, so the log and the mail attachment both get the
    // redacted form.
    return redact(r);
}

bool fsWriteErrorLog() {
    Settings& s = layer().settings;
    // The default name is stored back into the settings, so later reports go to the same name. It
    // has no folder and therefore resolves against the current directory.
    if (s.logFileName.isEmpty()) s.logFileName = host().exeName + QStringLiteral("Error.log");
    return appendToLog(errorLogName, s.logFileName, base::toAnsi(errorReportText()));
}

bool appendToLog(const QString& log, const QString& path, const QByteArray& bytes) {
    // Unbuffered, so that a full disk answers the write itself rather than a close nobody checks.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        platform::logNotWritten(log, path, f.errorString());
        return false;
    }
    // A report or trace line the disk took in part would have the next one glued onto it: the file
    // keeps the lines that went whole.
    const base::FileRefusal refused = base::appendWholeLines(f, bytes);
    if (refused) platform::logNotWritten(log, path, refused.reason);
    return !refused;
}

} // namespace errortrap
