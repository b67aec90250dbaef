#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QLocalSocket;

// The error layer's one state record: settings, call stack, trace state and the captured error.
// Everything starts at zero, empty or False; only the layer's own files and its dialog touch it.
namespace errortrap {

constexpr int kMaxLevels = 1000;
constexpr int kMaxChained = 10;

// VB-style flags: the one-character settings hold -1 for "1" and 0 otherwise.
constexpr int kOn = -1;

struct Settings {
    bool disabled = false; // master switch; nothing ever sets it
    bool started = false;
    bool writeToDisk = false;
    bool captureToDisk = false;
    QString logFileName;
    QString mailAddress;
    int silentRun = 0;
    int displayMode = 0;
    bool forceSystemInfo = false;
    int includeArguments = 0;
    int includeMemory = 0;
    int includeResources = 0;
    int includeUser = 0;
    bool circularLog = false;
    QString circPath;
    qint64 circRecordSize = 0;
    qint64 circMaxRecords = 0;
};

struct ErrorEntry {
    qint32 errorNumber = 0;
    qint32 lineNumber = 0;
    QString description;
    QString source;
    QString module;
    QString procedure;
    QString category;
    QString helpFile;
    qint32 helpContext = 0;
};

struct LayerState {
    Settings settings;

    // Call stack and timing.
    int stackDepth = 0;
    std::array<QString, kMaxLevels + 1> callStack;
    std::array<double, kMaxLevels + 1> entryTimes{};
    qint64 traceCount = 0;
    double overheadStart = 0;
    double pushOverhead = 0;
    double popOverhead = 0;
    bool measuring = false;

    bool inIDE = false;
    QString hostModule;
    bool busy = false;
    QString projectSource;
    QString linePrefix;

    // Circular log.
    std::unique_ptr<QFile> circFile;
    qint64 circRecord = 0;

    // Trace monitor.
    std::unique_ptr<QLocalSocket> monitor;
    bool monitorFound = false;

    // The captured error.
    std::array<ErrorEntry, kMaxChained + 1> errors;
    int errorCount = 0;
    QStringList stackCopy; // element 0 the depth as text, 1..depth the entries
    QString sysInfoText;
    QString userText;
    qint32 lastErrorNumber = 0;

    // What the last report did, for the fatal message.
    bool logWritten = false;
    QString logWrittenTo;
    bool mailTried = false;
    bool mailSent = false;

    // Frames open when an exception last began to unwind.
    QStringList unwound;
    bool unwoundValid = false;

    LayerState();
    ~LayerState();
};

LayerState& layer();

} // namespace errortrap
