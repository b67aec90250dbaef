/*
 * Reads and writes single-byte text through one of two devices: a plain QFile, or a QSaveFile that
 * exists only while a Replace is open. Which one is in use follows from whether that object
 * exists, so open and close must keep it in step. The writing methods share one kept refusal: once
 * it is set, nothing more is written, and flush and commit answer false until the next open clears
 * it. Reading uses the plain file alone.
 */
#include "base/AnsiTextStream.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/FileWriting.h"

#include <limits>

namespace base {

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
    // Ends the earlier use first: an uncommitted Replace is dropped, so device() points to the
    // plain file again for the other modes.
    close();
    refused = {};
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

FileRefusal AnsiTextStream::refusal() const {
    if (failed()) return refused;
    const QFileDevice& d = device();
    return {d.error(), d.errorString()};
}

void AnsiTextStream::keep(const FileRefusal& r) {
    if (!failed()) refused = r;
}

void AnsiTextStream::write(const QString& text) {
    if (failed()) return;
    keep(writeAll(device(), toAnsi(text)));
}

void AnsiTextStream::writeLine(const QString& text) {
    write(text + QStringLiteral("\r\n"));
}

bool AnsiTextStream::atEnd() const {
    return !file.isOpen() || file.atEnd();
}

QString AnsiTextStream::readLine() {
    // No line reaches this limit, so the result is always filled and can be dereferenced.
    return *readLine(std::numeric_limits<qsizetype>::max());
}

std::optional<QString> AnsiTextStream::readLine(qsizetype maxChars) {
    QByteArray line;
    char ch = 0;
    while (file.getChar(&ch)) {
        if (ch == '\n') break;
        if (ch == '\r') {
            char next = 0;
            // Peeks first, so that a lone CR takes nothing from the next line: "a\rb" reads as
            // "a", then "b".
            if (file.peek(&next, 1) == 1 && next == '\n') file.getChar(&next);
            break;
        }
        // Tested before appending, so a line of exactly maxChars still passes.
        if (line.size() == maxChars) return std::nullopt;
        line.append(ch);
    }
    return fromAnsi(line);
}

bool AnsiTextStream::flush() {
    if (!failed()) keep(flushAll(device()));
    return !failed();
}

bool AnsiTextStream::commit() {
    if (!replacement) {
        const bool writing = file.isOpen() && file.isWritable();
        if (writing) (void)flush();
        file.close();
        // Closing can fail too, so the error is asked for after it.
        if (writing && file.error() != QFileDevice::NoError) keep({file.error(), file.errorString()});
        return !failed();
    }
    if (!failed()) keep(commitWhole(*replacement));
    replacement.reset(); // after a refusal the text beside goes with it
    return !failed();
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
        base::raise(fileerr::pathFileAccess, QStringLiteral("Path/File access error"), f);
    int32_t lines = 0;
    while (!stream.atEnd()) {
        (void)stream.readLine();
        ++lines;
    }
    return lines;
}

} // namespace base
