#include "startup/CommsLogPort.h"

#include "database/CommsLog.h"
#include "errortrap/FailSafe.h"
#include "startup/ProgramNames.h"

#include <QDateTime>

namespace startup {

CommsLogPort& commsLog() {
    static CommsLogPort port;
    return port;
}

void useStandInCommsLog() {
    // The comms log is the database session's: this port only names its operations.
    auto& p = commsLog();
    p.isOpen = [] { return database::commsLogOpen; };
    p.open = database::OpenTheLogFile;
    p.close = database::CloseTheLogFile;
    p.writeLine = database::AppendCommsLogLine;
    p.setPath = [](const QString& path) { database::commsLogPath = path; };
}

QString logSeparatorLine(const QString& version) { return database::logSeparatorLine(version); }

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
