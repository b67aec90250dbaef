/*
 * Splits a text into lines in one pass, dropping the terminators.
 */
#include "startup/AnsiText.h"

namespace startup {

QStringList textLines(const QString& text) {
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            // Skips the LF of a CR LF pair; otherwise "a\r\nb" would give an empty line between
            // "a" and "b".
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty()) lines.append(current);
    return lines;
}

} // namespace startup
