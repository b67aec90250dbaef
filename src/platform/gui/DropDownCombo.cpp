/*
 * Paints the closed combo box: a colour field gets the style's frame and arrow without text, then
 * its edit field is filled with the button colour; otherwise QComboBox paints it.
 */
#include "platform/gui/DropDownCombo.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace platform {

void DropDownCombo::paintEvent(QPaintEvent* event) {
    if (!colourField) return QComboBox::paintEvent(event);
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(field, palette().color(QPalette::Button));
}

} // namespace platform
