#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// The single-byte code page of register texts and of the text files the link helpers write.
// Every byte 0..255 maps to one character and back, so texts pass the database byte for byte.
namespace linkutil {

QChar ansiChar(unsigned char code);
// The byte of a character; -1 for a character outside the code page.
int ansiCode(QChar ch);

QString fromAnsi(const QByteArray& bytes);
// Characters outside the code page become "?", as the system's own conversion does.
QByteArray toAnsi(const QString& text);

} // namespace linkutil
