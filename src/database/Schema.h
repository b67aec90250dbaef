#pragma once

#include "platform/dao/Dao.h"

#include <QString>

// Existence tests and field adders of the schema upgrade. The tests compare names exactly, case
// included, although the engine itself ignores case; the whole-database walks skip the system
// tables (names beginning "MSys") and DatabaseVersion.
namespace database {

bool findTbl(const platform::dao::Database& db, const QString& tname);
bool findField(const platform::dao::TableDef& td, const QString& fname);
bool findRelation(const platform::dao::Database& db, const QString& rname);

// Field type codes as the upgrade passes them: "1" Yes/No, "3" Integer (16-bit), "4" Long, "5" Currency,
// "10" Text (always allowing zero-length strings).
int AddFieldToAllTables(const platform::dao::Database& db, const QString& field_Name,
                        const QString& field_Type);
int dbuAddSimilarFieldsToTable(const QString& table_Name, const QString& field_Name,
                               const QString& field_Type, int number_of_Fields);

QString GetFileBaseName(const QString& FileName, bool IncludePath = false);

// True for the tables the whole-database walks leave out.
bool isSkippedTable(const QString& name);

} // namespace database
