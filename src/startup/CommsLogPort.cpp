/*
 * Sends log lines through one shared port of replaceable functions and supplies a file-backed set
 * of them. LogNonCommsMessage installs that set when the port has no open function, then writes a
 * headed message. The path must be set before the file is opened.
 */
#include "startup/CommsLogPort.h"

#include "errortrap/FailSafe.h"
#include "linkutil/AnsiText.h"
#include "startup/ProgramNames.h"

#include <QDateTime>
#include <QFile>

#include <memory>

namespace startup {

namespace {
struct StandInLog {
    QString path;
    std::unique_ptr<QFile> file;
};

StandInLog& standIn() {
    static StandInLog s;
    return s;
}

void openStandIn() {
    auto& s = standIn();
    // Opening twice keeps the file already held, which lets LogNonCommsMessage call open
    // unconditionally.
    if (s.file) return;
    auto f = std::make_unique<QFile>(s.path);
    if (f->exists()) f->setPermissions(f->permissions() | QFileDevice::WriteOwner);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append))
        fs::raise(75, QStringLiteral("Path/File access error"), QStringLiteral("OpenTheLogFile"));
    // Stored only after a successful open, since isOpen takes a non-null file to mean open.
    s.file = std::move(f);
}

void writeStandIn(const QString& line) {
    auto& s = standIn();
    if (!s.file) return;
    if (s.file->write(linkutil::toAnsi(line) + "\r\n") < 0)
        fs::raise(57, QStringLiteral("Device I/O error"), QStringLiteral("LogNonCommsMessage"));
}
} // namespace

CommsLogPort& commsLog() {
    static CommsLogPort port;
    return port;
}

void useStandInCommsLog() {
    auto& p = commsLog();
    p.isOpen = [] { return standIn().file != nullptr; };
    p.open = openStandIn;
    p.close = [] { standIn().file.reset(); };
    p.writeLine = writeStandIn;
    p.setPath = [](const QString& path) { standIn().path = path; };
}

QString logSeparatorLine(const QString& version) {
    // Keeps the last 55 characters, so the version displaces dashes: "1.20" leaves 47 of them
    // before "Ver:1.20".
    return (QString(55, QLatin1Char('-')) + QStringLiteral("Ver:") + version).right(55);
}

QString logDateLine() {
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("Date/Time: ") + now.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm:ss"));
}

void LogNonCommsMessage(const QString& logfile_message) {
    FS_SUB_ARGS("LogNonCommsMessage",
                QStringLiteral("(logfile_message=") + logfile_message + QStringLiteral(")"));
    auto& log = commsLog();
    if (!log.open) useStandInCommsLog();
    // Asked before opening, so that a log someone else already had open stays open afterwards.
    const bool openedHere = !log.isOpen();
    log.open();
    log.writeLine(QString());
    log.writeLine(logSeparatorLine(versionText));
    log.writeLine(logDateLine());
    log.writeLine(QString());
    log.writeLine(logfile_message);
    if (openedHere) log.close();
}

} // namespace startup
