#pragma once

#include <cstdint>

class QComboBox;

namespace registers {

// Paints a closed colour box in the key colour of list position Index: Index is raised by one in place
// (the colour's number) and the box's background and text both take that colour, black outside 1..16.
void GetKeyColour(QComboBox* cb, int16_t& Index);

} // namespace registers
