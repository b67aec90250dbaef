/*
 * Lays out, draws and hit-tests a tab bar as several rows of tabs. tabArea turns an index into a
 * rectangle; painting and mouse presses both go through it, so what is drawn and what is clicked
 * agree. The order of the rows is not stored: rowPlace derives it from the current index at each
 * call, so choosing a tab is enough to move them.
 */
#include "platform/gui/TabRows.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace platform {

// At least one tab per row, as the row and column sums divide by perRow.
TabRowsBar::TabRowsBar(int tabsPerRow, QWidget* parent) : QTabBar(parent), perRow(std::max(1, tabsPerRow)) {
    // The strip places its tabs itself: the bar's own single row neither scrolls nor shortens them.
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setExpanding(false);
}

// Rounds up: 7 tabs at 3 per row give (7 + 2) / 3 = 3 rows; an empty bar has 0.
int TabRowsBar::rows() const {
    return (count() + perRow - 1) / perRow;
}

QSize TabRowsBar::cell() const {
    QSize widest(0, 0);
    for (int i = 0; i < count(); ++i)
        widest = widest.expandedTo(tabSizeHint(i));
    return widest;
}

QSize TabRowsBar::sizeHint() const {
    const QSize c = cell();
    return {c.width() * perRow, c.height() * rows()};
}

// The rows turn as a ring: of 3 rows with row 0 chosen, row 0 goes to (0 + 2 - 0) % 3 = 2, row 1
// to 0, row 2 to 1. Without a current tab they keep index order.
int TabRowsBar::rowPlace(int row) const {
    const int chosen = currentIndex() >= 0 ? currentIndex() / perRow : rows() - 1;
    return (row + rows() - 1 - chosen) % rows();
}

QRect TabRowsBar::tabArea(int index) const {
    if (index < 0 || index >= count()) return {};
    const int column = index % perRow;
    const int height = this->height() / rows();
    // Both edges derive from the full width, so neighbours meet without a gap: 100 pixels in 3
    // columns split at 33 and 66.
    const int left = width() * column / perRow;
    const int right = width() * (column + 1) / perRow;
    return {left, rowPlace(index / perRow) * height, right - left, height};
}

int TabRowsBar::tabAreaAt(const QPoint& pos) const {
    for (int i = 0; i < count(); ++i)
        if (tabArea(i).contains(pos)) return i;
    return -1;
}

QStyleOptionTab TabRowsBar::tabOption(int index) const {
    QStyleOptionTab option;
    initStyleOption(&option, index);
    option.rect = tabArea(index);
    option.state &= ~QStyle::State_MouseOver;
    const int column = index % perRow;
    option.position = perRow == 1            ? QStyleOptionTab::OnlyOneTab
                      : column == 0          ? QStyleOptionTab::Beginning
                      : column == perRow - 1 ? QStyleOptionTab::End
                                             : QStyleOptionTab::Middle;
    return option;
}

void TabRowsBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex() && isTabVisible(i)) painter.drawControl(QStyle::CE_TabBarTab, tabOption(i));
    // The chosen tab over its neighbours, joining the page below it.
    if (currentIndex() >= 0) painter.drawControl(QStyle::CE_TabBarTab, tabOption(currentIndex()));
}

void TabRowsBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    const int index = tabAreaAt(event->position().toPoint());
    if (index >= 0 && isTabEnabled(index)) setCurrentIndex(index);
    event->accept();
}

// The bar's own hover and drag handling follows its single row: the rows take none of it.
void TabRowsBar::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void TabRowsBar::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

TabRows::TabRows(int tabsPerRow, QWidget* parent) : QTabWidget(parent) {
    // QTabWidget takes a new bar only before any tab is added.
    setTabBar(new TabRowsBar(tabsPerRow, this));
}

} // namespace platform
