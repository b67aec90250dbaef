#include "platform/TextViewer.h"

#include "platform/Settings.h"

#include <QProcess>

namespace platform {

namespace {

ProgramStarter& starter() {
    static ProgramStarter start;
    return start;
}

} // namespace

void setProgramStarter(ProgramStarter start) {
    starter() = std::move(start);
}

bool openInTextViewer(const QString& path) {
    const QString program =
        setting(QStringLiteral("Viewer"), QStringLiteral("TextViewer"), QStringLiteral("xdg-open")).trimmed();
    if (program.isEmpty()) return false;
    if (starter()) return starter()(program, {path});
    return QProcess::startDetached(program, {path});
}

} // namespace platform
