/*
 * Stands in for real dialogs: each call first records what was asked, then takes the next answer
 * from a queue or falls back to a default. Message boxes, input boxes and file dialogs have
 * separate queues, so only the order within one group matters; the three file dialogs share
 * theirs. ScopedPrompter swaps the process-wide prompter.
 */
#include "platform/ScriptedPrompter.h"

namespace platform {

int ScriptedPrompter::defaultAnswer(int style) {
    static const int buttons[6][3] = {{vbOK, vbOK, vbOK},         {vbOK, vbCancel, vbCancel},
                                      {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel},
                                      {vbYes, vbNo, vbNo},          {vbRetry, vbCancel, vbCancel}};
    // The low three bits hold the button set, 256 and 512 the default button. vbYesNo + vbQuestion
    // + vbDefaultButton2 is 4 + 32 + 256 = 292, which gives set 4 and which 1, so vbNo. Sets 6 and
    // 7 count as OK only.
    const int set = style & 7;
    const int which = (style & 768) / 256;
    return buttons[set < 6 ? set : 0][which < 3 ? which : 0];
}

int ScriptedPrompter::msgBox(const QString& prompt, int style, const QString& title) {
    log.append({Kind::MsgBox, prompt, title, style, {}});
    return msgAnswers.isEmpty() ? defaultAnswer(style) : msgAnswers.dequeue();
}

QString ScriptedPrompter::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                   bool* ok) {
    log.append({Kind::InputBox, prompt, title, 0, defaultText});
    QPair<QString, bool> answer{defaultText, true};
    if (!inputAnswers.isEmpty()) answer = inputAnswers.dequeue();
    if (ok) *ok = answer.second;
    // A queued answer with ok false gives an empty string, whatever text was queued with it.
    return answer.second ? answer.first : QString();
}

QString ScriptedPrompter::nextFile(Kind kind, const FileDialogRequest& request) {
    log.append({kind, request.title, request.title, 0, request.fileName});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedPrompter::openFileName(const FileDialogRequest& request) { return nextFile(Kind::OpenFile, request); }
QString ScriptedPrompter::saveFileName(const FileDialogRequest& request) { return nextFile(Kind::SaveFile, request); }
QString ScriptedPrompter::folderName(const FileDialogRequest& request) { return nextFile(Kind::Folder, request); }

void ScriptedPrompter::beep() { log.append({Kind::Beep, {}, {}, 0, {}}); }

QList<ScriptedPrompter::Asked> ScriptedPrompter::messages() const {
    QList<Asked> out;
    for (const auto& a : log)
        if (a.kind == Kind::MsgBox) out.append(a);
    return out;
}

QString ScriptedPrompter::lastMessage() const {
    const auto m = messages();
    return m.isEmpty() ? QString() : m.last().prompt;
}

void ScriptedPrompter::clear() {
    msgAnswers.clear();
    inputAnswers.clear();
    fileAnswers.clear();
    log.clear();
}

// prompter() installs the fallback when nothing is set, so previous is not null. Scopes must end
// in the reverse order of their start, or an older prompter comes back too early.
ScopedPrompter::ScopedPrompter(Prompter* p) : previous(&prompter()) { setPrompter(p); }
ScopedPrompter::~ScopedPrompter() { setPrompter(previous); }

} // namespace platform
