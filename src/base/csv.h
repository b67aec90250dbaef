#pragma once

#include "base/VbValues.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>

// The program-wide fields of the last comma-separated line (or database row) scanned.
namespace base {

inline constexpr int csvMaxFields = 256;

// An element holds text, the empty value (vbEmpty(): no characters stored), or after dataSource_scan a
// field value of a row. Readers take them right after the scan that filled them.
inline std::array<QVariant, csvMaxFields> csvFields;
inline int16_t csvFieldCount = 0;

// Splits one line (without its line end) into csvFields. False for a quote still open at the end of
// the line or for more than csvMaxFields fields.
[[nodiscard]] bool ScanCSV(const QString& line);

} // namespace base
