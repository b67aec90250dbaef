#pragma once

#include "platform/Prompter.h"

class QWidget;

namespace platform {

// The prompter of the running program: real Qt dialogs, owned by the window in front of the user.
class QtPrompter : public Prompter {
public:
    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* ok) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    QString folderName(const FileDialogRequest& request) override;
    void beep() override;
};

} // namespace platform
