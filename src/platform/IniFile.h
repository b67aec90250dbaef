#pragma once

#include <QHash>
#include <QString>

namespace platform {

// A private-profile (INI) file: "[Section]" headers and "Key=Value" lines. Section and key names
// match without regard to case; a later duplicate key wins; lines without "=" are ignored.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path) { load(path); }
    bool load(const QString& path); // false when the file cannot be read (the file then holds nothing)
    void parse(const QByteArray& text);
    bool loaded() const { return isLoaded; }
    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;

private:
    QHash<QString, QString> values; // "section\nkey", both lower-cased
    bool isLoaded = false;
};

} // namespace platform
