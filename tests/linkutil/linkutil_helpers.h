#pragma once

#include "platform/dao/Dao.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QString>

// Small fixtures of the link helpers' tests.
namespace linkutil::fixture {

// Reads an options file of these lines ("usetermfile = True" and the like); the defaults otherwise.
void setOptions(const QByteArray& optionsFile);

// The comms log open on a file of the test's folder while the object lives.
class OpenCommsLog {
public:
    explicit OpenCommsLog(const QString& path);
    ~OpenCommsLog();
};

// A working database of the current schema (the shipped schema's table list) in a fresh folder,
// which is also the current directory, installed as the session's working database.
class WorkingDatabase {
public:
    explicit WorkingDatabase(bool withKeys = true);
    ~WorkingDatabase();
    dao::Database& db() { return database; }
    dao::Workspace& workspace() { return ws; }
    testsupport::WorkDir& dir() { return folder; }
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});

private:
    testsupport::WorkDir folder;
    dao::Workspace ws;
    dao::Database database;
};

// One fds row of register `reg` for `file`, with the given field sizes (numfields = their count).
void addFdsRow(dao::Database& db, const QString& reg, int file, const QList<int>& sizes, int records = 10,
               int label = 2);

} // namespace linkutil::fixture
