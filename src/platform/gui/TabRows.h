#pragma once

#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

// A tab control whose tabs stand in rows of a fixed number, all tabs of equal width: the tab strip of a
// form laid out with more tabs than one row holds. The row of the chosen tab stands next to the page, the
// others above it in their turn, as the platform's own rows of tabs do: a chosen tab joins its page, and
// one in a row away from the page would cover the tabs below it. It is a QTabWidget in every other way
// (pages, current page, the strip's focus and keys).
namespace platform {

class TabRowsBar : public QTabBar {
public:
    TabRowsBar(int tabsPerRow, QWidget* parent = nullptr);

    QRect tabArea(int index) const; // where the tab stands in its row
    int tabAreaAt(const QPoint& pos) const;
    QStyleOptionTab tabOption(int index) const; // how the tab is drawn, in its place

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int rows() const;
    int rowPlace(int row) const; // 0 the top; the chosen tab's row the last, next to the page
    QSize cell() const;          // the size every tab needs: the widest caption's, the highest tab's

    int perRow;
};

class TabRows : public QTabWidget {
public:
    TabRows(int tabsPerRow, QWidget* parent = nullptr);
};

} // namespace platform
