#include "errortrap/ErrHdlr.h"

#include "errortrap/FailSafe.h"

#include <QFile>

#include <cmath>
#include <optional>

namespace {

constexpr int kDefaultNumber = 42;
constexpr int kFileAccessError = 75;
constexpr int kMaxFields = 256;

// The first field of a CSV line: quotes open and close quoted parts; nothing when a quote is
// left open or the line has more fields than the scanner holds.
std::optional<QString> firstCsvField(const QString& line) {
    QString first;
    int field = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        const bool atFieldStart = i == 0 || (line[i - 1] == QLatin1Char(',') && !quoted);
        if (c == QLatin1Char('"') && (quoted || atFieldStart)) {
            quoted = !quoted;
            continue;
        }
        if (c == QLatin1Char(',') && !quoted) {
            if (++field >= kMaxFields) return std::nullopt;
            continue;
        }
        if (field == 0) first += c;
    }
    if (quoted) return std::nullopt;
    return first;
}

int numberFrom(const QByteArray& content) {
    if (content.isEmpty()) return kDefaultNumber;
    const qsizetype end = content.indexOf('\n');
    QString line = QString::fromLatin1(end < 0 ? content : content.left(end));
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const auto field = firstCsvField(line);
    if (!field) return kDefaultNumber;
    bool numeric = false;
    const double value = field->trimmed().toDouble(&numeric);
    if (!numeric || !std::isfinite(value) || std::abs(value) > 2147483647.0) return kDefaultNumber;
    return int(std::llround(value));
}

} // namespace

void ForceRunTimeError() {
    QFile marker(QStringLiteral("ForceRunTimeError.txt"));
    if (!marker.exists()) return;
    if (!marker.open(QIODevice::ReadOnly)) fs::raise(kFileAccessError);
    const QByteArray content = marker.readAll();
    marker.close();
    fs::raise(numberFrom(content));
}
