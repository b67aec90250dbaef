#pragma once

#include <QString>

// The schema upgrade ladder: brings the working database (`databasePath`) from the version it holds
// to the current one, one version per transaction with the database opened exclusively (version 7
// commits its first table alone and runs the rest shared), then runs the clean-up every call performs.
// A version without a step (a higher one, or a negative one) is current. Returns with the working
// database closed, or ends the program (refused read-only file, failed compaction, failed step) after
// showing why.
namespace database::upgrade {

constexpr int kCurrentVersion = 38;

void updateDatabaseVersion(const QString& dbName);

} // namespace database::upgrade
