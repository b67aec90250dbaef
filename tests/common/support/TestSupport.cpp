#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace testsupport {

WorkDir::WorkDir() : previous(QDir::currentPath()) { QDir::setCurrent(dir.path()); }

WorkDir::~WorkDir() { QDir::setCurrent(previous); }

QString WorkDir::file(const QString& name) const { return QDir(dir.path()).filePath(name); }

void WorkDir::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray WorkDir::read(const QString& name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fixture(const QString& name) { return QStringLiteral(PALQUIN_FIXTURES "/") + name; }

QString binDir() { return QStringLiteral(PALQUIN_BIN_DIR); }

} // namespace testsupport
