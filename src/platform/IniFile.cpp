/*
 * Reads INI text into one flat hash and answers lookups from it. load() empties the hash and hands
 * the file's bytes to parse(), which adds to what is there; value() and contains() build the same
 * folded key that parse() stored under.
 */
#include "platform/IniFile.h"

#include "base/AnsiText.h"

#include <QFile>

namespace platform {

namespace {
QString keyOf(const QString& section, const QString& key) {
    // parse() splits on newlines, so none can stand inside a stored name, and section "a" with key
    // "bc" stays apart from "ab" with "c".
    return section.trimmed().toLower() + QLatin1Char('\n') + key.trimmed().toLower();
}
} // namespace

bool IniFile::load(const QString& path) {
    values.clear();
    isLoaded = false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    parse(f.readAll());
    return true;
}

void IniFile::parse(const QByteArray& bytes) {
    const QString text = base::fromAnsi(bytes);
    QString section;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Position 0 is a line without a key, such as "=x". Only the first "=" divides: "A=b=c"
        // gives A the value "b=c".
        if (eq <= 0) continue;
        values.insert(keyOf(section, line.left(eq)), line.mid(eq + 1).trimmed());
    }
    isLoaded = true;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return values.contains(keyOf(section, key));
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
    const auto it = values.constFind(keyOf(section, key));
    return it == values.constEnd() ? defaultValue : *it;
}

} // namespace platform
