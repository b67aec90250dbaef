#pragma once

#include <QString>

// The "Delete Files" commands: every file of the current folder (the database folder) that matches a
// name pattern, without regard to letter case, deleted after a confirmation.
namespace datafiles {

struct FileDeletionTexts {
    QString confirm; // the OK/Cancel question, Cancel the default
    QString confirmTitle;
    QString deleted;    // all matching files deleted
    QString noneFound;  // no file matched
    QString notDeleted; // heads the names of files that could not be deleted
};

void deleteMatchingFiles(const QString& pattern, const FileDeletionTexts& texts);

} // namespace datafiles
