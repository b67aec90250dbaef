#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// How the imports read a file that a user brings: a file that begins with the UTF-8 byte-order mark, or
// that is valid UTF-8 and holds a character beyond ASCII, is UTF-8 (what the spreadsheets of a Linux
// desktop save); any other is Windows-1252, as the program writes its own. A Windows-1252 file with
// such characters is almost never valid UTF-8.
class ImportDecoder {
public:
    explicit ImportDecoder(QByteArrayView file);
    bool utf8() const { return isUtf8; }
    QByteArrayView text() const { return body; } // the file without its byte-order mark
    // A part of text() cut at ASCII bytes (a comma, a quote, a line end), as characters.
    QString decode(QByteArrayView part) const;

private:
    QByteArrayView body;
    bool isUtf8 = false;
};

// True when every character of the text has a byte in the code page.
bool fitsAnsi(QStringView text);

// The lines of a text as a line reader sees them: CR LF, LF or CR end a line, and a terminator at
// the very end does not start another line (so "" has no line and "a\r\n" one).
QStringList textLines(const QString& text);

} // namespace base
