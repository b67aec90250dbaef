#pragma once

#include <QString>

// A disk under the database engine that refuses writes from a moment on: while it lives, the process's
// default SQLite file system passes everything to the real one, except that once told to fail, every
// write to a file whose name holds the given text answers the given code (SQLITE_IOERR_WRITE,
// SQLITE_FULL), as a failing or full disk does. Connections opened while it lives use it.
class FailingDisk {
public:
    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    void failWrites(int code, const QString& fileNamePart = {});
    void heal();
};
