#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A private X display for the tests that must see what reaches the screen: an Xvfb server on a free
// display number, the openbox window manager on it when a test asks, and the environment that puts
// a child process (the program, or this test program again) on it.
namespace testsupport {

struct ScreenWindow {
    quint32 id = 0;
    QString name; // the window's title
};

class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay(); // ends the window manager and the server it started

    // Starts Xvfb with one screen of the given size (24 bits); false, with the reason, when it is missing or
    // does not start.
    [[nodiscard]] bool start(QString* why, QSize screen = {1280, 800});
    // Starts openbox and waits until it manages the screen; false, with the reason, otherwise.
    [[nodiscard]] bool startWindowManager(QString* why);

    QString name() const { return display; } // ":N"
    // The caller's environment with DISPLAY on this server, the xcb platform, a runtime folder of its
    // own (so that the program's previous-instance test sees no other test's instance) and no leak
    // check of the sanitizer build.
    QProcessEnvironment environment() const;

    // The titled windows that are mapped and viewable now, frames of the window manager excluded.
    QList<ScreenWindow> viewableWindows() const;
    // Asks a window to close, as its close box does.
    void closeWindow(quint32 id) const;

private:
    QProcess server;
    QProcess windowManager;
    QString display;
    QTemporaryDir runtimeFolder;
    struct Connection;
    std::unique_ptr<Connection> x;
};

// This test program run again on the display, for one test case named by its full name
// ("Suite.DISABLED_Case"), with the extra variables given; waits at most timeoutMs.
struct ChildRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
    bool passed() const {
        return finished && exitCode == 0 && output.contains(QLatin1String("[  PASSED  ] 1 test"));
    }
};
ChildRun runTestCaseOn(const XvfbDisplay& display, const QString& testName,
                       const QProcessEnvironment& extra = {}, int timeoutMs = 120000);

} // namespace testsupport
