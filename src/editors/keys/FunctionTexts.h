#pragma once

#include "platform/dao/DaoPaged.h"

#include <QString>

#include <cstdint>

// The function texts of a register (table FuncText: per function number the text as retrieved and
// the current text). Only the current text is ever written.
namespace editors::keys {

// The grid's rows: "F-NO", "ECR Original", "Function Text", in function-number order.
platform::dao::PagedSource functionTextList(const QString& reg);
// The longest text the current-text column holds.
int functionTextLimit();
// Writes the current text of one function; false (nothing written) when the row is gone.
[[nodiscard]] bool writeFunctionText(const QString& reg, int32_t funcNo, const QString& text);

} // namespace editors::keys
