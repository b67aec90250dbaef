#include "platform/gui/FormFit.h"

#include "platform/gui/MaskedEdit.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

constexpr int kGap = 4;            // the least room kept between a grown control and the next one
constexpr int kTolerance = 2;      // controls that start this close to another are in its column or row
constexpr int kTextPadding = 6;    // a button's caption is not drawn against its edges
constexpr int kKeptLines = 5;      // what a list, grid or text box keeps when it gives up room
constexpr int kMeasuredRows = 100; // more rows than a grid shows on any screen
// A list, grid or text box that gave up room scrolls: fitting leaves it at the size it gave up to.
constexpr char kGaveUpRoom[] = "formFitGaveUpRoom";
// The room across a grid's columns may take from the window to show their cells whole.
constexpr char kCellRoom[] = "formFitCellRoom";
// A window fitted once has been put where it opens.
constexpr char kFitted[] = "formFitted";

int textWidth(const QWidget* w, const QString& text) {
    return w->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w);
}

// Whether the layout, or a layout nested in it, places the widget.
bool laysOut(const QLayout* layout, const QWidget* w) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && laysOut(item->layout(), w))) return true;
    }
    return false;
}

bool placedByLayout(const QWidget* w) {
    const QWidget* container = w->parentWidget();
    return container && container->layout() && laysOut(container->layout(), w);
}

// The children of a container that it places by hand: not windows, not what its layouts place.
QList<QWidget*> placedChildren(QWidget* container) {
    QList<QWidget*> out;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || qobject_cast<QMenuBar*>(w) || placedByLayout(w)) continue;
        out << w;
    }
    return out;
}

QSize pushButtonNeed(const QPushButton* b) {
    if (b->text().isEmpty()) return {0, 0};
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    int text = textWidth(b, b->text()) + kTextPadding;
    if (!b->icon().isNull()) text += b->iconSize().width() + kGap;
    return {text + b->width() - contents.width(),
            b->fontMetrics().height() + b->height() - contents.height()};
}

QStyleOptionGroupBox groupBoxOption(const QGroupBox* g) {
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (g->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    option.textAlignment = g->alignment();
    return option;
}

QSize groupBoxNeed(const QGroupBox* g) {
    if (g->title().isEmpty()) return {0, 0};
    const QStyleOptionGroupBox option = groupBoxOption(g);
    const QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
    return {title.right() + 1 + std::max(0, title.left()), 0};
}

// The style may draw a frame's title above its edge rather than across it: the frame's controls move
// down to where its inside begins.
void clearFrameTitle(QGroupBox* g, const QList<QWidget*>& placed, const QList<QWidget*>& shown) {
    if (g->title().isEmpty()) return;
    const QStyleOptionGroupBox option = groupBoxOption(g);
    const int inside =
        g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, g).top();
    int highest = INT_MAX;
    for (QWidget* k : shown)
        highest = std::min(highest, k->y());
    if (highest >= inside) return;
    for (QWidget* k : placed)
        k->move(k->x(), k->y() + inside - highest);
}

QSize comboNeed(const QComboBox* c) {
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = c->isEditable();
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    int widest = 0;
    for (int i = 0; i < c->count(); ++i)
        if (!c->isEditable() || i == c->currentIndex())
            widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)) + 2);
    return {widest + c->width() - field.width(), c->minimumSizeHint().height()};
}

// The width a grid's column needs to show whole the texts of the rows in view, each in its own font; a
// long list is read no further than a screen's rows.
int cellsWidth(const QTableView* grid, int column) {
    const QAbstractItemModel* model = grid->model();
    const int first = std::max(0, grid->rowAt(0));
    int last = grid->rowAt(grid->viewport()->height() - 1);
    if (last < 0) last = model->rowCount() - 1;
    last = std::min(last, first + kMeasuredRows - 1);
    int widest = 0;
    for (int row = first; row <= last; ++row)
        widest = std::max(widest, grid->sizeHintForIndex(model->index(row, column)).width());
    return widest == 0 ? 0 : widest + (grid->showGrid() ? 1 : 0);
}

// A grid shows every heading whole, and all its columns side by side; its columns grow to show their
// cells whole by as much as the window left it (kCellRoom).
QSize gridNeed(QTableView* grid) {
    QHeaderView* header = grid->horizontalHeader();
    if (header->isHidden() || !header->model()) return {0, 0};
    int cellRoom = grid->property(kCellRoom).toInt();
    int columns = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int s = header->logicalIndex(visual);
        if (header->isSectionHidden(s)) continue;
        const int heading = platform::headingWidth(header, s);
        const bool stretched = visual == header->count() - 1 && header->stretchLastSection();
        int need = stretched ? heading : std::max(heading, header->sectionSize(s));
        const int grow = std::clamp(cellsWidth(grid, s) - need, 0, cellRoom);
        cellRoom -= grow;
        need += grow;
        if (!stretched && header->sectionSize(s) < need) header->resizeSection(s, need);
        columns += need;
    }
    int chrome = 2 * grid->frameWidth();
    if (grid->verticalHeader()->isVisible()) chrome += grid->verticalHeader()->width();
    if (grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        chrome += grid->verticalScrollBar()->sizeHint().width();
    return {columns + chrome, 0};
}

// How much wider the grid's columns must be to show the cells in view whole.
int cellShortfall(const QTableView* grid) {
    const QHeaderView* header = grid->horizontalHeader();
    if (header->isHidden() || !grid->model()) return 0;
    int missing = 0;
    for (int s = 0; s < header->count(); ++s)
        if (!header->isSectionHidden(s)) missing += std::max(0, cellsWidth(grid, s) - header->sectionSize(s));
    return missing;
}

// What a control needs to show its text whole, whatever size it has now (none: 0 by 0); a wrapped
// label's height follows the width it ends with.
QSize controlNeed(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (!l->text().isEmpty() && l->pixmap().isNull() && !l->wordWrap()) return l->sizeHint();
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        return pushButtonNeed(b);
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        if (!static_cast<QAbstractButton*>(w)->text().isEmpty()) return w->sizeHint();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        return comboNeed(c);
    } else if (auto* box = dynamic_cast<MaskedEdit*>(w)) {
        return {box->widestValueWidth(), w->minimumSizeHint().height()};
    } else if (qobject_cast<QLineEdit*>(w)) {
        return {0, w->minimumSizeHint().height()};
    } else if (auto* grid = qobject_cast<QTableView*>(w)) {
        const QSize need = gridNeed(grid);
        return grid->property(kGaveUpRoom).toBool() ? QSize(0, 0) : need;
    }
    return {0, 0};
}

QSize fitWidget(QWidget* w);

// One direction of a design: across for widths, down for heights.
struct Axis {
    bool across; // true: along x (widths), false: along y (heights)
    int start(const QRect& r) const { return across ? r.left() : r.top(); }
    int end(const QRect& r) const { return across ? r.right() + 1 : r.bottom() + 1; }
    bool sameBand(const QRect& a, const QRect& b) const {
        return across ? a.top() < b.bottom() + 1 && b.top() < a.bottom() + 1
                      : a.left() < b.right() + 1 && b.left() < a.right() + 1;
    }
    QRect grown(const QRect& r, int by) const {
        return across ? r.adjusted(0, 0, by, 0) : r.adjusted(0, 0, 0, by);
    }
    QRect moved(const QRect& r, int by) const { return across ? r.translated(by, 0) : r.translated(0, by); }
    int extent(const QRect& r) const { return across ? r.width() : r.height(); }
};

// A control placed by hand takes a larger place even where its form fixed its size.
void place(QWidget* w, const QRect& r) {
    if (w->maximumWidth() < r.width()) {
        if (w->minimumWidth() == w->maximumWidth()) w->setMinimumWidth(r.width());
        w->setMaximumWidth(r.width());
    }
    if (w->maximumHeight() < r.height()) {
        if (w->minimumHeight() == w->maximumHeight()) w->setMinimumHeight(r.height());
        w->setMaximumHeight(r.height());
    }
    w->setGeometry(r);
}

// Grows a control to `need` along the axis, into the room before the first control in its way; beyond
// that room a column (or row) as wide as the shortfall is put in at that control's edge: it and
// everything beyond it move over, what spans the edge widens.
void growInPlace(const QList<QWidget*>& siblings, QWidget* grown, int need, const Axis& axis) {
    const QRect before = grown->geometry();
    const int have = axis.end(before) - axis.start(before);
    if (need <= have) return;
    const QRect after = axis.grown(before, need - have);
    place(grown, after);
    int edge = INT_MAX;
    int gap = 0;
    for (QWidget* s : siblings) {
        if (s == grown || s->isHidden()) continue;
        const QRect g = s->geometry();
        if (axis.start(g) <= axis.start(before) + kTolerance || !axis.sameBand(g, after)) continue;
        if (axis.start(g) < edge) {
            edge = axis.start(g);
            gap = std::clamp(axis.start(g) - axis.end(before), 0, kGap);
        }
    }
    const int shift = axis.end(after) + gap - edge;
    if (edge == INT_MAX || shift <= 0) return;
    for (QWidget* s : siblings) {
        if (s == grown) continue;
        const QRect g = s->geometry();
        if (axis.start(g) >= edge)
            s->setGeometry(axis.moved(g, shift));
        else if (axis.end(g) > edge)
            place(s, axis.grown(g, shift));
    }
}

// Fits the controls a container places by hand; returns the size the container then needs, its
// design's margins kept.
QSize fitPlaced(QWidget* container) {
    const QList<QWidget*> kids = placedChildren(container);
    QList<QWidget*> shown;
    for (QWidget* k : kids)
        if (!k->isHidden()) shown << k;
    if (shown.isEmpty()) return {0, 0};
    QRect design;
    for (QWidget* k : shown)
        design |= k->geometry();
    const int rightMargin = std::max(0, container->width() - design.right() - 1);
    const int bottomMargin = std::max(0, container->height() - design.bottom() - 1);
    if (auto* frame = qobject_cast<QGroupBox*>(container)) clearFrameTitle(frame, kids, shown);

    QHash<QWidget*, QSize> need;
    for (QWidget* k : shown)
        need[k] = fitWidget(k);
    // Controls laid on one place (pages that are raised in turn) keep one size.
    for (QWidget* a : shown)
        for (QWidget* b : shown)
            if (a != b && a->geometry() == b->geometry()) need[a] = need[a].expandedTo(need[b]);
    std::stable_sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* k : shown)
        growInPlace(kids, k, need[k].width(), Axis{true});
    for (QWidget* k : shown)
        if (auto* l = qobject_cast<QLabel*>(k); l && l->wordWrap() && !l->text().isEmpty())
            need[k].setHeight(l->heightForWidth(l->width()));
    std::stable_sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    for (QWidget* k : shown)
        growInPlace(kids, k, need[k].height(), Axis{false});

    QRect fitted;
    for (QWidget* k : shown)
        fitted |= k->geometry();
    return container->size().expandedTo(
        QSize(fitted.right() + 1 + rightMargin, fitted.bottom() + 1 + bottomMargin));
}

// A widget its parent's layout sizes: what it needs beyond the size it has becomes its least size.
void holdAtLeast(QWidget* w, const QSize& need) {
    if (need.width() <= w->width() && need.height() <= w->height()) return;
    const QSize least = w->minimumSize().expandedTo(need);
    if (w->minimumSize() == w->maximumSize())
        w->setFixedSize(least);
    else
        w->setMinimumSize(least);
}

// A container's layout places most of its widgets, from their size hints; what they need beyond those
// becomes their least size. Widgets it places by hand are fitted as in any other container.
QSize fitContainer(QWidget* container) {
    if (!container->layout()) return fitPlaced(container);
    QList<QLayout*> layouts{container->layout()};
    for (int n = 0; n < layouts.size(); ++n)
        for (int i = 0; i < layouts[n]->count(); ++i) {
            QLayoutItem* item = layouts[n]->itemAt(i);
            if (QLayout* sub = item->layout())
                layouts << sub;
            else if (QWidget* w = item->widget())
                holdAtLeast(w, fitWidget(w));
        }
    const QSize placed = fitPlaced(container);
    container->layout()->invalidate();
    return placed.expandedTo(container->minimumSizeHint());
}

// Pages placed by hand need what their controls need; the tab control adds its strip and frame to it.
// Pages with layouts are sized by the tab control's own size hints.
QSize fitTabs(QTabWidget* tabs) {
    auto* stack = tabs->findChild<QStackedWidget*>();
    QResizeEvent settle(tabs->size(), tabs->size());
    QCoreApplication::sendEvent(tabs, &settle); // the stack takes the room its strip leaves
    QSize pages;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        if (!page->layout()) page->resize(stack->size());
        pages = pages.expandedTo(fitContainer(page));
    }
    const QSize chrome = tabs->size() - stack->size();
    QSize need = pages.isEmpty() ? QSize(0, 0) : pages + chrome;
    if (!tabs->tabBar()->isHidden())
        need.setWidth(std::max(need.width(), tabs->tabBar()->sizeHint().width() + chrome.width()));
    return need;
}

QSize fitWidget(QWidget* w) {
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) return fitTabs(tabs);
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
        if (QWidget* page = scroll->widget()) holdAtLeast(page, fitContainer(page));
        return {0, 0};
    }
    if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
        QSize need(0, 0);
        for (int i = 0; i < stack->count(); ++i)
            need = need.expandedTo(fitWidget(stack->widget(i)));
        return need;
    }
    if (isControl(w)) return controlNeed(w);
    if (auto* frame = qobject_cast<QGroupBox*>(w)) return fitContainer(frame).expandedTo(groupBoxNeed(frame));
    return fitContainer(w);
}

bool isFixedSize(const QWidget* w) {
    return w->minimumSize() == w->maximumSize() ||
           (w->layout() && w->layout()->sizeConstraint() == QLayout::SetFixedSize);
}

void applySize(QWidget* window, const QSize& need) {
    QSize size = window->size().expandedTo(need);
    if (QLayout* layout = window->layout()) {
        layout->activate();
        if (layout->sizeConstraint() == QLayout::SetFixedSize) return;
        size = size.expandedTo(window->minimumSizeHint());
        // A wrapped text's height follows the width the window has.
        if (layout->hasHeightForWidth())
            size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    }
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

// The least size the window can take: its own where it is placed by hand or fixed, else what its
// layout allows.
QSize leastSize(QWidget* window) {
    if (QLayout* layout = window->layout()) layout->activate();
    const QSize least = window->minimumSizeHint();
    if (!least.isValid() || (isFixedSize(window) && !sizedByWindowManager(window))) return window->size();
    return least;
}

bool fits(const QSize& size, const QSize& room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

QAbstractScrollArea* scrollsItself(QWidget* w) {
    if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
        qobject_cast<QTextEdit*>(w))
        return static_cast<QAbstractScrollArea*>(w);
    return nullptr;
}

int lineHeight(const QAbstractScrollArea* c) {
    if (auto* grid = qobject_cast<const QTableView*>(c)) return grid->verticalHeader()->defaultSectionSize();
    if (auto* view = qobject_cast<const QAbstractItemView*>(c); view && view->sizeHintForRow(0) > 0)
        return view->sizeHintForRow(0);
    return c->fontMetrics().lineSpacing();
}

// The height a control that scrolls by itself keeps when it gives up room: a few lines under its heading.
int keptHeight(const QAbstractScrollArea* c) {
    int least = 2 * c->frameWidth() + kKeptLines * lineHeight(c);
    if (auto* grid = qobject_cast<const QTableView*>(c); grid && !grid->horizontalHeader()->isHidden())
        least += grid->horizontalHeader()->sizeHint().height();
    if (c->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        least += c->horizontalScrollBar()->sizeHint().height();
    return least;
}

// What a control that scrolls by itself can give up along the axis: down to a few lines under its
// heading, across to half its width; nothing where it does not scroll that way.
int spareRoom(const QAbstractScrollArea* c, const Axis& axis) {
    const Qt::ScrollBarPolicy bar =
        axis.across ? c->horizontalScrollBarPolicy() : c->verticalScrollBarPolicy();
    if (bar == Qt::ScrollBarAlwaysOff) return 0;
    if (axis.across) return c->width() / 2;
    return std::max(0, c->height() - keptHeight(c));
}

// How much of `wanted` a control placed by hand can give back to its container: the strip before its far
// edge that no other control of the container reaches into; everything beyond that edge comes back with it.
int freeStrip(QWidget* w, int wanted, const Axis& axis) {
    const int end = axis.end(w->geometry());
    int start = end - wanted;
    for (QWidget* s : placedChildren(w->parentWidget())) {
        if (s == w || s->isHidden() || axis.start(s->geometry()) >= end) continue;
        if (axis.end(s->geometry()) > end) return 0;
        start = std::max(start, axis.end(s->geometry()));
    }
    return std::max(0, end - start);
}

// How much of `wanted` the control can give back to its window: each container it is placed in by hand
// passes on its free strip; the window's own layout passes on what its controls give up. Nothing passes
// out of a page shown in turn with others, nor out of a nested layout.
int roomToGive(QAbstractScrollArea* c, QWidget* window, int wanted, const Axis& axis) {
    int room = std::min(wanted, spareRoom(c, axis));
    for (QWidget* w = c; w != window && room > 0; w = w->parentWidget()) {
        QWidget* holder = w->parentWidget();
        if (placedByLayout(w)) {
            if (holder != window) return 0;
        } else if (qobject_cast<QAbstractScrollArea*>(holder->parentWidget())) {
            return 0; // a scrolled page
        } else {
            room = freeStrip(w, room, axis);
        }
    }
    return room;
}

void shrink(QWidget* w, int by, const Axis& axis) {
    if (QLayout* layout = w->layout(); layout && w->isWindow()) {
        layout->activate();
        if (layout->sizeConstraint() == QLayout::SetFixedSize) return;
    }
    if (axis.across) {
        const int width = w->width() - by;
        if (w->minimumWidth() == w->maximumWidth())
            w->setFixedWidth(width);
        else if (w->minimumWidth() > width)
            w->setMinimumWidth(width);
        w->resize(std::max(width, w->minimumSizeHint().width()), w->height());
    } else {
        const int height = w->height() - by;
        if (w->minimumHeight() == w->maximumHeight())
            w->setFixedHeight(height);
        else if (w->minimumHeight() > height)
            w->setMinimumHeight(height);
        w->resize(w->width(), std::max(height, w->minimumSizeHint().height()));
    }
}

// The control and every container up to the window become `room` smaller; what lay beyond them by hand
// comes back with their far edges.
void giveRoom(QAbstractScrollArea* c, QWidget* window, int room, const Axis& axis) {
    c->setProperty(kGaveUpRoom, true);
    for (QWidget* w = c;; w = w->parentWidget()) {
        const int end = axis.end(w->geometry());
        shrink(w, room, axis);
        if (w == window) return;
        if (placedByLayout(w)) continue;
        for (QWidget* s : placedChildren(w->parentWidget()))
            if (s != w && axis.start(s->geometry()) >= end) s->setGeometry(axis.moved(s->geometry(), -room));
    }
}

// Lists, grids and text boxes scroll by themselves: where the window is larger than the room, they give
// up what they can spare, the largest first.
void giveUpScrollingRoom(QWidget* window, const QSize& room) {
    for (const Axis axis : {Axis{false}, Axis{true}}) {
        QList<QAbstractScrollArea*> controls;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (QAbstractScrollArea* c = scrollsItself(w);
                c && c->window() == window && c->isVisibleTo(window))
                controls << c;
        std::stable_sort(controls.begin(), controls.end(), [&axis](auto* a, auto* b) {
            return axis.extent(a->geometry()) > axis.extent(b->geometry());
        });
        for (QAbstractScrollArea* c : controls) {
            const int over =
                axis.extent(QRect(QPoint(), leastSize(window))) - axis.extent(QRect(QPoint(), room));
            if (over <= 0) break;
            if (const int given = roomToGive(c, window, over, axis); given > 0)
                giveRoom(c, window, given, axis);
        }
    }
}

// The controls along the foot of a container placed by hand that hold its command buttons, where a line
// across parts them from the rest and they take at most a third of `height`: the line and the controls.
std::pair<int, QList<QWidget*>> commandRow(QWidget* holder, int height) {
    const QList<QWidget*> placed = placedChildren(holder);
    int cut = -1;
    for (QWidget* w : placed)
        if (qobject_cast<QPushButton*>(w) && !w->isHidden()) cut = std::max(cut, w->y());
    if (cut < 0) return {};
    for (bool moved = true; moved;) {
        moved = false;
        for (QWidget* w : placed)
            if (!w->isHidden() && w->y() < cut && w->geometry().bottom() >= cut) {
                cut = w->y();
                moved = true;
            }
    }
    QList<QWidget*> row;
    for (QWidget* w : placed) {
        if (w->y() < cut) continue;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w)) return {};
        row << w;
    }
    if (holder->height() - cut > height / 3) return {};
    return {cut, row};
}

// Moves the command row of a container placed by hand into a strip of its own; the container ends at
// the row's line.
QWidget* takeCommandRow(QWidget* holder, int height) {
    const auto [cut, row] = commandRow(holder, height);
    if (row.isEmpty()) return nullptr;
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("formCommands"));
    strip->setFixedHeight(holder->height() - cut);
    for (QWidget* w : row) {
        const QPoint at = w->pos() - QPoint(0, cut);
        w->setParent(strip); // shown with the strip, unless hidden on purpose
        w->move(at);
    }
    shrink(holder, holder->height() - cut, Axis{false});
    return strip;
}

// Moves the row of command buttons that ends a window's layout into a strip of its own.
QWidget* takeCommandLayout(QLayout* layout) {
    QLayout* row = layout->count() > 0 ? layout->itemAt(layout->count() - 1)->layout() : nullptr;
    if (!row) return nullptr;
    bool buttons = false;
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        if (!w && !row->itemAt(i)->spacerItem()) return nullptr;
        if (w && !qobject_cast<QAbstractButton*>(w)) return nullptr;
        buttons = buttons || w;
    }
    if (!buttons) return nullptr;
    layout->takeAt(layout->count() - 1);
    const QMargins m = layout->contentsMargins();
    row->setContentsMargins(m.left(), layout->spacing(), m.right(), m.bottom());
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("formCommands"));
    strip->setLayout(row);
    return strip;
}

// A list or grid that stands at the left of a container placed by hand, over most of its height, with
// every other control to its right: the line down the container after it parts it from the rest.
QAbstractItemView* leftColumnList(QWidget* holder) {
    QList<QWidget*> shown;
    for (QWidget* w : placedChildren(holder))
        if (!w->isHidden()) shown << w;
    for (QWidget* w : shown) {
        auto* list = qobject_cast<QAbstractItemView*>(w);
        if (!list || list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
            2 * list->height() < holder->height())
            continue;
        const bool alone = std::all_of(shown.begin(), shown.end(), [w](QWidget* other) {
            return other == w || other->x() > w->geometry().right();
        });
        if (alone) return list;
    }
    return nullptr;
}

// Moves a list that stands in a column of its own at the left of a container placed by hand into a
// column beside the page: it stays in view, giving up the height the window lacks, while the rest of
// the container moves over into its place and scrolls.
QWidget* takeSideColumn(QWidget* holder) {
    QAbstractItemView* list = leftColumnList(holder);
    if (!list) return nullptr;
    const QRect place = list->geometry();
    const int cut = place.right() + 1;
    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("formSide"));
    side->setFixedWidth(cut);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(place.left(), place.top(), 0,
                               std::max(0, holder->height() - place.bottom() - 1));
    list->setMinimumSize(place.width(), std::min(place.height(), keptHeight(list)));
    list->setMaximumSize(place.width(), QWIDGETSIZE_MAX);
    list->setProperty(kGaveUpRoom, true);
    column->addWidget(list);
    list->show();
    for (QWidget* w : placedChildren(holder))
        w->move(w->x() - cut, w->y());
    shrink(holder, cut, Axis{true});
    return side;
}

// The one widget a window's layout shows, where its controls are placed by hand in it.
QWidget* bodyOf(const QLayout* layout) {
    QWidget* body = nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (!w && !layout->itemAt(i)->spacerItem()) return nullptr;
        if (w && body) return nullptr;
        if (w) body = w;
    }
    return body && !body->layout() ? body : nullptr;
}

// Moves what the window shows into a page that scrolls. Its menu bar stays above the page, and its
// command buttons, where a line parts them from the rest along its foot, below it.
QScrollArea* putInScrollingPage(QWidget* window, int height) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("formPage"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        QWidget* central = main->takeCentralWidget();
        central->setMinimumSize(central->size().expandedTo(central->minimumSizeHint()));
        scroll->setWidget(central);
        main->setCentralWidget(scroll);
        return scroll;
    }
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    QMenuBar* bar = nullptr;
    QWidget* commands = nullptr;
    QWidget* side = nullptr;
    if (QLayout* layout = window->layout()) {
        bar = qobject_cast<QMenuBar*>(layout->menuBar());
        layout->setMenuBar(nullptr);
        QWidget* body = bodyOf(layout);
        commands = body ? takeCommandRow(body, height) : takeCommandLayout(layout);
        if (body) side = takeSideColumn(body);
        content->setLayout(layout); // takes the layout and its widgets from the window
    } else {
        commands = takeCommandRow(window, height);
        side = takeSideColumn(window);
        const QSize size = window->size() - QSize(side ? side->width() : 0, 0);
        for (QWidget* w : placedChildren(window))
            if (w != commands) w->setParent(content);
        content->setMinimumSize(size);
    }
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (bar) outer->setMenuBar(bar);
    if (side) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(side);
        row->addWidget(scroll, 1);
        outer->addLayout(row, 1);
        side->show();
    } else {
        outer->addWidget(scroll);
    }
    if (commands) {
        outer->addWidget(commands);
        commands->show();
    }
    return scroll;
}

// A window larger than the room on its screen first takes the room its lists, grids and text boxes can
// spare; what is still larger scrolls.
void fitToScreen(QWidget* window) {
    if (window->findChild<QScrollArea*>(QStringLiteral("formPage"), Qt::FindDirectChildrenOnly)) return;
    const QSize room = roomOnScreen(window);
    if (!fits(leastSize(window), room)) giveUpScrollingRoom(window, room);
    const QSize least = leastSize(window);
    if (fits(least, room)) {
        if (!fits(window->size(), room) && !sizedByWindowManager(window))
            window->resize(window->size().boundedTo(room).expandedTo(least));
        return;
    }
    const QSize size = sizedByWindowManager(window) ? least : window->size().expandedTo(least);
    const bool fixed = isFixedSize(window);
    QScrollArea* page = putInScrollingPage(window, room.height());
    // A scroll bar across takes height, one down the side width; a pixel more keeps the page from
    // scrolling for the pixel a scaled screen's rounding may take off the window.
    const int rounding = scaleRounding(window);
    const QSize wanted(
        size.width() + rounding +
            (size.height() > room.height() ? page->verticalScrollBar()->sizeHint().width() : 0),
        size.height() + rounding +
            (size.width() > room.width() ? page->horizontalScrollBar()->sizeHint().height() : 0));
    const QSize capped = wanted.boundedTo(room);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (window->layout()) window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    if (fixed)
        window->setFixedSize(capped);
    else if (!sizedByWindowManager(window))
        window->resize(capped);
    page->show();
}

void fitControls(QWidget* window, bool placed) {
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        if (QWidget* central = main->centralWidget()) holdAtLeast(central, fitWidget(central));
        if (placed) applySize(window, window->minimumSizeHint());
    } else {
        const QSize need = fitContainer(window);
        if (placed) applySize(window, need);
    }
}

// Where the window has room across on its screen, the columns of its grids grow to show the cells in
// view whole, one grid after another, each taking the room the ones before it left.
void growGridsIntoRoom(QWidget* window) {
    const QList<QTableView*> grids = window->findChildren<QTableView*>();
    for (QTableView* grid : grids)
        grid->setProperty(kCellRoom, 0);
    for (QTableView* grid : grids) {
        const int room = roomOnScreen(window).width() - window->width();
        if (room <= 0) return;
        if (grid->window() != window || !grid->isVisibleTo(window) || grid->property(kGaveUpRoom).toBool() ||
            cellShortfall(grid) == 0)
            continue;
        grid->setProperty(kCellRoom, room);
        fitControls(window, true);
    }
}

// A dialog without a maximise button keeps the size it is fitted to: a window manager maximises a
// window that it may resize, whatever buttons the window asks for.
void fixDialogSize(QWidget* window) {
    if (!qobject_cast<QDialog*>(window) || window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint) ||
        window->minimumSize() == window->maximumSize())
        return;
    window->setFixedSize(window->size());
}

class FitOnFirstShow : public QObject {
public:
    explicit FitOnFirstShow(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            fitForm(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

} // namespace

void fitOnFirstShow(QWidget* window) {
    new FitOnFirstShow(window);
}

QFont fixedPitchFont(const QString& family, double points) {
    QFont font(family);
    font.setStyleHint(QFont::Monospace);
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(points);
    return font;
}

int headingWidth(const QHeaderView* header, int section) {
    if (!header->model()) return 0;
    const QString text = header->model()->headerData(section, header->orientation()).toString();
    const QStyle* style = header->style();
    const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int mark = header->sectionsClickable()
                         ? style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin
                         : 0;
    return header->fontMetrics().horizontalAdvance(text) + 2 * margin + mark;
}

void fitForm(QWidget* window) {
    const QPoint centre = window->geometry().center();
    const QSize before = window->size();
    const bool firstFit = !window->property(kFitted).toBool();
    window->setProperty(kFitted, true);
    const bool placed = !sizedByWindowManager(window);
    fitControls(window, placed);
    if (placed) growGridsIntoRoom(window);
    fitToScreen(window);
    if (!placed) return;
    fixDialogSize(window);
    if (firstFit) {
        applyPlacement(window); // kept on the screen there
        return;
    }
    if (window->size() != before) window->move(window->pos() + centre - window->geometry().center());
    keepOnScreen(window);
}

} // namespace platform
