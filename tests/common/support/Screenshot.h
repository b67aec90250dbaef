#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace testsupport {

// With PALQUIN_SCREENSHOT_DIR set (a run under Xvfb), saves the widget as <dir>/<name>.png.
inline void saveShot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("PALQUIN_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// With PALQUIN_SCREENSHOT_DIR set (a run under Xvfb), saves the whole screen as it is now as
// <dir>/<name>.png; the program's events do not run meanwhile.
inline void saveScreen(const QString& name) {
    const QByteArray dir = qgetenv("PALQUIN_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + QLatin1Char('/') +
                                                             name + QStringLiteral(".png"));
}

// With PALQUIN_SCREENSHOT_DIR set (a run under Xvfb), saves the whole screen as <dir>/<name>.png,
// every top-level window as it shows, after letting pending paints and window placements run for
// a moment. False when the variable is set and the file could not be written.
inline bool screenShot(const QString& name) {
    const QByteArray dir = qgetenv("PALQUIN_SCREENSHOT_DIR");
    if (dir.isEmpty()) return true;
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace testsupport
