#pragma once

#include <cstdint>

// Which register files hold the clerk and the cashier presets of each model. The sales read and
// the clearing take their clerk and cashier files from here, and so do the directories synthesised
// for the small models. The sales of each kind are in the file after its preset file.
namespace linkutil {

// 0 for a model without such a file; a type code the table does not list takes its last row.
void setClerkFileDefinitions(int16_t reg_Type, int16_t& clerkFn, int16_t& cashierFn);

} // namespace linkutil
