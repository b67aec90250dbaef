#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// Services of other subsystems that the database session calls. Until their owners provide them
// in the core library, they are reached through these hooks, which the owners (or main) fill.
namespace database {

struct NeighbourServices {
    // Deletes a register's dump file and its rows in the per-register tables; false on any failure.
    std::function<bool(const QString& reg_Number, bool DeletePluAndDeptData)> ZotRegisterFromDatabase;
    // Writes one non-comms message block to the comms log.
    std::function<void(const QString& logfile_message)> LogNonCommsMessage;
};

NeighbourServices& neighbours();

namespace detail {
// The stored form of a register number: a dotted address unchanged, else six digits zero-padded,
// Null as 0. Stands in for the link layer's RNFormat until that is in the core library.
QString rnFormat(const QVariant& v);
// 0 for Null or non-numeric, else the number (blanks trimmed).
double nullSafeNum(const QVariant& v);
} // namespace detail

} // namespace database
