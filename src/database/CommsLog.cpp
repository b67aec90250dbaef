#include "database/CommsLog.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/FileFlags.h"
#include "base/FileWriting.h"
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "platform/LogNotice.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace database {

namespace {

std::unique_ptr<QFile>& logFile() {
    static std::unique_ptr<QFile> f;
    return f;
}

std::function<RegisterConnection()>& registerSource() {
    static std::function<RegisterConnection()> s;
    return s;
}

QString registerLine() {
    const RegisterConnection ct = registerSource() ? registerSource()() : RegisterConnection{};
    if (ct.commsType == 1 || ct.commsType == 2)
        return QStringLiteral("ECR ") + base::RNFormat(ct.regno) + QStringLiteral(", ") +
               EcrDescription(ct.regtype) + QStringLiteral(" using TCP/IP");
    return CommsSettings(ct);
}

const QString commsLogName = QStringLiteral("comms log");

void notWritten(const QString& reason) {
    platform::logNotWritten(commsLogName, commsLogPath, reason);
}

// The file under the open log, unbuffered so that a full disk answers the line's own write. A file that
// cannot be opened is told and its lines are skipped; each line tries it again.
bool openLogFile() {
    try {
        base::ClearReadOnlyFlag(commsLogPath);
    } catch (const base::RuntimeError&) {
        // the open below tells why the file cannot be written
    }
    auto f = std::make_unique<QFile>(commsLogPath);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        notWritten(f->errorString());
        return false;
    }
    logFile() = std::move(f);
    return true;
}

} // namespace

void setCurrentRegisterSource(std::function<RegisterConnection()> source) {
    registerSource() = std::move(source);
}

QString logSeparatorLine(const QString& versionText) {
    return (QString(55, QLatin1Char('-')) + QStringLiteral("Ver:") + versionText).right(55);
}

void OpenTheLogFile() {
    FS_SUB("OpenTheLogFile");
    if (commsLogOpen) return;
    ++commsLogFileNo;
    commsLogOpen = true;
    logComms = true;
    (void)openLogFile();
}

void CloseTheLogFile() {
    FS_SUB("CloseTheLogFile");
    if (!commsLogOpen) return;
    logFile().reset();
    commsLogOpen = false;
    logComms = false;
}

void AppendCommsLogLine(const QString& line) {
    if (!commsLogOpen) return;
    if (!logFile() && !openLogFile()) return;
    // A line the disk took in part would have the next record glued onto it: the file ends on a whole line.
    const base::FileRefusal refused = base::appendWholeLines(*logFile(), base::toAnsi(line) + "\r\n");
    if (!refused) return;
    notWritten(refused.reason);
    logFile().reset(); // the next line opens the file again
}

void AppendCommsLogBlock(const QString& lines) {
    FS_SUB("AppendCommsLogBlock");
    const bool openedHere = !commsLogOpen;
    OpenTheLogFile();
    AppendCommsLogLine(lines.endsWith(QLatin1String("\r\n")) ? lines.chopped(2) : lines);
    if (openedHere) CloseTheLogFile();
}

void AppendHeaderToLogFile(bool include_ecr_details, bool ignore_WantToCommsLog) {
    FS_SUB("AppendHeaderToLogFile");
    if (!ignore_WantToCommsLog && !WantToCommsLog) return;
    OpenTheLogFile();
    const QDateTime now = QDateTime::currentDateTime();
    AppendCommsLogLine(QString());
    AppendCommsLogLine(logSeparatorLine(base::versionText));
    AppendCommsLogLine(QStringLiteral("Date/Time: ") + now.toString(QStringLiteral("dd/MM/yyyy")) +
                       QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm:ss")));
    if (include_ecr_details) AppendCommsLogLine(registerLine());
    AppendCommsLogLine(QString());
}

} // namespace database
