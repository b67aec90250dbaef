#include "registers/KeyColours.h"

namespace registers {

uint32_t keyColourRgb(int number) {
    // Blue, Green, Light Blue, Red, Magenta, Brown, Light Grey, Grey, Cyan, Light Green, Light Cyan,
    // Light Red, Light Magenta, Yellow, White, Black: the order of the editors' colour lists.
    static constexpr uint32_t palette[16] = {0x0000FF, 0x00FF00, 0x8080FF, 0xFF0000, 0xFF00FF, 0x804000,
                                             0xC0C0C0, 0x808080, 0x00FFFF, 0x80FF80, 0x80FFFF, 0xFF8080,
                                             0xFF80FF, 0xFFFF00, 0xFFFFFF, 0x000000};
    return number >= 1 && number <= 16 ? palette[number - 1] : 0x000000;
}

} // namespace registers
