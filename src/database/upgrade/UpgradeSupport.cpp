/*
 * Gives the upgrade procedures one way into the database layer: thin forwards to its global
 * session, schema helpers and flags, so the steps need no session state of their own. Schema
 * helpers that report a result hand it back as int16_t, and trapped turns a thrown RuntimeError
 * into the same convention, with zero for success. The maintenance text and the notes pile up in
 * file-level variables until the next reset, so a run has to reset both before it records
 * anything.
 */
#include "database/upgrade/UpgradeSupport.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/RegisterOps.h"
#include "database/Schema.h"
#include "database/Session.h"
#include "database/Version.h"
#include "database/upgrade/UpgradeValues.h"

#include <QDateTime>
#include <QDir>

namespace database::upgrade {

// ---- The session of the working database, kept by the database layer -----------------------------

platform::dao::Database& working() {
    return database::dbWorking;
}
platform::dao::Workspace& workspace() {
    return database::dbWorkspace;
}

bool openWorking(bool exclusive) {
    return database::OpenTavikDbase(exclusive);
}
void closeWorking() {
    database::CloseTavikDbase();
}
void setupForUpdate(bool& databaseSetup, bool skipCompact) {
    database::SetupDatabaseForUpdate(databaseSetup, skipCompact);
}
int readVersion(const QString& dbName) {
    return database::GetDatabaseVersion(dbName);
}
void bumpVersion() {
    database::BumpDatabaseVersion();
}
void setVersionNumber(int version) {
    database::dbVersionNumber = version;
}
bool anyData(const platform::dao::Recordset& rs) {
    return database::AnyData(rs);
}

int16_t addSimilarFields(const QString& table, const QString& field, const QString& type, int count) {
    return static_cast<int16_t>(database::dbuAddSimilarFieldsToTable(table, field, type, count));
}
int16_t addFieldToAllTables(platform::dao::Database& db, const QString& field, const QString& type) {
    return static_cast<int16_t>(database::AddFieldToAllTables(db, field, type));
}
int16_t changeRegTypeInAllTables(platform::dao::Database& db, const QString& regNum, int newType) {
    return static_cast<int16_t>(database::ChangeRegTypeInAllTables(db, regNum, newType));
}

bool wantToCommsLog() {
    return database::WantToCommsLog;
}
void setLogComms(bool on) {
    database::logComms = on;
}

// ---- Shared helpers ------------------------------------------------------------------------------

QString ident(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Work the body did before the error stays in the open transaction; nothing is undone here, so the
// caller has to pass a non-zero result on. Exceptions of unrelated types are not caught.
int16_t trapped(const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const base::RuntimeError& e) {
        // An error that carries number 0 would read as success, so it is reported as -1.
        return static_cast<int16_t>(e.number() != 0 ? e.number() : -1);
    }
}

bool tableNamed(const platform::dao::Database& db, const QString& name) {
    return database::findTbl(db, name);
}
bool fieldNamed(const platform::dao::TableDef& td, const QString& name) {
    return database::findField(td, name);
}

namespace maint {
namespace {
QString gText;
} // namespace
void reset() {
    gText.clear();
    // The mark is the database layer's own flag, so this clears it for its other readers too.
    database::bDatabaseChanged = false;
}
void record(const QString& message) {
    gText += message + QStringLiteral("\r\n");
    database::bDatabaseChanged = true;
}
QString text() {
    return gText;
}
bool changed() {
    return database::bDatabaseChanged;
}
} // namespace maint

namespace notes {
namespace {
QStringList gLines;
}
void reset() {
    gLines.clear();
}
void add(const QString& line) {
    gLines << line;
}
QStringList lines() {
    return gLines;
}
} // namespace notes

void writeMaintenanceBlock(const QString& lines) {
    // A path set earlier is kept. The fallback has no directory, which places the log in the
    // current directory, and it stays set for later calls.
    if (database::commsLogPath.isEmpty())
        database::commsLogPath = base::programShortName + QStringLiteral("Log.Txt");
    database::AppendCommsLogBlock(maintenanceBlock(base::versionText, QDateTime::currentDateTime(), lines));
}

namespace {
FaultHook gFaultHook;
}
void setFaultHook(FaultHook hook) {
    gFaultHook = std::move(hook);
}
void faultPoint(const QString& stepCode) {
    // With no hook set, the state at start, this does nothing; an exception from the hook passes
    // straight to the caller.
    if (gFaultHook) gFaultHook(stepCode);
}

} // namespace database::upgrade
