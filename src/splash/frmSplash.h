#pragma once

#include "startup/QtStartupSupport.h"

#include <QDialog>

class QLabel;

// The first form of the program: refuses a second instance, sets up names, paths and the database
// engine, then shows the main window, whose load unloads this form.
class frmSplash : public QDialog {
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    void Form_Load();     // ends the program on a second instance
    void Form_Activate(); // shows the main window
    void Form_Unload();

    // The main window's load unloads the splash form through this, handed to it when it is shown.
    static void unloadSplash();
    static frmSplash* current();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void letPendingWindowEventsRun();

    QLabel* lblVersion = nullptr;
    startup::ScreenPointer savedMousePointer = startup::ScreenPointer::Default;
    bool activated = false;
    bool unloaded = false;
};
