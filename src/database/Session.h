#pragma once

#include "platform/dao/Dao.h"

#include <QString>

#include <functional>
#include <optional>

// The session on the working database: one connection kept open between operations, reopened only
// when the mode changes, closed for a compaction and opened exclusively for a schema upgrade.
namespace database {

inline platform::dao::Workspace dbWorkspace; // the program's workspace; the main window's load logs it in
inline platform::dao::Database dbWorking;    // none until OpenTavikDbase
inline bool dbWorkingOpen = false;
inline bool dbWorkingExclusive = false;
// Counts the openings of the working database, so that what was read from it before (the cached
// directory entry) is not taken for what it holds after it was opened again.
inline quint64 dbWorkingOpenings = 0;

[[nodiscard]] bool OpenTavikDbase(bool exclusive = false);
void CloseTavikDbase();

// True after a good compaction and when the user cancels the confirmation; false after a failure.
[[nodiscard]] bool CompactOrRepairTheSecureDatabase(bool repair, bool unconditional, bool message_required,
                                                    const QString& dBase_Name,
                                                    const QString& startup_message = QString());
void SetupDatabaseForUpdate(bool& databaseSetup, bool skipCompact = false);

[[nodiscard]] bool AnyData(const platform::dao::Recordset& rs);

// Why the database at `path` cannot be written (a read-only medium, a file or folder the program may not
// write, a full or failing disk), in words that name the file; nothing when it can be, or when opening it
// fails otherwise. The database must not be open exclusively.
[[nodiscard]] std::optional<QString> whyNotWritable(const QString& path);

// The temporary copy of a compaction: beside the database, so the final rename cannot cross file systems.
QString compactedPathFor(const QString& dBase_Name);

// The hourglass while the session works; the main window installs the handler that sets the pointer.
void setBusyPointerHandler(std::function<void(bool busy)> handler);
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace database
