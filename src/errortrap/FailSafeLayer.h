#pragma once

#include "base/FailSafe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The error layer's own entry points behind the procedure bracket: the call stack, the layer's start
// and what it knows of the running program.
namespace errortrap {

// The entry and exit calls behind the bracket; `file` is the source file name, `signature`
// "Sub Name" or "Function Name", `args` the argument dump.
void fsPUSH(const QString& file, const QString& signature, const QString& args);
void fsPOP(const QString& file, const QString& signature, const QString& args = {});
void fsSTART();
QString fsIniName();
int fsPresetAction();
void pfErr(int errNumber, const QString& where);

// The frames open now (levels 1..depth as stored), and the depth.
QStringList openFrames();
int stackDepth();
// The frames that were open when the last exception began to unwind through a bracket, for
// errors that carry no call stack of their own; empty once a procedure was entered since.
QStringList unwoundFrames();

// What the layer needs to know of the running program. Filled from the application on first use;
// tests set it before the layer starts.
struct HostInfo {
    QString programFolder; // without a trailing "/"
    QString exeName;       // file name of the executable without folder and extension
    QString commandLine;   // the arguments after the program name
    QString title;         // the program's title
    QString monitorName;   // name of the outside trace monitor's local socket
    int major = 0;
    int minor = 0;
    int revision = 0;
    std::function<QDateTime()> now; // the clock of report and trace texts
};
HostInfo& host();
QDateTime hostNow();

// Forgets everything the layer learned and kept, so a test can start it afresh.
void resetLayerForTests();

} // namespace errortrap
