#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Small helpers shared by the tests of every subsystem.
namespace testsupport {

// A fresh folder for one test, removed afterwards; the current directory is moved into it
// while the object lives, since the program resolves relative file names there.
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    QString path() const { return dir.path(); }
    QString file(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir;
    QString previous;
};

QString fixture(const QString& name); // path of a file in tests/fixtures
QString binDir();                      // the folder the program and its shipped files are built into

} // namespace testsupport
