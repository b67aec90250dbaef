/*
 * Runs a private Xvfb server, with openbox on it when asked, and watches its windows through an
 * xcb connection. The server must be started first: that yields the display name and the
 * connection which the window manager's start, the window list and the close request depend on.
 * Readiness is found by polling with a time limit, since the processes waited for are not this
 * one. The environment made here carries the display to child processes, and runTestCaseOn uses it
 * to run one test case of this same program there.
 */
#include "support/XvfbDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace testsupport {

namespace {

constexpr int kStartLimitMs = 15000;

// Waits for a condition of another process, looking again every few milliseconds, within a limit.
bool waitFor(const std::function<bool()>& condition, int limitMs) {
    const QDeadlineTimer deadline(limitMs);
    // The condition is looked at before the deadline, so it is checked at least once, even with a
    // limit of 0, and a change during the last sleep still counts.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // The 0 lets the server create an atom it does not know yet, so a name can be asked for before
    // the window manager has used it.
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    // A null reply means the request failed; freeing null below does nothing.
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

QByteArray property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
    // The length is counted in units of four bytes, so at most 4096 bytes of the value come back.
    // The first 0 keeps the property on the window.
    const auto cookie = xcb_get_property(c, 0, w, name, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    QByteArray value;
    // A property that is absent has no type, and one of another type than asked for comes with no
    // bytes, so both give an empty value.
    if (reply && reply->type != XCB_ATOM_NONE)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

} // namespace

// Owns the xcb connection and closes it when destroyed. The queries wait for the server's reply,
// and a null reply, as for a window that has gone meanwhile, is read as no title, not viewable or
// no parent, because windows of other processes can vanish between two requests.
struct XvfbDisplay::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    ~Connection() {
        if (c) xcb_disconnect(c);
    }

    QString title(xcb_window_t w) const {
        // The UTF-8 title comes first; the older WM_NAME of type STRING is Latin-1 and serves
        // windows that set nothing else.
        const QByteArray utf8 = property(c, w, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"));
        if (!utf8.isEmpty()) return QString::fromUtf8(utf8);
        return QString::fromLatin1(property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
    }

    bool viewable(xcb_window_t w) const {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        // Viewable asks more than mapped: every ancestor must be mapped too, so a window inside a
        // hidden frame does not count.
        const bool seen = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return seen;
    }

    // The window's parent; 0 once the window is gone.
    xcb_window_t parentOf(xcb_window_t w) const {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        const xcb_window_t parent = tree ? tree->parent : 0;
        std::free(tree);
        return parent;
    }

    // Maps a small window of its own and waits a while for the window manager to frame it; destroys it
    // then, and waits until its frame has gone with it. True when it was framed.
    bool probeGetsFramed(int limitMs) const {
        const xcb_window_t probe = xcb_generate_id(c);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(c, probe);
        xcb_flush(c);
        xcb_window_t frame = 0;
        // Framing shows as a new parent: the window manager moves the probe from the root into a
        // window of its own.
        const bool framed = waitFor(
            [&] {
                frame = parentOf(probe);
                return frame != root;
            },
            limitMs);
        // Destroyed whether framed or not, so that no probe stays behind on the screen.
        xcb_destroy_window(c, probe);
        xcb_flush(c);
        return framed && waitFor([&] { return parentOf(frame) == 0; }, limitMs);
    }

    // A window manager that has announced itself may still be starting, and a window mapped then can
    // stay unmapped for good: probes are mapped until one is framed, after which every window is.
    bool windowsGetFramed(int limitMs) const {
        // Short, so that a probe that was mapped too early is soon given up for a new one. The
        // overall limit is looked at between probes only, so the last one may overrun it.
        constexpr int kProbeLimitMs = 250;
        return waitFor([&] { return probeGetsFramed(kProbeLimitMs); }, limitMs);
    }

    // Top-level windows are the root's children, or the children of the window manager's frames.
    void collect(xcb_window_t parent, int depth, QList<ScreenWindow>& found) const {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
        if (!tree) return;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            if (!viewable(children[i])) continue;
            const QString name = title(children[i]);
            // A titled window is listed and not searched further, which keeps its inner windows
            // out. An untitled one is taken for a frame and searched, down to the third level
            // below the root: depths 0, 1 and 2.
            if (!name.isEmpty())
                found.append({children[i], name});
            else if (depth < 2)
                collect(children[i], depth + 1, found);
        }
        std::free(tree);
    }
};

// Defined here and not in the header because unique_ptr needs the complete Connection to destroy
// it.
XvfbDisplay::XvfbDisplay() = default;

// Goes from the dependent to what it depends on: the connection first, then the window manager,
// then the server. Each process gets five seconds to end by itself before it is killed.
XvfbDisplay::~XvfbDisplay() {
    x.reset();
    for (QProcess* p : {&windowManager, &server}) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        if (!p->waitForFinished(5000)) p->kill();
        p->waitForFinished(5000);
    }
}

// The reason is written through `why` on failure only, and the pointer must not be null.
bool XvfbDisplay::start(QString* why, QSize screen) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        *why = QStringLiteral("Xvfb is not installed");
        return false;
    }
    // -displayfd picks a free display number and writes it on the given descriptor once the server
    // accepts connections.
    server.setProgram(program);
    server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"),
                         QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // The display number comes on standard output and the reason for a failure on standard error,
    // so the two must not mix.
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start();
    QByteArray number;
    const bool started = server.waitForStarted(kStartLimitMs) &&
                         waitFor(
                             [&] {
                                 // Besides waiting, this call lets QProcess take in output and
                                 // notice the server's end while no event loop runs.
                                 server.waitForReadyRead(50);
                                 number += server.readAllStandardOutput();
                                 // The number may arrive in pieces and is complete once its
                                 // newline is there; a server that has ended will write no more.
                                 return number.contains('\n') || server.state() == QProcess::NotRunning;
                             },
                             kStartLimitMs);
    if (!started || !number.contains('\n')) {
        *why = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server.readAllStandardError());
        return false;
    }
    // An output of "7" and a newline becomes ":7".
    display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    x = std::make_unique<Connection>();
    int screenNumber = 0;
    x->c = xcb_connect(display.toLatin1().constData(), &screenNumber);
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    if (xcb_connection_has_error(x->c)) {
        *why = QStringLiteral("cannot connect to ") + display;
        return false;
    }
    x->root = xcb_setup_roots_iterator(xcb_get_setup(x->c)).data->root;
    return true;
}

// Needs a start that succeeded before it, since the connection is used without a check.
bool XvfbDisplay::startWindowManager(QString* why) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty()) {
        *why = QStringLiteral("openbox is not installed (scripts/install-deps installs it)");
        return false;
    }
    windowManager.setProcessEnvironment(environment());
    windowManager.setProgram(program);
    windowManager.setArguments({QStringLiteral("--sm-disable")});
    windowManager.start();
    // A window manager announces itself on the root window once it manages the screen.
    const xcb_atom_t check = atom(x->c, "_NET_SUPPORTING_WM_CHECK");
    const bool ready = windowManager.waitForStarted(kStartLimitMs) &&
                       waitFor(
                           [&] {
                               return !property(x->c, x->root, check, XCB_ATOM_WINDOW).isEmpty() ||
                                      windowManager.state() == QProcess::NotRunning;
                           },
                           kStartLimitMs);
    // The wait also ends when openbox exits, so its state is looked at again. The announcement
    // alone is not enough either; windows must really be framed.
    if (!ready || windowManager.state() == QProcess::NotRunning || !x->windowsGetFramed(kStartLimitMs)) {
        *why = QStringLiteral("openbox did not start");
        return false;
    }
    return true;
}

QProcessEnvironment XvfbDisplay::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder.path());
    // On a display the desktop libraries (D-Bus) keep allocations to the end of the process, which
    // the sanitizer build's leak check would report as the program's and end it with a failure.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Added behind the options the caller has set: "a=1" becomes "a=1:detect_leaks=0".
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("detect_leaks=0"));
    return env;
}

QList<ScreenWindow> XvfbDisplay::viewableWindows() const {
    QList<ScreenWindow> found;
    if (x) x->collect(x->root, 0, found);
    return found;
}

void XvfbDisplay::closeWindow(quint32 id) const {
    // Without a connection there is no window to ask, as viewableWindows gives an empty list then.
    if (!x) return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = atom(x->c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(x->c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the message goes to the client that created the window, so the id
    // must be the program's own window and not a frame. It is a request, which the program may
    // turn down.
    xcb_send_event(x->c, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // No reply is awaited, so without the flush the request could stay in the buffer of the
    // connection.
    xcb_flush(x->c);
}

ChildRun runTestCaseOn(const XvfbDisplay& display, const QString& testName, const QProcessEnvironment& extra,
                       int timeoutMs) {
    QProcessEnvironment env = display.environment();
    // Inserted last, so the caller's variables win over those of the display.
    env.insert(extra);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Lets a case with DISABLED_ in its name run here, though an ordinary run of the test program
    // passes it over.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName,
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ChildRun run;
    run.finished = child.waitForFinished(timeoutMs);
    if (!run.finished) {
        // The wait after the kill collects the process and the output it had written; `finished`
        // stays false, so the run cannot count as passed.
        child.kill();
        child.waitForFinished(5000);
    }
    run.exitCode = child.exitCode();
    run.output = QString::fromLocal8Bit(child.readAll());
    return run;
}

} // namespace testsupport
