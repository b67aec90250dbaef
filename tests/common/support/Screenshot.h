#pragma once

#include <QString>
#include <QWidget>

namespace testsupport {

// With PALQUIN_SCREENSHOT_DIR set (a run under Xvfb), saves the widget as <dir>/<name>.png.
inline void saveShot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("PALQUIN_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace testsupport
