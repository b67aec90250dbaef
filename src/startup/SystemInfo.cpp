/*
 * Starts the system information tool named in the settings, or tells the user that there is none.
 */
#include "startup/SystemInfo.h"

#include "base/FailSafe.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"

#include <QProcess>

namespace startup {

SystemInfoProgram configuredSystemInfoProgram() {
    const QString section = QStringLiteral("Startup");
    // splitCommand keeps a double-quoted part together, so -f "a b" gives two arguments.
    return {platform::setting(section, QStringLiteral("SystemInfoProgram")).trimmed(),
            QProcess::splitCommand(platform::setting(section, QStringLiteral("SystemInfoArguments")))};
}

void StartSysInfo() {
    FS_SUB_ARGS("StartSysInfo", QStringLiteral("()"));
    const SystemInfoProgram tool = configuredSystemInfoProgram();
    // An empty name is never started; a failed start falls through to the message as well.
    if (!tool.program.isEmpty() && QProcess::startDetached(tool.program, tool.arguments)) return;
    platform::prompter().msgBox(systemInfoUnavailableText, platform::vbOKOnly);
}

} // namespace startup
