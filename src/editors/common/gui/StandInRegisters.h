#pragma once

#include <cstdint>

class QComboBox;

// Stand-in for the key colours of the register subsystem, with their agreed declarations, until that
// subsystem provides them. Delete this file then and include the key-colour header.
namespace registers {

void GetKeyColour(QComboBox* cb, int16_t& Index);
uint32_t keyColourRgb(int number);

} // namespace registers
