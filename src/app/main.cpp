/*
 * Starts the desktop program: it creates the application object, registers the prompter, services,
 * record handlers and forms, then loads the splash form and enters the event loop. The installs
 * come first so that code run by the splash form or by later events finds them in place.
 */
#include "datafiles/QtRegisterTools.h"
#include "datafiles/frmDeleteData.h"
#include "errortrap/FailSafeCapture.h"
#include "errortrap/QtFailSafeApplication.h"
#include "keyboard/KeyboardRetrieval.h"
#include "mainwindow/frmMainLaunchers.h"
#include "platform/EndProgram.h"
#include "platform/QtPrompter.h"
#include "registers/frmRegSelect.h"
#include "retrieve/HandlerDispatch.h"
#include "retrieve/frmRomVersion.h"
#include "sales/TlRecvSalesHandlers.h"
#include "splash/frmSplash.h"
#include "startup/LocalNames.h"
#include "startup/QtStartupSupport.h"
#include "startup/StartupWiring.h"

int main(int argc, char** argv) {
    errortrap::QtFailSafeApplication app(argc, argv);
    platform::QtPrompter prompter;
    // Only a pointer is passed; the prompter lives in main's frame and so lasts through the event
    // loop.
    platform::setPrompter(&prompter);
    startup::setProgramLocation(QCoreApplication::applicationFilePath());
    startup::installDesktopHelpViewer();
    startup::installStartupServices();
    retrieve::installRetrievalHandlers();
    sales::installSalesRecordHandlers();
    keyboard::installKeyboardRecordHandlers();
    retrieve::frmRomVersion::install();
    frmRegSelect::install();
    frmDeleteData::install();
    datafiles::installRegisterTools();
    mainwindow::installEditorForms();
    try {
        auto* splash = new frmSplash;
        splash->Form_Load();
        splash->show();
        return app.exec();
    } catch (...) {
        // The splash form's load runs before the event loop: its errors reach the error layer here.
        errortrap::fsHandleException(std::current_exception());
        // No result came from app.exec() on this path, so EndProgram supplies the exit code.
        return platform::EndProgram::exitCode();
    }
}
