#pragma once

#include <QString>

#include <optional>

// The locale-aware number conversions that the options and link files are read with: blanks around
// the number are allowed, a fraction rounds to the nearest whole number and a half to the even one.
namespace base {

std::optional<double> textToDouble(const QString& text);
std::optional<qint32> textToLong(const QString& text);    // 32-bit whole number
std::optional<qint16> textToInteger(const QString& text); // 16-bit whole number
bool textIsNumeric(const QString& text);

} // namespace base
