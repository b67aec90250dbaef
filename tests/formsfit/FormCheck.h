#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The check of one open window as a user sees it on the screen it is shown on: every control that shows
// a text is wide enough for it, every control lies inside its window (or the scrolled page that holds
// it), and the window with its title bar fits the screen's free area. Each fault is one line naming the
// form, the control and what is wrong.
namespace formsfit {

QStringList misfits(QWidget* window, const QString& formName);

} // namespace formsfit
