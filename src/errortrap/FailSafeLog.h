#pragma once

#include <QList>
#include <QString>

// The error report: the text appended to the error log and attached to the mailed report.
namespace errortrap {

// One line of the call tree: its kind ("Call", "Trap", "Error"), indent level and content.
struct CallTreeLine {
    QString kind;
    int level = 0;
    QString content;
};
// The open procedures of the captured error with the trap and the chained errors, shared by the
// report and the error dialog.
QList<CallTreeLine> buildCallTree();

QString errorReportText();
// Appends the report to the log file; true when it was written.
bool fsWriteErrorLog();

inline const QString errorLogName = QStringLiteral("error log");
// Appends the bytes (whole lines) to a log file of the layer. A file that refuses them is told once
// (never through the layer itself) and false returned; the program goes on without the lines the file
// did not take whole, and the file ends on a whole line.
bool appendToLog(const QString& log, const QString& path, const QByteArray& bytes);

} // namespace errortrap
