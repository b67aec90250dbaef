#include "registers/QtRefusedMove.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace registers {

void RefusedMove::refuse(QWidget* kept, QWidget* target) {
    end();
    entry = kept;
    blocked = target;
    // The click is still on its way to its control: the application sees it before that control does.
    if (blocked) qApp->installEventFilter(this);
    if (kept && kept->isEnabled() && kept->isVisible()) kept->setFocus(Qt::OtherFocusReason);
}

void RefusedMove::end() {
    if (blocked) qApp->removeEventFilter(this);
    blocked = nullptr;
    entry = nullptr;
}

bool RefusedMove::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !blocked) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return w == blocked || blocked->isAncestorOf(w);
    case QEvent::FocusIn:
        if (w != entry) end();
        return false;
    default:
        return false;
    }
}

} // namespace registers
