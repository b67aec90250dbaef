#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The single-byte code page of the program's own text files (options, link and log files).
namespace startup {

QString decodeAnsi(const QByteArray& bytes);
QByteArray encodeAnsi(const QString& text); // characters outside the code page become "?"

// The lines of a text as a line reader sees them: CR LF, LF or CR end a line, and a terminator at
// the very end does not start another line (so "" has no line and "a\r\n" one).
QStringList textLines(const QString& text);

} // namespace startup
