#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Clearing (Z) of a register's sales totals by report jobs: one "/32-" job per kind of sales, in a
// fixed order (clerk, cashier, PLU, EAN, transaction, hourly, customer). A kind that fails stops
// the kinds after it, which are reported as skipped.
namespace sales {

using runstate::comms_t;

// True when every section that was due ran and the register accepted its job (the customer job of the
// models other than the KV-360 and KV-380 also when answered -1), or when option 39 "Skip Duzuz ZRIC"
// is on; False when a section failed or was skipped, a due customer part of a KV-360 or KV-380
// included, and when the register's directory has no PLU file (nothing is sent then, no row written).
bool ZedTheRegister(comms_t& ct, bool include_clerks);
// The two customer clearing jobs of the KV-360 and KV-380.
bool Clear380CustomerSales1(comms_t& ct);
bool Clear380CustomerSales2(comms_t& ct);

enum class ClearKind { Clerk, Cashier, Plu, Ean, Transaction, Hourly, Customer, Customer1, Customer2 };

// The text of one clearing job. `reportNumber` is the kind's four-character report number as
// z2modeParam gives it (unused where the job is fixed); `pluCodeDigits` sizes the PLU code range.
QByteArray clearingJobText(ClearKind kind, int regtype, int printDigit, const QString& reportNumber,
                           int pluCodeDigits);
// The discernment code the KV-360 and KV-380 report a kind's job done by; 0 for none.
int16_t discernmentCode(ClearKind kind, int regtype);
// The PLU code range part: "//", d - 1 zeros, "1-", d nines, "/".
QByteArray pluCodeRange(int pluCodeDigits);

} // namespace sales
