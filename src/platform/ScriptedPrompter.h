#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <QQueue>

namespace platform {

// Answers from a script and records every question, for tests and for runs without a screen.
class ScriptedPrompter : public Prompter {
public:
    enum class Kind { MsgBox, InputBox, OpenFile, SaveFile, Folder, Beep };
    struct Asked {
        Kind kind;
        QString prompt; // message or input prompt, dialog title for file dialogs
        QString title;
        int style = 0;
        QString detail; // default text of an input box, proposed name of a file dialog
    };

    // Queue the answers in the order the questions will come. With the queue empty a message box
    // answers with its default button, an input box with its default text, a file dialog with "".
    void answerMsg(int answer) { msgAnswers.enqueue(answer); }
    void answerInput(const QString& text, bool ok = true) { inputAnswers.enqueue({text, ok}); }
    void answerFile(const QString& path) { fileAnswers.enqueue(path); }

    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    QString folderName(const FileDialogRequest& request) override;
    void beep() override;

    const QList<Asked>& asked() const { return log; }
    QList<Asked> messages() const; // message boxes only
    QString lastMessage() const;
    void clear();

    static int defaultAnswer(int style);

private:
    QString nextFile(Kind kind, const FileDialogRequest& request);

    QQueue<int> msgAnswers;
    QQueue<QPair<QString, bool>> inputAnswers;
    QQueue<QString> fileAnswers;
    QList<Asked> log;
};

// Installs a scripted prompter for the life of a scope and puts the previous one back.
class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter* p);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    Prompter* previous;
};

} // namespace platform
