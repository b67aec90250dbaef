#include "ScreenFacts.h"

#include "platform/gui/WindowPlace.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace formsfit {

namespace {

constexpr int kFramingLimitMs = 5000;
// A window manager that a busy machine keeps waiting may pause between its steps: the readings must
// stay the same this long.
constexpr int kSettledMs = 100;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

QList<quint32> cardinals(xcb_connection_t* c, xcb_window_t w, const char* name, xcb_atom_t type) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(c, name), type, 0, 64), nullptr);
    QList<quint32> values;
    if (reply && reply->format == 32) {
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            values << v[i];
    }
    std::free(reply);
    return values;
}

QString atomName(xcb_connection_t* c, xcb_atom_t a) {
    xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
    QString name;
    if (reply)
        name = QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
    std::free(reply);
    return name;
}

// The client window's place on the root window, in device pixels; empty while it is not mapped.
QRect clientOnRoot(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!geometry) return {};
    const xcb_window_t root = geometry->root;
    const QSize size(geometry->width, geometry->height);
    std::free(geometry);
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
    if (!at) return {};
    const QRect place(QPoint(at->dst_x, at->dst_y), size);
    std::free(at);
    return place;
}

struct Reading {
    bool managed = false;
    QRect frame; // device pixels
    QList<quint32> actions;
    QList<quint32> state; // maximised, hidden ...
    bool operator==(const Reading& o) const {
        return managed == o.managed && frame == o.frame && actions == o.actions && state == o.state;
    }
};

Reading read(xcb_connection_t* c, xcb_window_t w) {
    Reading r;
    const QList<quint32> extents = cardinals(c, w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    r.managed = !cardinals(c, w, "WM_STATE", atom(c, "WM_STATE")).isEmpty() && extents.size() == 4;
    if (!r.managed) return r;
    r.frame =
        clientOnRoot(c, w).adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    r.actions = cardinals(c, w, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM);
    r.state = cardinals(c, w, "_NET_WM_STATE", XCB_ATOM_ATOM);
    return r;
}

bool nearlyEqual(const QPoint& a, const QPoint& b) {
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

bool nearlyEqual(const QRect& a, const QRect& b) {
    return nearlyEqual(a.topLeft(), b.topLeft()) && nearlyEqual(a.bottomRight(), b.bottomRight());
}

} // namespace

bool onXServer() {
    return QGuiApplication::platformName() == QLatin1String("xcb") && connection();
}

// The window manager frames a window, then may move it and set its actions in further steps: the facts
// are taken once its readings have stayed the same for a while. The program's events do not run
// meanwhile (a form may go on to another once they do): the window manager needs nothing more of it.
ScreenFacts screenFacts(QWidget* window) {
    ScreenFacts facts;
    xcb_connection_t* c = connection();
    if (!c) return facts;
    const auto w = static_cast<xcb_window_t>(window->winId());
    const QDeadlineTimer deadline(kFramingLimitMs);
    Reading last;
    QElapsedTimer unchanged;
    unchanged.start();
    while (!deadline.hasExpired() && !(last.managed && unchanged.hasExpired(kSettledMs))) {
        QThread::msleep(10);
        xcb_flush(c);
        const Reading now = read(c, w);
        if (!(now == last)) unchanged.restart();
        last = now;
    }
    if (!last.managed) return facts;
    const qreal ratio = window->devicePixelRatioF();
    facts.framed = true;
    facts.frame = QRect(QPoint(qRound(last.frame.x() / ratio), qRound(last.frame.y() / ratio)),
                        QSize(qRound(last.frame.width() / ratio), qRound(last.frame.height() / ratio)));
    for (quint32 a : last.actions)
        facts.actions << atomName(c, a).remove(QStringLiteral("_NET_WM_ACTION_"));
    return facts;
}

// A maximised window is done once the window manager has framed it to the screen's free area: on a busy
// machine the server may show it at that size with its normal frame still around it for a while.
bool maximisingDone(QWidget* window, const ScreenFacts& facts) {
    return !window->isMaximized() || nearlyEqual(facts.frame, window->screen()->availableGeometry());
}

// The window manager's replies reach the program as events: they are let in while the window manager
// is still maximising the window or the program's view disagrees with the server's, a pixel either way
// for the rounding of a scale. Once they agree no more events run, as a form may go on to another once
// they do.
void awaitWindowManager(QWidget* window) {
    if (!onXServer()) return;
    const QDeadlineTimer deadline(kFramingLimitMs);
    while (!deadline.hasExpired()) {
        const ScreenFacts facts = screenFacts(window);
        if (!facts.framed ||
            (maximisingDone(window, facts) && nearlyEqual(platform::outlineOnScreen(window), facts.frame)))
            return;
        QApplication::processEvents();
    }
}

// The window manager's replies to a move reach the program as events: they are let in until the server
// shows the frame where it was asked to go.
bool awaitFrameAt(QWidget* window, const QPoint& corner) {
    if (!onXServer()) return true;
    const QDeadlineTimer deadline(kFramingLimitMs);
    while (!deadline.hasExpired()) {
        const ScreenFacts facts = screenFacts(window);
        if (facts.framed && nearlyEqual(facts.frame.topLeft(), corner)) {
            awaitWindowManager(window);
            return true;
        }
        QApplication::processEvents();
    }
    return false;
}

void reportFrameExtents(QWidget* window, const QMargins& frame) {
    xcb_connection_t* c = connection();
    if (!c) return;
    const quint32 extents[4] = {quint32(frame.left()), quint32(frame.right()), quint32(frame.top()),
                                quint32(frame.bottom())};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4, extents);
    xcb_flush(c);
}

} // namespace formsfit
