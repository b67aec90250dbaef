#pragma once

#include <QString>

#include <cstdint>

// The member summary's data: the report table TLogReport of the T-Log server's database
// "KelvoTLog.mdb" (in the folder of option 40), rebuilt from its TLogData lines that carry a member,
// each with the location its register belongs to and, on product lines, the product's description.
// Registers and products are found in the location databases that LocationMaster of the working
// database lists.
namespace sales {

inline const QString tlogDatabaseName = QStringLiteral("KelvoTLog.mdb");
inline const QString noLocation = QStringLiteral("*** No Location ***");

// The T-Log database in `folder` (the current folder when it is empty), its name matched without
// regard to case; empty when there is none.
QString findTLogDatabase(const QString& folder);

// Rebuilds TLogReport in one transaction. True when the T-Log database was found, also when the user
// stopped at a location database that is missing (TLogReport then keeps its rows); False after the
// missing-file message. *rebuilt tells whether TLogReport now holds the new rows.
bool doTLogReport(bool* rebuilt = nullptr);

// The location databases (opened read-only) and their registers; False when the user chose to stop
// at a missing one.
bool buildRegisterList();
// The first register-list entry of exactly this number; -1 for none.
int16_t findRegisterNumber(const QString& regnum);
// Closes every location database and empties the list of them.
void closeDatabases();

} // namespace sales
