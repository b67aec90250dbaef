#include "platform/TextViewer.h"

#include "platform/EndProgram.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"

#include <QList>
#include <QProcess>

namespace platform {

namespace {

ProgramStarter& starter() {
    static ProgramStarter start;
    return start;
}

// The viewers started, one a file opened, watched for their end. Never deleted, not even once ended: a
// viewer still open at the program's end stays open, as one started detached would, and none is left
// half deleted by an event loop that has gone.
QList<QProcess*>& watchedViewers() {
    static auto* viewers = new QList<QProcess*>; // outlives the static destructors too
    return *viewers;
}

// Started as a child so that its end can be seen; its output goes where the program's goes, so the
// viewer does not depend on the program to read it.
bool startWatched(const QString& program, const QString& path, std::function<void()> notShown) {
    auto* viewer = new QProcess;
    viewer->setProgram(program);
    viewer->setArguments({path});
    viewer->setProcessChannelMode(QProcess::ForwardedChannels);
    viewer->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(viewer, &QProcess::finished, viewer,
                     [notShown = std::move(notShown)](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0) notShown();
                     });
    viewer->start();
    if (!viewer->waitForStarted()) {
        delete viewer;
        return false;
    }
    watchedViewers().append(viewer);
    return true;
}

} // namespace

void setProgramStarter(ProgramStarter start) {
    starter() = std::move(start);
}

bool showInTextViewer(const QString& path) {
    const QString program =
        setting(QStringLiteral("Viewer"), QStringLiteral("TextViewer"), QStringLiteral("xdg-open")).trimmed();
    if (program.isEmpty()) return false;
    if (starter()) return starter()(program, {path});
    return startWatched(program, path, [path] {
        try {
            prompter().msgBox(QStringLiteral("No program was found to show ") + path + QLatin1Char('.'),
                              vbExclamation, QStringLiteral("Error Opening Log File"));
        } catch (const ProgramEnded&) {
            // the program is ending: the event loop it came from is left
        }
    });
}

} // namespace platform
