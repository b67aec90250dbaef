#pragma once

#include "platform/dao/Dao.h"
#include "support/TestSupport.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace testsupport {

// A working database of the current schema (the shipped schema's table list) in a fresh folder,
// which is also the current directory, installed as the session's working database.
class WorkingDatabase {
public:
    explicit WorkingDatabase(bool withKeys = true);
    ~WorkingDatabase();
    platform::dao::Database& db() { return database; }
    platform::dao::Workspace& workspace() { return ws; }
    WorkDir& dir() { return folder; }
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});

private:
    WorkDir folder;
    platform::dao::Workspace ws;
    platform::dao::Database database;
};

// One fds row of register `reg` for `file`, with the given field sizes (numfields = their count).
void addFdsRow(platform::dao::Database& db, const QString& reg, int file, const QList<int>& sizes,
               int records = 10, int label = 2);

} // namespace testsupport
