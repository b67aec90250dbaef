#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// Readers of the numbers and keys in sales records. Records come from the register: every reader
// answers nullopt for text outside its form rather than guessing, and the handler then reports the
// record instead of writing a line.
namespace sales {

// Signed BCD: the decimal number written by every digit but the last, negative when the last is
// "D". At least one digit before the sign; nullopt for any other character.
std::optional<int64_t> signedBcd(QByteArrayView digits);

// One amount and quantity of a counter field: hex digits 1-10 the amount in hundredths, then
// `quantityDigits` digits of quantity (8 on item and department counters, 6 on the others).
struct Counter {
    int64_t amount = 0; // currency in ten-thousandths
    int64_t quantity = 0;
};
std::optional<Counter> counterOf(QByteArrayView field, int quantityDigits);

// A key made of decimal digits read as a whole number and written back without leading zeros.
std::optional<QString> wholeNumberKey(QByteArrayView key);
// A key of hex digits as received, or without its leading zeros ("0" when nothing remains).
std::optional<QString> hexKey(QByteArrayView key);
std::optional<QString> hexKeyWithoutLeadingZeros(QByteArrayView key);

// An unsigned number of hex pairs, the first pair most significant (at most four pairs).
std::optional<uint32_t> unsignedHexNumber(QByteArrayView pairs);

} // namespace sales
