#include "FormCheck.h"

#include "platform/gui/FormFit.h"
#include "platform/gui/TabRows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

namespace formsfit {

namespace {

// A caption as it shows: "&&" is one ampersand, a single "&" marks the next letter and shows nothing.
QString shown(const QString& caption) {
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

int textWidth(const QWidget* w, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

QString sizes(int need, int has) {
    return QStringLiteral(" needs %1 px, has %2").arg(need).arg(has);
}

// The widgets a complex control builds for itself (a combo's list, a grid's viewport and scroll bars, a
// tab bar's scroll buttons) are not the form's controls.
bool isPartOfControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QLineEdit*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p)) {
            auto* scroll = qobject_cast<const QScrollArea*>(area);
            if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(w)) return true;
        }
    }
    return false;
}

const QScrollArea* scrolledBy(const QWidget* page) {
    const QWidget* viewport = page->parentWidget();
    auto* scroll = qobject_cast<const QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
    return scroll && scroll->widget() == page ? scroll : nullptr;
}

// The area a control must lie in: the scrolled page that holds it, else its window.
const QWidget* clipArea(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (scrolledBy(p)) return p;
    return window;
}

void checkLabel(const QLabel* l, QStringList& out, const QString& at) {
    if (l->text().isEmpty() || !l->pixmap().isNull()) return;
    if (l->wordWrap()) {
        const int need = l->heightForWidth(l->width());
        if (need > l->height())
            out << at + QStringLiteral("text taller than the label:") + sizes(need, l->height());
        return;
    }
    const QSize need = l->sizeHint();
    if (need.width() > l->width())
        out << at + QStringLiteral("text wider than the label:") + sizes(need.width(), l->width());
    if (need.height() > l->height())
        out << at + QStringLiteral("text taller than the label:") + sizes(need.height(), l->height());
}

// A push button shows its caption and icon whole, and lies where the user sees it without scrolling.
void checkPushButton(const QPushButton* b, QStringList& out, const QString& at) {
    for (const QWidget* p = b; p && !p->isWindow(); p = p->parentWidget())
        if (const QScrollArea* scroll = scrolledBy(p)) {
            const QRect place(b->mapTo(scroll->viewport(), QPoint(0, 0)), b->size());
            if (!scroll->viewport()->rect().contains(place))
                out << at + QStringLiteral("lies out of view until its window is scrolled");
        }
    if (b->text().isEmpty() && b->icon().isNull()) return;
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    const int need = textWidth(b, shown(b->text())) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
    if (need > contents.width())
        out << at + QStringLiteral("caption wider than the button:") + sizes(need, contents.width());
    const int tall = std::max(b->text().isEmpty() ? 0 : b->fontMetrics().height(),
                              b->icon().isNull() ? 0 : b->iconSize().height());
    if (tall > contents.height())
        out << at + QStringLiteral("caption taller than the button:") + sizes(tall, contents.height());
}

void checkButton(const QAbstractButton* b, QStringList& out, const QString& at) {
    if (auto* push = qobject_cast<const QPushButton*>(b)) return checkPushButton(push, out, at);
    if (b->text().isEmpty()) return;
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
        const int need = b->sizeHint().width();
        if (need > b->width())
            out << at + QStringLiteral("caption wider than the box:") + sizes(need, b->width());
        return;
    }
    const int need = textWidth(b, shown(b->text())) + 6;
    if (need > b->width())
        out << at + QStringLiteral("caption wider than the button:") + sizes(need, b->width());
}

// The style places the title in from the frame's left edge; the same room is due on its right.
void checkGroupBox(const QGroupBox* g, QStringList& out, const QString& at) {
    if (g->title().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
    const int need = std::max(title.left(), 0) * 2 + textWidth(g, shown(g->title()));
    if (need > g->width())
        out << at + QStringLiteral("caption wider than the frame:") + sizes(need, g->width());
}

void checkTabs(const QTabBar* bar, QStringList& out, const QString& at) {
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        auto* rows = dynamic_cast<const platform::TabRowsBar*>(bar);
        const QRect tab = rows ? rows->tabArea(i) : bar->tabRect(i);
        const QString name = at + QStringLiteral("tab \"%1\" ").arg(shown(bar->tabText(i)));
        if (!bar->rect().contains(tab)) out << name + QStringLiteral("lies outside its strip");
        const int need = textWidth(bar, shown(bar->tabText(i))) + space;
        if (need > tab.width())
            out << name + QStringLiteral("wider than its tab:") + sizes(need, tab.width());
    }
}

void checkHeader(const QHeaderView* header, QStringList& out, const QString& at) {
    if (header->isHidden() || !header->model()) return;
    auto* view = qobject_cast<const QAbstractScrollArea*>(header->parentWidget());
    const bool scrolls = view && view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int mark = header->isSortIndicatorShown()
                         ? header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin
                         : 0;
    for (int s = 0; s < header->count(); ++s) {
        if (header->isSectionHidden(s)) continue;
        const QString text =
            header->model()->headerData(s, header->orientation(), Qt::DisplayRole).toString();
        const QString name = at + QStringLiteral("heading \"%1\" ").arg(text);
        const int need =
            textWidth(header, text) + 2 * margin + (header->sortIndicatorSection() == s ? mark : 0);
        if (!text.isEmpty() && need > header->sectionSize(s))
            out << name + QStringLiteral("wider than its column:") + sizes(need, header->sectionSize(s));
        const int right = header->sectionViewportPosition(s) + header->sectionSize(s);
        if (!scrolls && right > header->viewport()->width())
            out << name + QStringLiteral("runs past the grid's edge");
    }
}

// A grid shows the texts of its rows in view whole, wherever its window has room across on the screen for
// the columns to grow by what they lack.
void checkCells(const QTableView* grid, QStringList& out, const QString& at) {
    const QHeaderView* header = grid->horizontalHeader();
    if (header->isHidden() || !grid->model()) return;
    const int first = std::max(0, grid->rowAt(0));
    int last = grid->rowAt(grid->viewport()->height() - 1);
    if (last < 0) last = grid->model()->rowCount() - 1;
    last = std::min(last, first + 99); // as far as the fitting reads
    int missing = 0;
    QStringList cut;
    for (int s = 0; s < header->count(); ++s) {
        if (header->isSectionHidden(s)) continue;
        int widest = 0;
        QString text;
        for (int row = first; row <= last; ++row) {
            const QModelIndex cell = grid->model()->index(row, s);
            const int need = grid->sizeHintForIndex(cell).width() + (grid->showGrid() ? 1 : 0);
            if (need > widest) {
                widest = need;
                text = cell.data().toString();
            }
        }
        if (widest <= header->sectionSize(s)) continue;
        missing += widest - header->sectionSize(s);
        cut << QStringLiteral("cell \"%1\" cut in column \"%2\":")
                       .arg(text, header->model()->headerData(s, Qt::Horizontal).toString()) +
                   sizes(widest, header->sectionSize(s));
    }
    const QWidget* window = grid->window();
    const int room =
        window->screen()->availableGeometry().width() - platform::outlineOnScreen(window).width();
    if (missing > 0 && missing <= room)
        for (const QString& c : cut)
            out << at + c + QStringLiteral(", and the window has room for it");
}

void checkCombo(const QComboBox* c, QStringList& out, const QString& at) {
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = c->isEditable();
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    for (int i = 0; i < c->count(); ++i) {
        if (c->isEditable() && i != c->currentIndex()) continue;
        const int need = textWidth(c, c->itemText(i)) + 2;
        if (need > field.width())
            out << at + QStringLiteral("item \"%1\" wider than the list:").arg(c->itemText(i)) +
                       sizes(need, field.width());
    }
}

// A scrolled page scrolls for more than the width of its own scroll bar: a bar that gains a few pixels
// only takes the room it was meant to save.
void checkScrolledPage(const QScrollArea* page, QStringList& out, const QString& at) {
    for (const QScrollBar* bar : {page->horizontalScrollBar(), page->verticalScrollBar()}) {
        const int thickness = bar->orientation() == Qt::Horizontal ? bar->height() : bar->width();
        if (bar->isVisible() && bar->maximum() > 0 && bar->maximum() <= thickness)
            out << at + QStringLiteral("scrolls %1 for only %2 px")
                            .arg(bar->orientation() == Qt::Horizontal ? QStringLiteral("across")
                                                                      : QStringLiteral("down"))
                            .arg(bar->maximum());
    }
}

void checkText(const QWidget* w, QStringList& out, const QString& at) {
    if (auto* l = qobject_cast<const QLabel*>(w))
        checkLabel(l, out, at);
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        checkButton(b, out, at);
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        checkGroupBox(g, out, at);
    else if (auto* c = qobject_cast<const QComboBox*>(w))
        checkCombo(c, out, at);
    else if (auto* t = qobject_cast<const QTabWidget*>(w))
        checkTabs(t->tabBar(), out, at);
    else if (auto* page = qobject_cast<const QScrollArea*>(w))
        checkScrolledPage(page, out, at);
    else if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
        if (auto* table = qobject_cast<const QTableView*>(v)) {
            checkHeader(table->horizontalHeader(), out, at);
            checkCells(table, out, at);
        }
    }
}

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A widget that paints all of its place, hiding whatever lies under it.
bool paintsWhole(const QWidget* w) {
    return w->autoFillBackground() || w->testAttribute(Qt::WA_OpaquePaintEvent) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QPushButton*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// The first container between the widget and `area` that shows only part of it.
const QWidget* cuttingContainer(const QWidget* w, const QWidget* area) {
    if (w == area) return nullptr; // a scrolled page: its page area shows it
    const QRect shown(w->mapTo(area, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != area; p = p->parentWidget()) {
        const QRect inside = shown.intersected(QRect(p->mapTo(area, QPoint(0, 0)), p->size()));
        if (inside != shown) return p;
    }
    return nullptr;
}

// A control that draws a frame or box around what it shows.
bool framed(const QWidget* w) {
    if (auto* frame = qobject_cast<const QFrame*>(w)) return frame->frameShape() != QFrame::NoFrame;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QPushButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w);
}

// A control shows whole: its window or scrolled page and every container on the way to it leave it
// uncut, and no sibling painted over it hides part of its frame (one that hides all of it, or a page
// laid on its very place and raised in turn, is meant to).
void checkPlace(const QWidget* w, const QWidget* window, QStringList& out, const QString& at) {
    const QWidget* area = clipArea(w, window);
    const QRect place(w->mapTo(area, QPoint(0, 0)), w->size());
    if (!area->rect().contains(place))
        out << at + QStringLiteral("lies outside its window");
    else if (!scrolledBy(w) && !w->parentWidget()->rect().contains(w->geometry()))
        out << at + QStringLiteral("lies outside its frame");
    else if (const QWidget* container = cuttingContainer(w, area))
        out << at + QStringLiteral("cut by its container ") + nameOf(container);
    if (scrolledBy(w) || !framed(w)) return;
    bool above = false;
    for (const QObject* o : w->parentWidget()->children()) {
        auto* s = qobject_cast<const QWidget*>(o);
        above = above || o == w;
        if (!above || !s || s == w || s->isWindow() || !s->isVisible() || !paintsWhole(s) ||
            s->geometry().contains(w->geometry()))
            continue;
        if (s->geometry().intersects(w->geometry()))
            out << at + QStringLiteral("cut by ") + nameOf(s) + QStringLiteral(", which lies over it");
    }
}

void checkWindow(const QWidget* window, QStringList& out, const QString& form) {
    QRect free = window->screen()->availableGeometry();
    // A maximised window is as large as the screen, in device pixels: a scale may round it one over.
    if (window->isMaximized()) free.adjust(-1, -1, 1, 1);
    const QRect outline = platform::outlineOnScreen(window);
    if (outline.width() > free.width() || outline.height() > free.height())
        out << form + QStringLiteral(": window %1x%2 with its title bar is larger than the screen's %3x%4")
                          .arg(outline.width())
                          .arg(outline.height())
                          .arg(free.width())
                          .arg(free.height());
    else if (!free.contains(outline))
        out << form + QStringLiteral(": window or its title bar lies off the screen (at %1,%2 %3x%4)")
                          .arg(outline.x())
                          .arg(outline.y())
                          .arg(outline.width())
                          .arg(outline.height());
}

// A container of controls, as opposed to a control.
bool holdsControls(const QWidget* w) {
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
        qobject_cast<const QTabBar*>(w) || qobject_cast<const QTabWidget*>(w))
        return false;
    return w->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// Pages laid on one place and raised in turn are one size, and the one in front paints its whole area,
// so that nothing of the pages behind shows around or through it.
void checkStackedPages(const QWidget* container, QStringList& out, const QString& form) {
    QList<const QWidget*> pages;
    for (const QObject* o : container->children())
        if (auto* w = qobject_cast<const QWidget*>(o);
            w && !w->isWindow() && w->isVisible() && holdsControls(w))
            pages << w;
    for (int a = 0; a < pages.size(); ++a) {
        const QWidget* front = nullptr; // children paint in their order: the last one is in front
        for (int b = a + 1; b < pages.size(); ++b) {
            if (pages[b]->pos() != pages[a]->pos()) continue;
            front = pages[b];
            if (pages[b]->size() != pages[a]->size())
                out << form + QStringLiteral(": %1 and %2: stacked pages differ in size: %3x%4 and %5x%6")
                                  .arg(pages[a]->objectName(), pages[b]->objectName())
                                  .arg(pages[a]->width())
                                  .arg(pages[a]->height())
                                  .arg(pages[b]->width())
                                  .arg(pages[b]->height());
        }
        if (front && !front->autoFillBackground())
            out << form + QStringLiteral(": %1: the page in front lets the pages behind show through")
                              .arg(front->objectName());
    }
}

// The controls shown now under `root`.
void checkShown(QWidget* root, QWidget* window, QStringList& out, const QString& formName) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    if (root != window) widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (w->isWindow() || !w->isVisible() || isPartOfControl(w, window)) continue;
        const QString name = nameOf(w);
        if (name.startsWith(QStringLiteral("qt_"))) continue;
        const QString at = formName + QStringLiteral(": ") + name + QStringLiteral(": ");
        checkText(w, out, at);
        checkPlace(w, window, out, at);
        checkStackedPages(w, out, formName);
    }
    checkStackedPages(root, out, formName);
}

// The tab controls that hold `w`, outermost first, each with the page it is on.
QList<QPair<QTabWidget*, int>> pagesHolding(QWidget* w, QWidget* window) {
    QList<QPair<QTabWidget*, int>> out;
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (auto* tabs =
                qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(p) >= 0) out.prepend({tabs, tabs->indexOf(p)});
    return out;
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Each page of every tab control is looked at as the user sees it: shown, its tab chosen.
QStringList misfits(QWidget* window, const QString& formName) {
    QStringList out;
    checkWindow(window, out, formName);
    checkShown(window, window, out, formName);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (tabs->isHidden()) continue;
        const auto path = pagesHolding(tabs, window);
        QList<int> before;
        for (const auto& [outer, page] : path) {
            before << outer->currentIndex();
            outer->setCurrentIndex(page);
        }
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
            tabs->setCurrentIndex(i);
            settle();
            if (tabs->isVisible()) checkShown(tabs->widget(i), window, out, formName);
        }
        tabs->setCurrentIndex(current);
        for (int n = int(path.size()) - 1; n >= 0; --n)
            path[n].first->setCurrentIndex(before[n]);
        settle();
    }
    out.removeDuplicates();
    return out;
}

} // namespace formsfit
