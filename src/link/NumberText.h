#pragma once

#include <QByteArray>
#include <cstdint>

// Fixed-width number texts of this subsystem's builders: the rightmost `digits` characters,
// leading zeros added (hex: at most eight), as the register's texts need them.
namespace comms {

QByteArray hexText(int64_t value, int digits);     // negative values in 32-bit two's complement
QByteArray decimalText(int64_t value, int digits); // a negative value loses its sign when cut

} // namespace comms
