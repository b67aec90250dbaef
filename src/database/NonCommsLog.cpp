/*
 * Builds a whole message block, with separator, date line and text, and hands it to the comms log
 * in one piece.
 */
#include "database/NonCommsLog.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"

#include <QDateTime>

namespace database {

QString logDateLine() {
    // The clock is read once, so date and time cannot fall on different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("Date/Time: ") + now.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm:ss"));
}

void LogNonCommsMessage(const QString& logfile_message) {
    FS_SUB_ARGS("LogNonCommsMessage",
                QStringLiteral("(logfile_message=") + logfile_message + QStringLiteral(")"));
    const QString crLf = QStringLiteral("\r\n");
    database::AppendCommsLogBlock(crLf + database::logSeparatorLine(base::versionText) + crLf +
                                  logDateLine() + crLf + crLf + logfile_message + crLf);
}

} // namespace database
