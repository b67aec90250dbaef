#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// The numbers of a register's TCP/IP settings as the editor shows and takes them: conversion rates in
// whole millionths, point values in whole counts of the smallest point unit, transaction IDs as grouped
// whole numbers. Every conversion works on the decimal text, never through a double, so 8.2 is 8200000
// millionths and 0.29 points at two decimals are 29 units. One locale gives the decimal and group
// separators for both directions.
namespace tcpconfig {

// A decimal number as typed: its sign and digits, without separators.
struct DecimalText {
    bool negative = false;
    QString whole;    // digits before the decimal separator (may be empty: ".5")
    QString fraction; // digits after it
};

// Reads blanks around, one sign, digits grouped in threes by the locale's group separator or not at
// all, and at most one decimal separator. Anything else (a word, "nan", "inf", an exponent) is not a
// number.
std::optional<DecimalText> readDecimal(const QString& text, const QLocale& locale);

enum class Rounding { HalfEven, HalfAwayFromZero };

// The value times 10^decimals rounded to a whole number; no value when it is too large to be any of
// the numbers here (more than twelve whole digits).
std::optional<int64_t> scaledValue(const DecimalText& d, int decimals, Rounding rounding);

// True when the value lies below 0 or above high / 10^decimals, compared exactly before any rounding.
bool outsideRange(const DecimalText& d, int64_t high, int decimals);

// An entry checked against the range 0 .. high (high in units of 10^-decimals) and rounded to that
// many decimals; no value when the text is not a number or lies outside the range.
std::optional<int64_t> rangedEntry(const QString& text, int64_t high, int decimals, Rounding rounding,
                                   const QLocale& locale);

// n / 10^decimals with exactly `decimals` decimals, at least intDigits whole digits, no grouping.
QString fixedText(int64_t n, int decimals, int intDigits, const QLocale& locale);

// Conversion rates: 0 to 999.999999, stored as millionths.
inline constexpr int rateDecimals = 6;
inline constexpr int64_t rateHigh = 999'999'999;
std::optional<int64_t> rateEntry(const QString& text, const QLocale& locale);
QString rateEntryText(int64_t millionths, const QLocale& locale); // "000.000000": an accepted entry
QString rateShownText(int64_t millionths, const QLocale& locale); // "0.000000": a loaded rate

// Point values: 0 to 999999 in the smallest unit, shown at 0, 1 or 2 decimals.
inline constexpr int64_t levelHigh = 999'999;
int pointsDivisorOf(int pointsDecimals); // 1, 10 or 100; decimals outside 0..2 count as 0
QString dispNum(int64_t stored, int pointsDecimals, const QLocale& locale);
std::optional<int64_t> levelEntry(const QString& text, int pointsDecimals, const QLocale& locale);

// Transaction IDs: whole numbers 0 to 1000000, shown grouped ("##,##0").
inline constexpr int64_t transIdHigh = 1'000'000;
std::optional<int64_t> transIdEntry(const QString& text, const QLocale& locale);
QString groupedText(int64_t n, const QLocale& locale);

// A whole number of plain digits from 0 to high, blanks around allowed; an empty text is 0.
std::optional<int64_t> wholeEntry(const QString& text, int64_t high);

} // namespace tcpconfig
