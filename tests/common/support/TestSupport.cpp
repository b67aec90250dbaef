/*
 * Gives tests a temporary current directory, a comms log of their own, options loaded from text,
 * and the paths of fixtures and built files. WorkDir and CommsLogFile each save the global setting
 * they replace and put it back when destroyed, so nested objects of one kind must go in the
 * reverse order of their creation.
 */
#include "TestSupport.h"

#include "base/AnsiText.h"
#include "base/Config.h"
#include "database/CommsLog.h"

#include <QDir>
#include <QFile>

namespace testsupport {

WorkDir::WorkDir() : previous(QDir::currentPath()) {
    QDir::setCurrent(dir.path());
}

WorkDir::~WorkDir() {
    QDir::setCurrent(previous);
}

QString WorkDir::file(const QString& name) const {
    return QDir(dir.path()).filePath(name);
}

void WorkDir::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray WorkDir::read(const QString& name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CommsLogFile::CommsLogFile()
    : filePath(QDir(dir.path()).filePath(QStringLiteral("TestLog.Txt"))),
      previousPath(database::commsLogPath) {
    // Closed before the path changes, here and in the destructor, so that no log stays open across
    // the switch.
    database::CloseTheLogFile();
    database::commsLogPath = filePath;
}

CommsLogFile::~CommsLogFile() {
    database::CloseTheLogFile();
    database::commsLogPath = previousPath;
}

QStringList CommsLogFile::lines() const {
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return base::textLines(base::fromAnsi(f.readAll()));
}

QStringList CommsLogFile::messages() const {
    const QStringList all = lines();
    QStringList out;
    // The bound leaves out a date line at the end that has no message line after it yet.
    for (qsizetype i = 0; i + 2 < all.size(); ++i)
        if (all[i].startsWith(QStringLiteral("Date/Time: ")) && all[i + 1].isEmpty()) out << all[i + 2];
    return out;
}

void setOptions(const QByteArray& text) {
    // Static, so the one options file stays until the program ends, and each call overwrites it.
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("options.cfg"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text);
    f.close();
    (void)base::readConfigFile(false, path);
}

QString fixture(const QString& name) {
    return QStringLiteral(PALQUIN_FIXTURES "/") + name;
}

QString binDir() {
    return QStringLiteral(PALQUIN_BIN_DIR);
}

} // namespace testsupport
