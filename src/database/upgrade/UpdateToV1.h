#pragma once

// The version-0 step of the schema upgrade: the structure update of a database of the oldest layout.
// Runs inside the ladder's transaction with the working database open exclusively; leaves the working
// database closed. Each change is made only where it is missing and recorded as a "Maint: " line,
// which goes to the comms log as one block when comms logging is wanted.
namespace database::upgrade {

void UpdateDatabaseStructureToV1();

} // namespace database::upgrade
