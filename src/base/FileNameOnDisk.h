#pragma once

#include <QString>

// Files that the program names in other letters than they have on the disk: the file systems the
// program came from ignored letter case, so "PalquinLog.txt" is the comms log "PalquinLog.Txt".
namespace base {

// The name, as the disk has it, of the file in `folder` called `name` without regard to letter case
// (the exact spelling first); empty when there is none.
QString fileNameOnDisk(const QString& folder, const QString& name);

} // namespace base
