/*
 * Holds one notice for each log file that refused a write and shows them later. logNotWritten()
 * only queues; tellHeldLogNotices() empties the queue through the prompter. Both lists last as
 * long as the process, so a file once noted is not queued again.
 */
#include "platform/LogNotice.h"

#include "platform/Prompter.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace platform {

namespace {

QSet<QString>& toldFiles() {
    static QSet<QString> files;
    return files;
}

QStringList& held() {
    static QStringList notices;
    return notices;
}

} // namespace

void logNotWritten(const QString& log, const QString& path, const QString& reason) {
    const QString file = QFileInfo(path).absoluteFilePath();
    if (toldFiles().contains(file)) return;
    toldFiles().insert(file);
    held() << QStringLiteral("The ") + log + QStringLiteral(" '") + file +
                  QStringLiteral("' could not be written: ") + reason +
                  QStringLiteral(".  The lines it could not take are lost; the next line tries the file "
                                 "again.");
}

void tellHeldLogNotices() {
    // The prompt lets events run, and their procedures end here too.
    static bool telling = false;
    if (telling) return;
    // The destructor clears the flag even when the prompt leaves by an exception, so later notices
    // are not blocked.
    struct Telling {
        Telling() { telling = true; }
        ~Telling() { telling = false; }
    } guard;
    // The queue is tested again after each box, so a notice added while one was open is shown too.
    while (!held().isEmpty())
        prompter().msgBox(held().takeFirst(), vbExclamation, QStringLiteral("Log File Not Written"));
}

} // namespace platform
