#pragma once

#include <QTabBar>
#include <QTabWidget>

// A tab control whose tabs stand in rows of a fixed number, all tabs of equal width, the first row on
// top: the tab strip of a form laid out with more tabs than one row holds. It is a QTabWidget in every
// other way (pages, current page, the strip's focus and keys).
namespace platform {

class TabRowsBar : public QTabBar {
public:
    TabRowsBar(int tabsPerRow, QWidget* parent = nullptr);

    QRect tabArea(int index) const; // where the tab stands in its row
    int tabAreaAt(const QPoint& pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int rows() const;
    QSize cell() const; // the size every tab needs: the widest caption's, the highest tab's

    int perRow;
};

class TabRows : public QTabWidget {
public:
    TabRows(int tabsPerRow, QWidget* parent = nullptr);
};

} // namespace platform
