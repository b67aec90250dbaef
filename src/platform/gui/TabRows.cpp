#include "platform/gui/TabRows.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace platform {

TabRowsBar::TabRowsBar(int tabsPerRow, QWidget* parent) : QTabBar(parent), perRow(std::max(1, tabsPerRow)) {
    // The strip places its tabs itself: the bar's own single row neither scrolls nor shortens them.
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setExpanding(false);
}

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

QRect TabRowsBar::tabArea(int index) const {
    if (index < 0 || index >= count()) return {};
    const int row = index / perRow;
    const int column = index % perRow;
    const int height = rows() > 0 ? this->height() / rows() : 0;
    const int left = width() * column / perRow;
    const int right = width() * (column + 1) / perRow;
    return {left, row * height, right - left, height};
}

int TabRowsBar::tabAreaAt(const QPoint& pos) const {
    for (int i = 0; i < count(); ++i)
        if (tabArea(i).contains(pos)) return i;
    return -1;
}

void TabRowsBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const auto draw = [&](int i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        option.rect = tabArea(i);
        option.state &= ~QStyle::State_MouseOver;
        const int column = i % perRow;
        option.position = perRow == 1            ? QStyleOptionTab::OnlyOneTab
                          : column == 0          ? QStyleOptionTab::Beginning
                          : column == perRow - 1 ? QStyleOptionTab::End
                                                 : QStyleOptionTab::Middle;
        painter.drawControl(QStyle::CE_TabBarTab, option);
    };
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex() && isTabVisible(i)) draw(i);
    if (currentIndex() >= 0) draw(currentIndex()); // the chosen tab over its neighbours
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
    setTabBar(new TabRowsBar(tabsPerRow, this));
}

} // namespace platform
