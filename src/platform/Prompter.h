#pragma once

#include <QString>
#include <QStringList>

// Every message box, input box, file dialog and beep goes through one Prompter, so that forms
// never call QMessageBox directly and tests can answer from a script.
namespace platform {

// Button sets, icons and default buttons combine by addition, as message-box styles always have.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct FileDialogRequest {
    QString title;
    QString folder;  // where the dialog starts
    QString fileName; // proposed file name
    QString filter;   // "CSV Files (*.csv);;All Files (*)"
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message box; returns the button picked.
    virtual int msgBox(const QString& prompt, int style = vbOKOnly, const QString& title = {}) = 0;
    // An input box; `ok` false when the user cancelled (the result is then empty).
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                             bool* ok = nullptr) = 0;
    // File and folder dialogs; an empty result means the user cancelled.
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    virtual QString saveFileName(const FileDialogRequest& request) = 0;
    virtual QString folderName(const FileDialogRequest& request) = 0;
    virtual void beep() = 0;
};

// The prompter that forms and logic use; the program installs the Qt one at start, tests a scripted one.
Prompter& prompter();
void setPrompter(Prompter* p);

} // namespace platform
