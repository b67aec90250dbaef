/*
 * Cuts numbers to a fixed width from the right: hexText(-1, 4) gives FFFF, and decimalText(-5, 3)
 * builds -005 and returns 005.
 */
#include "link/NumberText.h"

namespace comms {

QByteArray hexText(int64_t value, int digits) {
    const QByteArray text = "00000000" + QByteArray::number(uint32_t(value), 16).toUpper();
    return digits <= 0 ? QByteArray() : text.right(digits);
}

QByteArray decimalText(int64_t value, int digits) {
    if (digits <= 0) return {};
    QByteArray text = QByteArray::number(value < 0 ? -value : value).rightJustified(digits, '0');
    if (value < 0) text.prepend('-');
    return text.right(digits);
}

} // namespace comms
