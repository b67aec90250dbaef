/*
 * Asks for confirmation, removes the files of the process's current folder that match one name
 * pattern, and ends with a single message: none found, some kept, or all deleted. The folder is
 * whatever is current at the call, so it has to be set beforehand.
 */
#include "datafiles/FileDeletion.h"

#include "platform/Prompter.h"

#include <QDir>
#include <QStringList>

namespace datafiles {

void deleteMatchingFiles(const QString& pattern, const FileDeletionTexts& texts) {
    auto& ask = platform::prompter();
    const QString resultTitle = QStringLiteral("Delete Files Result");
    if (ask.msgBox(texts.confirm, platform::vbOKCancel + platform::vbQuestion + platform::vbDefaultButton2,
                   texts.confirmTitle) != platform::vbOK)
        return;
    // Name filters of a QDir match without regard to case unless told otherwise.
    QDir folder = QDir::current();
    // entryList gives bare names without a path, so they are removed through the same QDir.
    const QStringList files = folder.entryList({pattern}, QDir::Files | QDir::Hidden);
    if (files.isEmpty()) {
        ask.msgBox(texts.noneFound, platform::vbExclamation, resultTitle);
        return;
    }
    // A file that cannot be removed is noted and the loop goes on with the rest.
    QStringList kept;
    for (const QString& f : files)
        if (!folder.remove(f)) kept << f;
    if (!kept.isEmpty()) {
        ask.msgBox(texts.notDeleted + QStringLiteral("\r\n\r\n") + kept.join(QStringLiteral("\r\n")),
                   platform::vbExclamation, resultTitle);
        return;
    }
    ask.msgBox(texts.deleted, platform::vbInformation, resultTitle);
}

} // namespace datafiles
