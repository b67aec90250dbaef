#include "errortrap/FailSafeCapture.h"
#include "platform/EndProgram.h"
#include "platform/QtPrompter.h"
#include "startup/LocalNames.h"
#include "startup/QtStartupSupport.h"
#include "startup/StartupWiring.h"
#include "startup/frmSplash.h"

#include <QApplication>

namespace {
// An error that leaves an event handler goes to the error layer, which reports it and ends the
// program; the end itself stops the dispatch quietly.
// TODO(errortrap): replace with fs::QtFailSafeApplication once it is merged.
class PalquinApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            fs::fsHandleException(std::current_exception());
            return false;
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
    startup::installStartupServices();
    try {
        auto* splash = new frmSplash;
        splash->Form_Load();
        splash->show();
        return app.exec();
    } catch (...) {
        fs::fsHandleException(std::current_exception());
        return platform::EndProgram::exitCode();
    }
}
