/*
 * Looks up one of 16 key colours by number and paints a combo box in it.
 */
#include "editors/common/gui/StandInRegisters.h"

#include <QComboBox>

namespace registers {

uint32_t keyColourRgb(int number) {
    static const uint32_t palette[16] = {0x0000FF, 0x00FF00, 0x8080FF, 0xFF0000, 0xFF00FF, 0x804000,
                                         0xC0C0C0, 0x808080, 0x00FFFF, 0x80FF80, 0x80FFFF, 0xFF8080,
                                         0xFF80FF, 0xFFFF00, 0xFFFFFF, 0x000000};
    return number >= 1 && number <= 16 ? palette[number - 1] : 0x000000;
}

void GetKeyColour(QComboBox* cb, int16_t& Index) {
    // The caller's Index is raised as well, from 0-based to 1-based: 0 becomes 1 and takes
    // palette[0]. A second call with the same variable moves on one colour.
    Index += 1;
    const QColor colour = QColor::fromRgb(keyColourRgb(Index));
    QPalette p = cb->palette();
    for (auto role : {QPalette::Button, QPalette::Base, QPalette::Window})
        p.setColor(role, colour);
    for (auto role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        p.setColor(role, colour);
    cb->setPalette(p);
}

} // namespace registers
