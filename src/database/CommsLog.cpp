#include "database/CommsLog.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/FileFlags.h"
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"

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
    base::ClearReadOnlyFlag(commsLogPath);
    auto f = std::make_unique<QFile>(commsLogPath);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append))
        base::raise(75, QStringLiteral("Path/File access error"), QStringLiteral("OpenTheLogFile"));
    logFile() = std::move(f);
    commsLogOpen = true;
    logComms = true;
}

void CloseTheLogFile() {
    FS_SUB("CloseTheLogFile");
    if (!commsLogOpen) return;
    logFile().reset();
    commsLogOpen = false;
    logComms = false;
}

void AppendCommsLogLine(const QString& line) {
    if (!commsLogOpen || !logFile()) return;
    const QByteArray bytes = base::toAnsi(line) + "\r\n";
    if (logFile()->write(bytes) != bytes.size() || !logFile()->flush())
        base::raise(57, QStringLiteral("Device I/O error"), QStringLiteral("AppendCommsLogLine"));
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
