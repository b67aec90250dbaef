#pragma once

#include <QString>

#include <functional>

namespace platform::dao {
class Workspace;
}

// Work on whole database files rather than on the schema: the start-up care of old file names, and
// the emptying of a copied database that becomes a new customer database.
namespace database::housekeeping {

// Runs at start-up when the working database file is missing: gives a database left under an old name
// the current name, insists on the reference database, deletes obsolete files beside the program and
// then upgrades the working database. Shows its message and ends the program when it cannot go on.
void RenameDatabaseFiles();

// Empties the product, department and linked-EAN lists and every per-register table of a database
// that nobody has open, keeps every other table's rows, and compacts the file. True when the file
// existed, was emptied and was compacted; a failure shows nothing, so the caller can say what it means.
[[nodiscard]] bool deleteAllDatabaseData(const QString& DBpath_and_Name);

// The collaborators of the two procedures: the upgrade, the session's compaction and workspace and the
// upgrade's maintenance text by default; tests put their own in. An empty one is skipped.
using UpgradeProcedure = std::function<void(const QString& dbName)>;
using CompactProcedure = std::function<bool(const QString& dbName)>; // false when it failed
using WorkspaceProvider = std::function<platform::dao::Workspace&()>;
using MaintenanceNote = std::function<void(const QString& line)>;

void setUpgradeProcedure(UpgradeProcedure upgrade);     // the schema upgrade of the working database
void setCompactProcedure(CompactProcedure compact);     // a compaction in place without messages
void setWorkspaceProvider(WorkspaceProvider workspace); // the session's workspace
void setMaintenanceNote(MaintenanceNote note);          // the pending "Maint: " lines of the database layer

} // namespace database::housekeeping
