/*
 * Turns the current call stack entry into a timed trace line and passes lines to up to three
 * sinks: the log file, a ring of fixed-size records and an outside monitor on a local socket.
 * fsFormatTraceLine builds the line; fsTraceOut redacts it and hands it out. Settings, open file,
 * socket and times live in layer(), where openCircularLog and findMonitor leave what later calls
 * use. Exchanges with the monitor block the caller, and its reply can hold the program in a pause.
 */
#include "errortrap/FailSafeTrace.h"

#include "base/AnsiText.h"
#include "base/FileWriting.h"
#include "errortrap/FailSafeHooks.h"
#include "errortrap/FailSafeLayer.h"
#include "errortrap/FailSafeLog.h"
#include "errortrap/FailSafeState.h"
#include "errortrap/FailSafeSysInfo.h"
#include "errortrap/FailSafeText.h"
#include "errortrap/Redact.h"
#include "platform/LogNotice.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QtEndian>

namespace errortrap {

namespace {
constexpr qint64 kHeaderSize = 512;
constexpr qsizetype kCircPadding = 1024;
constexpr int kMonitorWaitMs = 2000;
const QByteArray kCircTag = QByteArrayLiteral("HM100");

QByteArray recordSizeDigits() {
    return QByteArray::number(layer().settings.circRecordSize);
}

const QString circularLogName = QStringLiteral("circular trace log");

// Unbuffered: each record reaches the file, or the disk's refusal is known, before the program goes on.
bool openCircFile() {
    LayerState& L = layer();
    // Opening for reading and writing without truncation keeps the records already in the file.
    // After a failure circFile is set but not open, which lets the caller still read its
    // errorString.
    L.circFile = std::make_unique<QFile>(L.settings.circPath);
    return L.circFile->open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void writeCircularRecord(const QString& line) {
    LayerState& L = layer();
    Settings& s = L.settings;
    // Opens the file here when none is open yet. If that fails, the sink is switched off, so the
    // failure is reported once and not for each line.
    if (!L.circFile || !L.circFile->isOpen()) {
        if (!openCircFile()) {
            platform::logNotWritten(circularLogName, s.circPath, L.circFile->errorString());
            if (L.inIDE)
                platform::prompter().msgBox(QStringLiteral("Could not open circular log file ") + s.circPath,
                                            platform::vbCritical);
            s.circularLog = false;
            L.circFile.reset();
            return;
        }
        // The tag follows the size digits that openCircularLog writes at offset 4: with a record
        // size of 200 the digits fill bytes 4 to 6 and the tag starts at 7.
        L.circFile->seek(4 + recordSizeDigits().size());
        L.circFile->write(kCircTag);
    }
    // Record numbers run from 1 to circMaxRecords and then start over, replacing the oldest slot.
    if (++L.circRecord > s.circMaxRecords) L.circRecord = 1;
    if (s.circRecordSize <= 0) return;
    // The line and at most 1024 zeros: a wider slot keeps its older bytes behind them.
    const QByteArray record = (base::toAnsi(line) + QByteArray(kCircPadding, '\0')).left(s.circRecordSize);
    // With a record size of 200, record 1 starts at 512 and record 2 at 712. A 50-byte line is
    // filled with 150 zeros, and a 300-byte line is cut to 200, so no record runs into the next
    // slot.
    L.circFile->seek(kHeaderSize + (L.circRecord - 1) * s.circRecordSize);
    if (const base::FileRefusal refused = base::writeAll(*L.circFile, record))
        platform::logNotWritten(circularLogName, s.circPath, refused.reason);
}

// One synchronous exchange; nullopt when the monitor did not answer.
std::optional<qint32> monitorExchange(int kind, const QByteArray& payload) {
    QLocalSocket* sock = layer().monitor.get();
    if (!sock || sock->state() != QLocalSocket::ConnectedState) return std::nullopt;
    QByteArray request(1, char(kind));
    // The length is put in little-endian order before its bytes are copied, so the request is the
    // same on any host: 300 goes out as 2C 01 00 00.
    quint32 length = qToLittleEndian(quint32(payload.size()));
    request.append(reinterpret_cast<const char*>(&length), 4);
    request.append(payload);
    sock->write(request);
    if (!sock->waitForBytesWritten(kMonitorWaitMs)) return std::nullopt;
    // A reply may arrive in pieces, so reading waits until all 4 bytes are there. The time limit
    // applies to each wait, not to the whole exchange.
    while (sock->bytesAvailable() < 4)
        if (!sock->waitForReadyRead(kMonitorWaitMs)) return std::nullopt;
    const QByteArray reply = sock->read(4);
    return qFromLittleEndian<qint32>(reply.constData());
}

void pauseForMonitor() {
    enableForms(false);
    // Each round polls twice with event handling between. A missing answer ends the pause like a
    // release does, so a monitor that goes away cannot hold the program with its forms disabled.
    for (;;) {
        const auto first = monitorExchange(kMonitorPoll1, {});
        if (!first || *first == 0) break;
        QCoreApplication::processEvents();
        const auto second = monitorExchange(kMonitorPoll2, {});
        if (!second || *second != 0) break;
    }
    enableForms(true);
}

void sendToMonitor(const QString& line) {
    const auto reply = monitorExchange(kMonitorLine, base::toAnsi(line));
    if (reply && *reply == kMonitorPause) pauseForMonitor();
}

// Reads the memory figures anew for each line. With both settings on the result looks like " :
// [res =63%, mem = 3072000]", the second figure in bytes; with both off, or without figures, it is
// empty.
QString memoryPieces() {
    const Settings& s = layer().settings;
    if (!s.includeResources && !s.includeMemory) return {};
    const auto m = readMemoryStatus();
    if (!m) return {};
    QString out;
    if (s.includeResources)
        out += QStringLiteral(" : [res =") + QString::number(m->memoryLoad) + QLatin1Char('%');
    if (s.includeMemory)
        out += (s.includeResources ? QStringLiteral(", mem = ") : QStringLiteral(" : [mem = ")) +
               QString::number(m->availPhys);
    return out + QLatin1Char(']');
}
} // namespace

double tickNow() {
    // The clock starts at the first call, so just differences between two readings have meaning.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return double(clock.nsecsElapsed()) / 1e6;
}

QString fsFormatSeconds(double seconds) {
    // The C formatting of Qt always writes ".", whatever the user's locale.
    QString text = QString::asprintf("%.3f", seconds);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Pads the whole seconds to five digits: 1.5 becomes "1.500" and then "00001.500". Longer
    // values are left as they are.
    if (point < 5) text.prepend(QString(5 - point, QLatin1Char('0')));
    return text;
}

QString fsTraceUserText() {
    return {};
}

// Formatting also stores the line's time in entryTimes at the current depth. Slot 0 holds the
// origin of all these times, so the depth must be at least 1.
QString fsFormatTraceLine(double overhead, bool isExit) {
    LayerState& L = layer();
    const int depth = L.stackDepth;
    const double t = tickNow() - L.entryTimes[0] - overhead;
    L.entryTimes[depth] = t;
    QString line = L.linePrefix + QLatin1Char('[') +
                   QStringLiteral("%1").arg(L.traceCount, 5, 10, QLatin1Char('0')) + QStringLiteral("] [") +
                   fsFormatSeconds(t / 1000.0) + QLatin1Char(']');
    const QString& entry = L.callStack[depth];
    // An exit line leaves out the part of the entry up to its first " : ", so "A : B" is shown as
    // "<-B".
    if (isExit)
        line += QStringLiteral(" <-") + entry.mid(entry.indexOf(QStringLiteral(" : ")) + 3);
    else
        line += QStringLiteral(" ->") + entry;
    // Without arguments an entry line is cut at its second colon: "->A : B : x" becomes "->A : B".
    // The memory and user pieces bring colons of their own, so they must be added after the cut.
    if (!L.settings.includeArguments) {
        const qsizetype first = line.indexOf(QLatin1Char(':'));
        const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char(':'), first + 1);
        if (second >= 0) line = line.left(second);
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    line += memoryPieces();
    if (L.settings.includeUser) line += QStringLiteral(" : ") + fsTraceUserText();
    return line + kCrLf;
}

void fsTraceOut(const QString& line) {
    const Settings& s = layer().settings;
    // Redaction comes before the sinks part, so all three get the same redacted text.
    const QString safe = redact(line);
    if (s.captureToDisk) fsWriteLogLine(safe);
    if (layer().settings.circularLog) writeCircularRecord(safe);
    if (layer().monitorFound) sendToMonitor(safe);
}

void fsWriteLogLine(const QString& line) {
    const Settings& s = layer().settings;
    // Captured trace lines need both settings: captureToDisk to get here and writeToDisk to get
    // past this test.
    if (!s.writeToDisk) return;
    (void)appendToLog(errorLogName, s.logFileName, base::toAnsi(line + kCrLf));
}

void openCircularLog() {
    LayerState& L = layer();
    // A refusal is silent here and leaves the setting on; the next writeCircularRecord tries again
    // and reports it.
    if (!openCircFile()) {
        L.circFile.reset();
        return;
    }
    L.circFile->seek(4);
    L.circFile->write(recordSizeDigits() + kCircTag);
}

void findMonitor() {
    LayerState& L = layer();
    auto sock = std::make_unique<QLocalSocket>();
    sock->connectToServer(host().monitorName);
    // Waits at most two seconds. If nobody answers, the local socket is destroyed and monitorFound
    // keeps its value.
    if (sock->waitForConnected(kMonitorWaitMs)) {
        L.monitor = std::move(sock);
        L.monitorFound = true;
    }
}

bool traceSinkActive() {
    const LayerState& L = layer();
    return L.settings.captureToDisk || L.monitorFound || L.settings.circularLog;
}

void startOverheadMeasurement() {
    LayerState& L = layer();
    L.overheadStart = tickNow() - L.entryTimes[0];
    L.measuring = true;
}

void endOverheadMeasurement(double& into) {
    LayerState& L = layer();
    into = tickNow() - L.entryTimes[0] - L.overheadStart;
    L.overheadStart = 0;
    L.measuring = false;
}

} // namespace errortrap
