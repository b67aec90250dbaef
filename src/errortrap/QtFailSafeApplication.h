#pragma once

#include <QApplication>

#include <functional>

namespace errortrap {

// The application of the program: an error that leaves an event handler reaches the error
// layer (fsERROR), which reports it and ends the program; the end itself (platform::ProgramEnded)
// stops the dispatch quietly. It also gives the error layer the screen, the forms and the dialog.
class QtFailSafeApplication : public QApplication {
    Q_OBJECT
public:
    QtFailSafeApplication(int& argc, char** argv);
    ~QtFailSafeApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs one delivery; an exception from it goes to the error layer and the result is false.
    static bool deliverGuarded(const std::function<bool()>& deliver);
    // Registers the gui providers of the error layer (screen, forms, error dialog), and removes them.
    static void installProviders();
    static void removeProviders();
};

} // namespace errortrap
