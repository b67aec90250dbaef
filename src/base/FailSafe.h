#pragma once

#include <QString>
#include <QStringList>

#include <exception>

// The procedure bracket and the program's run-time error.
//
// Every procedure of the system opens with one line:
//     FS_SUB("SetAppHelp");                 // a procedure without a result
//     FS_FUNC("readConfigFile");            // a procedure with a result
//     FS_FUNC_ARGS("GetFDSEntry", args);    // with an argument dump (a QString)
// The guard pushes the procedure on the call stack on entry (fsPUSH) and pops it on every way out
// (fsPOP). A run-time error that leaves an event handler reaches fsERROR (FailSafeCapture.h).
// Every layer uses them, so they are declared here; the error layer (errortrap/) implements them.
namespace base {

// A run-time error: number, description and source, with the call stack as it was when raised.
class RuntimeError : public std::exception {
public:
    // An empty description takes the standard text of the number; an empty source stands for
    // the program's own code.
    RuntimeError(int number, QString description, QString source = {});
    int number() const { return num; }
    const QString& description() const { return desc; }
    const QString& source() const { return src; }
    // Levels 1..depth at the moment of raising, each as the call stack holds it:
    // depth, " : ", depth-1 tabs, file, " : ", signature, " : ", argument dump.
    const QStringList& callStack() const { return stack; }
    const char* what() const noexcept override { return whatText.constData(); }

private:
    int num;
    QString desc;
    QString src;
    QStringList stack;
    QByteArray whatText;
};

[[noreturn]] void raise(int number, const QString& description = {}, const QString& source = {});

class Frame {
public:
    Frame(const char* sourceFile, const char* kind, const char* name, const QString& args = {});
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    QString file;
    QString signature;
    int exceptionsAtEntry;
};

} // namespace base

#define FS_SUB(name) ::base::Frame fsFrame_(__FILE__, "Sub", name)
#define FS_FUNC(name) ::base::Frame fsFrame_(__FILE__, "Function", name)
#define FS_SUB_ARGS(name, args) ::base::Frame fsFrame_(__FILE__, "Sub", name, args)
#define FS_FUNC_ARGS(name, args) ::base::Frame fsFrame_(__FILE__, "Function", name, args)
