/*
 * Paints a combo box as a plain swatch: text and background take one colour, so the entry's
 * wording cannot be seen.
 */
#include "registers/QtKeyColour.h"

#include "registers/KeyColours.h"

#include <QColor>
#include <QComboBox>
#include <QPalette>

namespace registers {

void GetKeyColour(QComboBox* cb, int16_t& Index) {
    // The caller's variable changes too: 0 paints colour 1, and a second call with the same
    // variable paints colour 2.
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
