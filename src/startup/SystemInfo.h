#pragma once

#include <QString>
#include <QStringList>

// The system information tool: a program named in the site settings, started with an argument list.
namespace startup {

struct SystemInfoProgram {
    QString program;
    QStringList arguments;
};
SystemInfoProgram configuredSystemInfoProgram(); // [Startup] SystemInfoProgram, SystemInfoArguments

inline const QString systemInfoUnavailableText =
    QStringLiteral("System Information Is Unavailable At This Time");

// Starts the configured program; shows the unavailable message when there is none or it won't start.
void StartSysInfo();

} // namespace startup
