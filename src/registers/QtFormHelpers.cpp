#include "registers/QtFormHelpers.h"

#include "base/FailSafe.h"
#include "platform/Prompter.h"
#include "registers/EditState.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QWidget>

namespace registers {

void fillBox(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
}

void SelectAllText(QWidget* my_Control) {
    if (auto* edit = qobject_cast<QLineEdit*>(my_Control)) {
        edit->selectAll();
        // A masked box that gets the focus by Tab puts its cursor on its first blank once the focus
        // handlers have run, which would take the selection away again: it is selected once more then.
        if (!edit->inputMask().isEmpty())
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (auto* combo = qobject_cast<QComboBox*>(my_Control)) {
        if (combo->lineEdit()) combo->lineEdit()->selectAll();
    }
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

void HandleUnloadMode(QWidget& f, bool& Cancel, int UnloadMode) {
    FS_SUB_ARGS("HandleUnloadMode", f.objectName());
    (void)UnloadMode; // every way of closing follows the same rule
    if (editState == editBrowsing) return;
    const int answer = platform::prompter().msgBox(
        QStringLiteral("You have pending edits.  Do you want to abandon them?"),
        platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2, f.windowTitle());
    if (answer != platform::vbYes) {
        Cancel = true;
        return;
    }
    if (!QMetaObject::invokeMethod(&f, "btCancel_Click", Qt::DirectConnection))
        base::raise(438, QStringLiteral("Object doesn't support this property or method"), f.objectName());
}

} // namespace registers
