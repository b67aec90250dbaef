#include "platform/gui/WindowPlace.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {

constexpr int kTitleBar = 32; // a window manager's title bar, at the most
constexpr int kFrameEdge = 8; // its frame's edges beside and under a window, at the most (openbox: 5 under)
constexpr char kPlacement[] = "windowPlacement";
constexpr char kPlacedFramed[] = "windowPlacedFramed";

// The frame as the platform reports it now: none before a window manager has framed the window. A
// shown window's frame is read from its platform window, which takes each new report of the window
// manager: the widget's own frame is brought up to date only when the window moves or is resized, and a
// window manager may report a new frame after the window's last move (as when it maximises a window).
QMargins reportedMargins(const QWidget* window) {
    const QRect client = window->geometry();
    const QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible()) return frameAround(window->frameGeometry(), client);
    return frameAround(client.marginsAdded(handle->frameMargins()), client);
}

bool frameless(const QWidget* window) {
    return window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// A frame with a title bar is thicker above the window than below it.
bool titled(const QMargins& m) {
    return m.top() > m.bottom();
}

// The frame of another shown window of the program that a window manager has framed with a title bar;
// one in its normal state first, as a maximised window loses its edges.
std::optional<QMargins> otherFramedWindow(const QWidget* window) {
    std::optional<QMargins> maximised;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || frameless(w)) continue;
        const QMargins m = reportedMargins(w);
        if (!titled(m)) continue;
        if (!w->isMaximized()) return m;
        maximised = m;
    }
    return maximised;
}

bool notFramedYet(const QWidget* window, const QMargins& reported) {
    return reported.isNull() && !frameless(window) && !sizedByWindowManager(window);
}

// The frame counted around the window from the one the platform reports for it.
QMargins countedFrame(const QWidget* window, const QMargins& own) {
    if (frameless(window) || titled(own) || sizedByWindowManager(window)) return own;
    if (own.isNull())
        return otherFramedWindow(window).value_or(QMargins(kFrameEdge, kTitleBar, kFrameEdge, kFrameEdge));
    return {own.left(), std::max(own.top(), kTitleBar), own.right(), own.bottom()};
}

std::optional<Placement> placementOf(const QWidget* window) {
    const QVariant recorded = window->property(kPlacement);
    if (recorded.isValid()) return static_cast<Placement>(recorded.toInt());
    if (qobject_cast<const QDialog*>(window)) return Placement::CentreOnOwner;
    return std::nullopt;
}

QRect freeArea(const QWidget* window) {
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// Where the placement puts the top left corner of an outline of the given size.
QPoint placedCorner(const QWidget* window, Placement placement, const QSize& outline) {
    QRect area = freeArea(window);
    if (placement == Placement::CentreOnOwner) {
        const QWidget* parent = window->parentWidget();
        const QWidget* owner = parent ? parent->window() : nullptr;
        if (owner && owner->isVisible() && !owner->isMinimized()) area = outlineOnScreen(owner);
    }
    const int parts = placement == Placement::QuarterInOnScreen ? 4 : 2;
    return area.topLeft() +
           QPoint((area.width() - outline.width()) / parts, (area.height() - outline.height()) / parts);
}

} // namespace

QMargins frameAround(const QRect& frame, const QRect& window) {
    if (!frame.contains(window)) return {};
    const QMargins m(window.left() - frame.left(), window.top() - frame.top(), frame.right() - window.right(),
                     frame.bottom() - window.bottom());
    return m.bottom() > m.top() ? QMargins() : m;
}

void placeWindow(QWidget* window, Placement placement) {
    window->setProperty(kPlacement, static_cast<int>(placement));
    applyPlacement(window);
}

void applyPlacement(QWidget* window) {
    if (sizedByWindowManager(window)) return;
    if (const std::optional<Placement> placement = placementOf(window)) {
        const QRect outline = outlineOnScreen(window);
        window->move(window->pos() + placedCorner(window, *placement, outline.size()) - outline.topLeft());
    }
    keepOnScreen(window);
}

void placeAtFirstActivation(QWidget* window, const std::function<void()>& beforePlacing) {
    if (window->property(kPlacedFramed).toBool()) return;
    window->setProperty(kPlacedFramed, true);
    if (beforePlacing) beforePlacing();
    applyPlacement(window);
}

QMargins frameMargins(const QWidget* window) {
    return countedFrame(window, reportedMargins(window));
}

// A window not framed yet gets its frame around the place it was given: Qt places a window it has not
// created yet by its frame's corner, a created one by its own. A framed one gets the frame taken from the
// platform's report (frameAround), not the report itself, which may show a frame still being put
// together. Where the platform reports a frame without a title bar, the room for one is counted under it.
QRect outlineOnScreen(const QWidget* window) {
    const QMargins reported = reportedMargins(window);
    const QMargins m = countedFrame(window, reported);
    const QPoint client = window->geometry().topLeft();
    if (notFramedYet(window, reported)) {
        const QPoint corner =
            window->testAttribute(Qt::WA_WState_Created) ? client - QPoint(m.left(), m.top()) : window->pos();
        return {corner, window->size().grownBy(m)};
    }
    return {client - QPoint(m.left(), reported.top()), window->size().grownBy(m)};
}

int scaleRounding(const QWidget* window) {
    const qreal ratio = window->devicePixelRatioF();
    return ratio == std::floor(ratio) ? 0 : 1;
}

// The frame's edges are rounded to whole pixels of the window's own too.
QSize roomOnScreen(const QWidget* window) {
    const QRect free = freeArea(window);
    if (free.isNull()) return {INT_MAX, INT_MAX};
    const int rounding = scaleRounding(window);
    return free.size() - (outlineOnScreen(window).size() - window->size()) - QSize(rounding, rounding);
}

void keepOnScreen(QWidget* window) {
    const QRect free = freeArea(window);
    if (free.isNull()) return;
    const QRect outline = outlineOnScreen(window);
    QPoint shift;
    if (outline.right() > free.right()) shift.rx() = free.right() - outline.right();
    if (outline.left() + shift.x() < free.left()) shift.rx() = free.left() - outline.left();
    if (outline.bottom() > free.bottom()) shift.ry() = free.bottom() - outline.bottom();
    if (outline.top() + shift.y() < free.top()) shift.ry() = free.top() - outline.top();
    if (!shift.isNull()) window->move(window->pos() + shift);
}

bool sizedByWindowManager(const QWidget* window) {
    return window->isMaximized() || window->isFullScreen();
}

// Shown in its normal size first, the window's platform window keeps that size to restore.
void showMaximisedOnScreen(QWidget* window) {
    const QRect free = freeArea(window);
    if (!free.isNull()) window->setGeometry(free.marginsRemoved(frameMargins(window)));
    window->show();
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

} // namespace platform
