#pragma once

#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// What the upgrade's procedures share: the working database, the result convention of the step
// procedures, and the maintenance text that the version-0 step writes to the comms log.
namespace database::upgrade {

// The working database and the workspace of the session, as the upgrade sees them.
platform::dao::Database& working();
platform::dao::Workspace& workspace();

// The session and schema helpers of the database layer, as the upgrade calls them.
[[nodiscard]] bool openWorking(bool exclusive);
void closeWorking();
void setupForUpdate(bool& databaseSetup, bool skipCompact);
int readVersion(const QString& dbName);
void bumpVersion();
void setVersionNumber(int version); // the program-wide copy the error reports show
[[nodiscard]] bool anyData(const platform::dao::Recordset& rs);
[[nodiscard]] int16_t addSimilarFields(const QString& table, const QString& field, const QString& type,
                                       int count);
[[nodiscard]] int16_t addFieldToAllTables(platform::dao::Database& db, const QString& field,
                                          const QString& type);
[[nodiscard]] int16_t changeRegTypeInAllTables(platform::dao::Database& db, const QString& regNum,
                                               int newType);
bool wantToCommsLog();
void setLogComms(bool on);

// A name from the catalogue or a constant, ready for an SQL text.
QString ident(const QString& name);

// Runs a step procedure's body; 0 when it ran through, else the number of the error that stopped it.
int16_t trapped(const std::function<void()>& body);

// The exact-name table list of a database, system tables included.
bool tableNamed(const platform::dao::Database& db, const QString& name);
// The exact-name test on a table's fields.
bool fieldNamed(const platform::dao::TableDef& td, const QString& name);

// The maintenance text of the version-0 step (`maintLogText`) and its "changed" mark.
namespace maint {
void reset();
void record(const QString& message); // appends the line and marks the database changed
QString text();
bool changed();
} // namespace maint

// Notes about data that an upgrade could not carry over as it stood (a register number too long, a
// direct key without a directory entry); written to the comms log at the end of the run.
namespace notes {
void reset();
void add(const QString& line);
QStringList lines();
} // namespace notes

// Appends a block of "Maint: " lines to the comms log of the current directory's database.
void writeMaintenanceBlock(const QString& lines);

// A test hook: called with each step code before its operation; a test throws from it to inject a
// failure at that point.
using FaultHook = std::function<void(const QString& stepCode)>;
void setFaultHook(FaultHook hook);
void faultPoint(const QString& stepCode);

} // namespace database::upgrade
