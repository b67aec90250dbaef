#pragma once

#include "runstate/comms_t.h"

#include <QDateTime>
#include <QString>

// The sales collection run: every kind of sales of one register into one sales CSV file, kind by
// kind, and on a Z read the clearing of the register once the file is safely on disk.
namespace sales {

// True only when the last step that ran returned 1 and, on a Z read, the register was cleared.
// The file is created anew at sales_FileName; a register is cleared only when every step read its
// kind in full and the file was committed.
bool CallInSales(runstate::comms_t& ct, const QString& sales_FileName, const QDateTime& dtSales,
                 bool clearSales, bool clearClerks, bool callClerks);

} // namespace sales
