/*
 * Serves settings from one cached IniFile that is read at the first lookup. Changing the path or
 * calling reloadSettings() only clears the loaded flag; the next setting() call reads the file.
 */
#include "platform/Settings.h"

#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {
struct State {
    QString overridePath;
    IniFile ini;
    bool loaded = false;
};
State& state() {
    static State s;
    return s;
}
} // namespace

QString settingsPath() {
    const auto& s = state();
    if (!s.overridePath.isEmpty()) return s.overridePath;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("settings.ini"));
}

void setSettingsPath(const QString& path) {
    state().overridePath = path;
    reloadSettings();
}

void reloadSettings() { state().loaded = false; }

QString setting(const QString& section, const QString& key, const QString& defaultValue) {
    auto& s = state();
    if (!s.loaded) {
        s.ini.load(settingsPath());
        // Set even when the load failed, so a missing file gives defaults without a new attempt at
        // each lookup.
        s.loaded = true;
    }
    return s.ini.value(section, key, defaultValue);
}

} // namespace platform
