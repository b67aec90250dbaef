#pragma once

#include "base/FileRefusal.h"

#include <QByteArrayView>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

#include <memory>

// An export file written whole or not at all: the bytes go to a temporary file beside the target, which
// replaces the target only when everything was written. A failure at any step keeps the old file.
// Failures are the run-time error numbers the program reports for files: 70 permission denied (also
// a read-only target), 75 path/file access error, 76 path not found, 52 bad file name, 61 disk full,
// 57 a disk that failed.
namespace linkutil {

// The number of a file at `path` that cannot be created or written; `refusal` is what its device said.
int fileWriteError(const QString& path, const base::FileRefusal& refusal);

class ExportFile {
public:
    [[nodiscard]] int open(const QString& path); // 0 or the error number
    [[nodiscard]] int write(QByteArrayView bytes);
    [[nodiscard]] int commit();
    void cancel(); // drops the temporary file; also what destruction without commit does

private:
    std::unique_ptr<QSaveFile> file;
    QString target;
};

// "Permission denied opening file " + path + "." for 70, else "Exporting data to file " + path +
// " was not successful (Error " + number + ").", and what the disk did when it was the cause; OK only,
// the default title. `shownPath` as it is shown.
void reportExportFileError(int number, const QString& shownPath);

} // namespace linkutil
