#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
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

// The program's comms log in a fresh folder: commsLogPath names a file there while the object lives,
// and the log is closed when it goes. Tests read back what the program wrote.
class CommsLogFile {
public:
    CommsLogFile();
    ~CommsLogFile();
    CommsLogFile(const CommsLogFile&) = delete;
    CommsLogFile& operator=(const CommsLogFile&) = delete;

    QString path() const { return filePath; }
    QStringList lines() const;    // every line written so far, without its CR LF
    QStringList messages() const; // the message of each block: the line after the date line's blank

private:
    QTemporaryDir dir;
    QString filePath;
    QString previousPath;
};

// Loads the options from `text` as the options file would hold it ("debuggingmode = y\r\n"); an
// empty text gives the defaults.
void setOptions(const QByteArray& text);

QString fixture(const QString& name); // path of a file in tests/fixtures
QString binDir();                     // the folder the program and its shipped files are built into

} // namespace testsupport
