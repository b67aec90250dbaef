#include "base/AnsiTextStream.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"

namespace linkutil {

namespace {
constexpr int errDeviceIo = 57;
}

AnsiTextStream::~AnsiTextStream() {
    close();
}

bool AnsiTextStream::open(const QString& path, Mode mode) {
    close();
    file.setFileName(path);
    switch (mode) {
    case Mode::Create:
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    case Mode::Append:
        return file.open(QIODevice::WriteOnly | QIODevice::Append);
    case Mode::Read:
        return file.open(QIODevice::ReadOnly);
    }
    return false;
}

void AnsiTextStream::write(const QString& text) {
    const QByteArray bytes = toAnsi(text);
    if (file.write(bytes) != bytes.size())
        fs::raise(errDeviceIo, QStringLiteral("Device I/O error"), file.fileName());
}

void AnsiTextStream::writeLine(const QString& text) {
    write(text + QStringLiteral("\r\n"));
}

bool AnsiTextStream::atEnd() const {
    return !file.isOpen() || file.atEnd();
}

QString AnsiTextStream::readLine() {
    QByteArray line;
    char ch = 0;
    while (file.getChar(&ch)) {
        if (ch == '\n') break;
        if (ch == '\r') {
            char next = 0;
            if (file.peek(&next, 1) == 1 && next == '\n') file.getChar(&next);
            break;
        }
        line.append(ch);
    }
    return fromAnsi(line);
}

void AnsiTextStream::close() {
    if (file.isOpen()) {
        file.flush();
        file.close();
    }
}

} // namespace linkutil
