#include "platform/gui/FormDialog.h"

#include "platform/gui/FormFit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {

void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

void chainTabOrder(const QList<QWidget*>& order) {
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

bool pressFormKey(QKeyEvent* event, QWidget* window, QPushButton* byDefault, QPushButton* cancel) {
    const auto pressable = [](const QPushButton* b) { return b && b->isEnabled() && b->isVisible(); };
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (pressable(cancel)) cancel->click();
        event->accept();
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* focused = qobject_cast<QPushButton*>(window->focusWidget());
        QPushButton* target = focused ? focused : byDefault;
        if (pressable(target)) target->click();
        event->accept();
        return true;
    }
    return false;
}

FormDialog::FormDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void FormDialog::setCancelButton(QPushButton* button) {
    cancel = button;
}

// The form's buttons do not become the Enter button by taking the focus (Qt's auto-default): Enter
// presses the button that has the focus, else the one default button.
void FormDialog::setDefaultButton(QPushButton* button) {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    byDefault = button;
    if (button) button->setDefault(true);
}

void FormDialog::Unload() {
    pendingMode = vbFormCode;
    close();
    pendingMode = vbFormControlMenu;
}

void FormDialog::showEvent(QShowEvent* event) {
    if (!loaded) {
        loaded = true;
        Form_Load();
        fitForm(this);
    }
    QDialog::showEvent(event);
}

void FormDialog::closeEvent(QCloseEvent* event) {
    bool keepOpen = false;
    Form_QueryUnload(keepOpen, pendingMode);
    if (keepOpen) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void FormDialog::keyPressEvent(QKeyEvent* event) {
    if (!pressFormKey(event, this, byDefault, cancel)) QDialog::keyPressEvent(event);
}

// What the first activation fills in (a register list, a name) is fitted too, before the form is placed
// with the frame the window manager has given it.
bool FormDialog::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && loaded) {
        Form_Activate();
        placeAtFirstActivation(this, [this] { fitForm(this); });
    }
    return handled;
}

// QDialog rejects on Esc and from its close box: here both go through the form's own rules.
void FormDialog::reject() {
    close();
}

} // namespace platform
