#pragma once

#include <QString>

// The site settings shipped beside the program ("settings.ini"): values that must not stand in the
// source, such as the workgroup's default user and password and the support mail recipient.
namespace platform {

QString setting(const QString& section, const QString& key, const QString& defaultValue = {});

// The settings file in use: beside the program unless a test points elsewhere.
QString settingsPath();
void setSettingsPath(const QString& path); // empty: back to the file beside the program
void reloadSettings();

} // namespace platform
