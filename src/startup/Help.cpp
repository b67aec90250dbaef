#include "startup/Help.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"

#include <QFileInfo>

namespace startup {

namespace {
struct HelpState {
    quintptr owner = 0;
    QString file;
    HelpViewer viewer;
};
HelpState& help() {
    static HelpState s;
    return s;
}
} // namespace

void setHelpViewer(HelpViewer viewer) {
    help().viewer = std::move(viewer);
}

void SetAppHelp(quintptr hWndMainWindow) {
    FS_SUB_ARGS("SetAppHelp", QStringLiteral("(hWndMainWindow=%1)").arg(hWndMainWindow));
    help().owner = hWndMainWindow;
    // Blanks are ignored only to find the separator: a folder may end in a blank on this system.
    const QString& folder = base::programFolder;
    help().file = folder.trimmed().endsWith(QLatin1Char('/')) ? folder + helpFileName
                                                              : folder + QLatin1Char('/') + helpFileName;
}

// The desktop's viewer runs on its own; there is nothing to tell it when the program is done.
void QuitHelp() {
    FS_SUB_ARGS("QuitHelp", QStringLiteral("()"));
}

void ShowContentsTab() {
    FS_SUB_ARGS("ShowContentsTab", QStringLiteral("()"));
    const auto& h = help();
    if (h.viewer && !h.file.isEmpty() && QFileInfo(h.file).isFile()) h.viewer(h.file);
}

QString appHelpFile() {
    return help().file;
}
quintptr helpOwnerWindow() {
    return help().owner;
}

} // namespace startup
