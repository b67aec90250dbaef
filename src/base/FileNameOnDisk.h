#pragma once

#include <QDir>
#include <QString>

// Files that the program names in other letters than they have on the disk: the file systems the
// program came from ignored letter case, so "PalquinLog.txt" is the comms log "PalquinLog.Txt".
namespace base {

// The name, as the disk has it, of the entry of the given kind in `folder` called `name` without regard
// to letter case (the exact spelling first); empty when there is none. By default a folder of that name
// counts too, so that a caller about to replace or delete the file meets it rather than a second file
// beside it.
QString fileNameOnDisk(const QString& folder, const QString& name, QDir::Filters kind = QDir::AllEntries);

} // namespace base
