#include "platform/EndProgram.h"
#include "platform/QtPrompter.h"
#include "startup/LocalNames.h"
#include "startup/QtStartupSupport.h"
#include "startup/frmSplash.h"

#include <QApplication>

namespace {
// An end of the program asked for inside an event handler has already told the event loop to quit;
// it must not unwind through Qt's dispatch.
class PalquinApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const platform::ProgramEnded&) {
            return true;
        }
    }
};
} // namespace

int main(int argc, char** argv) {
    PalquinApplication app(argc, argv);
    platform::QtPrompter prompter;
    platform::setPrompter(&prompter);
    startup::setProgramLocation(QCoreApplication::applicationFilePath());
    startup::installDesktopHelpViewer();
    try {
        auto* splash = new frmSplash;
        splash->Form_Load();
        splash->show();
        return app.exec();
    } catch (const platform::ProgramEnded& ended) {
        return ended.exitCode;
    }
}
