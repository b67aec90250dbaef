#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// The program's one single-byte code page (Windows-1252): register texts, link bytes, and the text
// files it reads and writes (options, comms log, error log, exports).
// Every byte 0..255 maps to one character and back, so texts pass the database byte for byte.
namespace base {

QChar ansiChar(unsigned char code);
// The byte of a character; -1 for a character outside the code page.
int ansiCode(QChar ch);

QString fromAnsi(const QByteArray& bytes);
// Characters outside the code page become "?", as the system's own conversion does.
QByteArray toAnsi(const QString& text);

// The lines of a text as a line reader sees them: CR LF, LF or CR end a line, and a terminator at
// the very end does not start another line (so "" has no line and "a\r\n" one).
QStringList textLines(const QString& text);

} // namespace base
