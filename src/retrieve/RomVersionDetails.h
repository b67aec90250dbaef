#pragma once

#include "registers/RomVersionDialog.h"

#include <QString>

// The register set-up form's values as the firmware dialog shows them.
namespace retrieve {

using registers::RomVersionDetails;

// The register number of a register list entry: the text up to its first blank, or all of it.
QString registerNumberOfEntry(const QString& entry);
// The name shown for a register: "Not Named" for an empty one.
QString registerNameShown(const QString& name);

} // namespace retrieve
