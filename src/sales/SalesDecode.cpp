/*
 * Turns the digit text of sales record fields into numbers and key texts. Size and characters are
 * tested before a value is built, so the conversion loops need no error path of their own.
 * counterOf reads both its halves through signedBcd, and a failure in either fails the whole
 * counter. No state is kept between calls.
 */
#include "sales/SalesDecode.h"

#include <limits>

namespace sales {

namespace {
bool isDecimal(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDecimal(c) || (c >= 'A' && c <= 'F');
}
bool allOf(QByteArrayView text, bool (*test)(char)) {
    for (const char c : text)
        if (!test(c)) return false;
    return true;
}
constexpr int amountDigits = 10;
constexpr int maxBcdDigits = 18; // every value of 18 decimal digits fits 64 bits
} // namespace

std::optional<int64_t> signedBcd(QByteArrayView digits) {
    // The size includes the sign character. With at most 18 digits before it, the sum below cannot
    // overflow.
    if (digits.size() < 2 || digits.size() - 1 > maxBcdDigits) return std::nullopt;
    const QByteArrayView number = digits.first(digits.size() - 1);
    if (!allOf(number, isDecimal)) return std::nullopt;
    int64_t value = 0;
    for (const char c : number)
        value = value * 10 + (c - '0');
    return digits.back() == 'D' ? -value : value;
}

std::optional<Counter> counterOf(QByteArrayView field, int quantityDigits) {
    // Both lengths include a sign character; a longer field is accepted and its tail ignored.
    if (field.size() < amountDigits + quantityDigits) return std::nullopt;
    const std::optional<int64_t> hundredths = signedBcd(field.first(amountDigits));
    const std::optional<int64_t> quantity = signedBcd(field.sliced(amountDigits, quantityDigits));
    if (!hundredths || !quantity) return std::nullopt;
    // Hundredths become ten-thousandths: 000012500D reads as -12500 and is stored as -1250000.
    return Counter{*hundredths * 100, *quantity};
}

std::optional<QString> wholeNumberKey(QByteArrayView key) {
    if (key.isEmpty() || !allOf(key, isDecimal)) return std::nullopt;
    qsizetype first = 0;
    // Stops at the last digit, so 0000 gives 0 and not an empty key.
    while (first + 1 < key.size() && key[first] == '0')
        ++first;
    return QString::fromLatin1(key.sliced(first));
}

std::optional<QString> hexKey(QByteArrayView key) {
    if (key.isEmpty() || !allOf(key, isHex)) return std::nullopt;
    return QString::fromLatin1(key);
}

std::optional<QString> hexKeyWithoutLeadingZeros(QByteArrayView key) {
    if (key.isEmpty() || !allOf(key, isHex)) return std::nullopt;
    qsizetype first = 0;
    while (first + 1 < key.size() && key[first] == '0')
        ++first;
    return QString::fromLatin1(key.sliced(first));
}

std::optional<uint32_t> unsignedHexNumber(QByteArrayView pairs) {
    // Eight digits fill 32 bits exactly. isHex refuses lower-case letters, which the arithmetic
    // below could not convert. 01F4 gives 500.
    if (pairs.isEmpty() || pairs.size() % 2 != 0 || pairs.size() > 8 || !allOf(pairs, isHex))
        return std::nullopt;
    uint32_t value = 0;
    for (const char c : pairs)
        value = value * 16 + uint32_t(isDecimal(c) ? c - '0' : c - 'A' + 10);
    return value;
}

} // namespace sales
