#include "editors/common/gui/StandInRegisters.h"

#include "base/FailSafe.h"
#include "platform/Prompter.h"

#include <QComboBox>
#include <QLineEdit>

namespace registers {

void SelectAllText(QWidget* my_Control) {
    if (auto* edit = qobject_cast<QLineEdit*>(my_Control)) edit->selectAll();
}

void setBackColor(QWidget* control, const QColor& colour) {
    QPalette p = control->palette();
    p.setColor(control->backgroundRole(), colour);
    control->setPalette(p);
    control->setAutoFillBackground(true);
}

QColor backColor(const QWidget* control) {
    return control->palette().color(control->backgroundRole());
}

void HandleGotDuzuz(QWidget* my_Control, bool usr_Cancel) {
    SelectAllText(my_Control);
    if (!usr_Cancel) setBackColor(my_Control, duzuzYellow);
}

void HandleLostDuzuz(QWidget* my_Control, bool usr_Cancel) {
    if (!usr_Cancel) setBackColor(my_Control, duzuzWhite);
}

void HandleUnloadMode(QWidget& f, bool& Cancel, int) {
    FS_SUB("HandleUnloadMode");
    if (editState == editBrowsing) return;
    const int answer = platform::prompter().msgBox(
        QStringLiteral("You have pending edits.  Do you want to abandon them?"),
        platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2, f.windowTitle());
    if (answer != platform::vbYes) {
        Cancel = true;
        return;
    }
    QMetaObject::invokeMethod(&f, "btCancel_Click", Qt::DirectConnection);
}

uint32_t keyColourRgb(int number) {
    static const uint32_t palette[16] = {0x0000FF, 0x00FF00, 0x8080FF, 0xFF0000, 0xFF00FF, 0x804000,
                                         0xC0C0C0, 0x808080, 0x00FFFF, 0x80FF80, 0x80FFFF, 0xFF8080,
                                         0xFF80FF, 0xFFFF00, 0xFFFFFF, 0x000000};
    return number >= 1 && number <= 16 ? palette[number - 1] : 0x000000;
}

void GetKeyColour(QComboBox* cb, int16_t& Index) {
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
