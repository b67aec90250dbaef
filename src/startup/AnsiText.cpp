#include "startup/AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace startup {

namespace {
constexpr const char* kCodePage = "windows-1252";
}

QString decodeAnsi(const QByteArray& bytes) {
    QStringDecoder decoder(kCodePage);
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray encodeAnsi(const QString& text) {
    QStringEncoder encoder(kCodePage);
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        QByteArray one = encoder.isValid() ? QByteArray(encoder.encode(QString(c))) : QByteArray();
        if (encoder.isValid() && encoder.hasError()) {
            encoder.resetState();
            one.clear();
        }
        if (one.size() != 1) {
            if (!encoder.isValid() && c.unicode() < 256)
                one = QByteArray(1, char(c.unicode()));
            else
                one = QByteArray(1, '?');
        }
        out.append(one);
    }
    return out;
}

QStringList textLines(const QString& text) {
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty()) lines.append(current);
    return lines;
}

} // namespace startup
