#pragma once

#include <QString>
#include <QStringList>

namespace startup {

// The lines of a text as a line reader sees them: CR LF, LF or CR end a line, and a terminator at
// the very end does not start another line (so "" has no line and "a\r\n" one).
QStringList textLines(const QString& text);

} // namespace startup
