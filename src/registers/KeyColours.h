#pragma once

#include <cstdint>

namespace registers {

// The sixteen key colours of the touch-screen keyboard, numbered 1 to 16 as products and departments
// store them, as 0xRRGGBB. Any other number is black.
uint32_t keyColourRgb(int number);

} // namespace registers
