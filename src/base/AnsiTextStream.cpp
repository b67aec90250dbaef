#include "base/AnsiTextStream.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"

namespace base {

namespace {
constexpr int errDeviceIo = 57;
constexpr int errPathFileAccess = 75;
}

AnsiTextStream::~AnsiTextStream() {
    close();
}

const QFileDevice& AnsiTextStream::device() const {
    return replacement ? static_cast<const QFileDevice&>(*replacement) : file;
}

QFileDevice& AnsiTextStream::device() {
    return replacement ? static_cast<QFileDevice&>(*replacement) : file;
}

bool AnsiTextStream::open(const QString& path, Mode mode) {
    close();
    if (mode == Mode::Replace) {
        replacement = std::make_unique<QSaveFile>(path);
        return replacement->open(QIODevice::WriteOnly);
    }
    file.setFileName(path);
    switch (mode) {
    case Mode::Create:
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    case Mode::Append:
        return file.open(QIODevice::WriteOnly | QIODevice::Append);
    case Mode::Read:
        return file.open(QIODevice::ReadOnly);
    case Mode::Replace:
        break;
    }
    return false;
}

void AnsiTextStream::write(const QString& text) {
    const QByteArray bytes = toAnsi(text);
    QFileDevice& out = device();
    if (out.write(bytes) != bytes.size())
        base::raise(errDeviceIo, QStringLiteral("Device I/O error"), out.fileName());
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

bool AnsiTextStream::commit() {
    if (!replacement) {
        close();
        return true;
    }
    const bool placed = replacement->isOpen() && replacement->commit(); // flushed and synced first
    replacement.reset();
    return placed;
}

void AnsiTextStream::close() {
    replacement.reset(); // QSaveFile drops what was not committed
    if (file.isOpen()) {
        file.flush();
        file.close();
    }
}

int32_t countLinesInStream(const QString& f) {
    FS_FUNC_ARGS("countLinesInStream", f);
    AnsiTextStream stream;
    if (!stream.open(f, AnsiTextStream::Mode::Read))
        base::raise(errPathFileAccess, QStringLiteral("Path/File access error"), f);
    int32_t lines = 0;
    while (!stream.atEnd()) {
        (void)stream.readLine();
        ++lines;
    }
    return lines;
}

} // namespace base
