/*
 * Turns Qt focus events into check-then-paint steps for a form's controls. The event filter
 * remembers the widget that lost the focus and, at the next gain, passes both to moved(), which
 * either has the move refused or paints the two ends. Tables keyed by widget pointer decide what
 * each control does. A move onto a tab bar also queues handOff(), whose setFocus() comes back
 * through the same filter, so the target entry is painted like any other.
 */
#include "editors/common/gui/EntryFocus.h"

#include "registers/QtFormHelpers.h"
#include "registers/QtRefusedMove.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace editors {

namespace {

// Focus that arrives or leaves with a window, a popup or a menu is no move between the form's controls.
bool isMove(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
           reason == Qt::OtherFocusReason;
}

} // namespace

// The flag is kept by reference, so it must be a variable that outlives this object's event
// handling; a temporary would dangle.
EntryFocus::EntryFocus(QWidget* owner, const bool& userCancel)
    : QObject(owner), form(owner), bUserCancel(userCancel), refused(new registers::RefusedMove(this)) {}

void EntryFocus::add(QWidget* control, FocusEntry entry) {
    // A second add for the same control replaces its whole entry; the two are not merged.
    entries.insert(control, std::move(entry));
}

void EntryFocus::add(const QList<QWidget*>& controls, const FocusEntry& entry) {
    for (QWidget* c : controls)
        add(c, entry);
}

void EntryFocus::setCausesValidation(QWidget* control, bool causes) {
    if (causes)
        noValidation.remove(control);
    else
        noValidation.insert(control);
}

void EntryFocus::addTabStrip(QTabWidget* tabs, QList<QWidget*> targetsByPage,
                             std::function<void(int page)> beforeHandOff) {
    tabs->tabBar()->setFocusPolicy(Qt::StrongFocus); // a click on a tab gives the strip the focus
    tabBars.insert(tabs->tabBar(), tabs);
    targets.insert(tabs, std::move(targetsByPage));
    if (beforeHandOff) beforeHandOffs.insert(tabs, std::move(beforeHandOff));
}

void EntryFocus::install() {
    // The search covers nested children but only those that exist now, so a control created later
    // is not watched.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus && !tabBars.contains(w)) continue;
        w->installEventFilter(this);
    }
}

void EntryFocus::onClick(QAbstractButton* button, std::function<void()> handler) {
    connect(button, &QAbstractButton::clicked, this, [this, button, handler = std::move(handler)] {
        if (refused->target() == button) return;
        handler();
    });
}

// Leaves Cancel untouched when the control has no check. Unlike moved(), it runs the check even
// for a disabled or hidden control.
void EntryFocus::validate(QWidget* control, bool& Cancel) {
    const auto it = entries.constFind(control);
    if (it != entries.constEnd() && it->validate) it->validate(Cancel);
}

QColor EntryFocus::buttonFace() {
    return QApplication::palette().color(QPalette::Button);
}

void EntryFocus::paintGain(QWidget* control) {
    const auto it = entries.constFind(control);
    if (it == entries.constEnd()) return;
    switch (it->onGain) {
    case Paint::Shared:
        registers::HandleGotDuzuz(control, bUserCancel);
        break;
    case Paint::Direct:
    case Paint::CheckBox:
        registers::setBackColor(control, registers::duzuzYellow);
        break;
    case Paint::SharedCheckBox:
        if (!bUserCancel) registers::setBackColor(control, registers::duzuzYellow);
        break;
    case Paint::Select:
        registers::SelectAllText(control);
        break;
    case Paint::None:
        break;
    }
}

void EntryFocus::paintLose(QWidget* control) {
    const auto it = entries.constFind(control);
    if (it == entries.constEnd()) return;
    // Runs whatever onLose says, so an entry with Paint::None still gets its hook.
    if (it->beforeLose) it->beforeLose();
    switch (it->onLose) {
    case Paint::Shared:
        registers::HandleLostDuzuz(control, bUserCancel);
        break;
    case Paint::Direct:
        registers::setBackColor(control, registers::duzuzWhite);
        break;
    case Paint::CheckBox:
        registers::setBackColor(control, buttonFace());
        break;
    case Paint::SharedCheckBox:
        if (!bUserCancel) registers::setBackColor(control, buttonFace());
        break;
    case Paint::Select:
    case Paint::None:
        break;
    }
}

void EntryFocus::moved(QWidget* from, QWidget* to) {
    // The set is tested for the destination: moving to Cancel skips the check of the entry being
    // left. A null `from` means no earlier loss was recorded or that widget has since been
    // deleted.
    if (from && from != to && from->isEnabled() && from->isVisible() && !noValidation.contains(to)) {
        bool Cancel = false;
        validate(from, Cancel);
        if (Cancel) {
            // Focus events sent while the move is being refused are ignored by the filter;
            // otherwise they would set `leaving` and start another check.
            restoring = true;
            refused->refuse(from, to);
            restoring = false;
            return;
        }
    }
    refused->end();
    if (from && from != to) paintLose(from);
    paintGain(to);
    if (auto it = tabBars.constFind(to); it != tabBars.constEnd()) {
        // A click on a tab changes the page after the strip got the focus: hand off once it has.
        QTabWidget* tabs = *it;
        QTimer::singleShot(0, this, [this, tabs] { handOff(tabs); });
    }
}

void EntryFocus::handOff(QTabWidget* tabs) {
    // The call was queued, so the focus may have gone elsewhere meanwhile and must not be pulled
    // back.
    if (!tabs->tabBar()->hasFocus()) return;
    if (const auto hook = beforeHandOffs.constFind(tabs); hook != beforeHandOffs.constEnd())
        (*hook)(tabs->currentIndex());
    const QList<QWidget*>& byPage = targets.value(tabs);
    // Read again because the hook may have changed the page. An index of -1, or one beyond the
    // list, gives no target and the strip keeps the focus.
    const int page = tabs->currentIndex();
    QWidget* target = page >= 0 && page < byPage.size() ? byPage[page] : nullptr;
    if (target && target->isEnabled() && target->isVisible()) target->setFocus(Qt::OtherFocusReason);
}

bool EntryFocus::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || restoring) return false;
    if (event->type() == QEvent::FocusOut) {
        if (isMove(static_cast<QFocusEvent*>(event)->reason())) leaving = w;
    } else if (event->type() == QEvent::FocusIn) {
        if (!isMove(static_cast<QFocusEvent*>(event)->reason())) return false;
        QWidget* from = leaving;
        // Cleared before moved() runs, since a check or hand-off can raise further focus events
        // that must not meet a stale widget.
        leaving = nullptr;
        moved(from, w);
    }
    return false;
}

} // namespace editors
