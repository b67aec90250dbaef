#pragma once

#include <QString>

// The schema version record: table DatabaseVersion, one Long field, first row only.
namespace database {

inline constexpr int currentDatabaseVersion = 38;
inline int dbVersionNumber = 0;       // as last read by the upgrade or raised by the last increment
inline bool bDatabaseChanged = false; // the current upgrade changed the database ("maintenanceDone")

int GetDatabaseVersion(const QString& dbToChk);
void BumpDatabaseVersion();

} // namespace database
