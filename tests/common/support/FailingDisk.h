#pragma once

#include <QString>

#include <functional>

// A disk under the database engine that refuses writes from a moment on: while it lives, the process's
// default SQLite file system passes everything to the real one, except that once told to fail, every
// write to a file whose name holds the given text answers the given code (SQLITE_IOERR_WRITE,
// SQLITE_FULL), as a failing or full disk does. Connections opened while it lives use it, and it sees
// the statements they run.
//
// It can also stand for a medium the program may not write, where the tests run as root and the mode
// of a file does not stop them. It answers as the real file system does: a database file asked for
// writing that may only be read opens for reading only; where no file may be made, the engine's files
// beside the database (its write-ahead log, the log's shared memory, a journal) cannot be opened.
class FailingDisk {
public:
    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // A refused write leaves `systemError` in errno, as the system's call does, where the engine reads
    // why: SQLITE_IOERR_WRITE with EFBIG for a file at its size limit, EDQUOT for a full quota, EIO
    // for a failing disk. 0 leaves errno as it was.
    void failWrites(int code, const QString& fileNamePart = {}, int systemError = 0);
    // The same from the moment a statement whose text holds `statementPart` begins, for a refusal of that
    // very statement (the engine writes while a statement runs where its page cache is too small to hold
    // the transaction's pages; else the refusal comes at the commit).
    void failWritesFrom(const QString& statementPart, int code, const QString& fileNamePart = {});
    // Any change of this disk, made from the moment a statement whose text holds `statementPart` begins.
    void changeFrom(const QString& statementPart, std::function<void()> change);
    // A disk with room for so many bytes more, then full (SQLITE_FULL).
    void roomFor(qint64 bytes, const QString& fileNamePart);

    enum class ReadOnly {
        File,   // the database file may only be read; its folder takes new files
        Folder, // the file may be written, but its folder takes no new file
    };
    // For files opened from now on whose name holds the text.
    void makeReadOnly(ReadOnly what, const QString& fileNamePart);
    // The engine's files beside a database whose name holds the text cannot be made, the system
    // answering `systemError`: ENOSPC on a full disk, EIO on a failing one (EACCES is the folder that
    // takes no new file).
    void refuseFilesBeside(const QString& fileNamePart, int systemError);
    // Files opened from now on whose name holds the text lie where programs can share no memory, which
    // the write-ahead log's index needs: the engine answers a switch to the log with its old journal.
    void shareNoMemory(const QString& fileNamePart);

    void heal(); // writes and openings go through again
};
