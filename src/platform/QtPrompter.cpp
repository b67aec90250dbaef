#include "platform/QtPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

QString startPath(const FileDialogRequest& r) {
    if (r.fileName.isEmpty()) return r.folder;
    return r.folder.isEmpty() ? r.fileName : QDir(r.folder).filePath(r.fileName);
}

} // namespace

int QtPrompter::msgBox(const QString& prompt, int style, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setText(prompt);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B {
        QMessageBox::StandardButton button;
        int answer;
    };
    static const QList<B> sets[6] = {
        {{QMessageBox::Ok, vbOK}},
        {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}},
        {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}},
        {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}},
        {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}},
        {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}},
    };
    const int set = (style & 7) < 6 ? (style & 7) : 0;
    const auto& buttons = sets[set];
    QMessageBox::StandardButtons all;
    for (const auto& b : buttons) all |= b.button;
    box.setStandardButtons(all);
    const int which = (style & 768) / 256;
    if (which < buttons.size()) box.setDefaultButton(buttons[which].button);
    const auto picked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& b : buttons)
        if (b.button == picked) return b.answer;
    // Closed with Escape or the close box: the cancel-like button, else the first.
    return set == 0 ? vbOK : (set == 4 ? vbNo : (set == 2 ? vbAbort : vbCancel));
}

QString QtPrompter::inputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) {
    bool accepted = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                               defaultText, &accepted);
    if (ok) *ok = accepted;
    return accepted ? text : QString();
}

QString QtPrompter::openFileName(const FileDialogRequest& r) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), r.title, startPath(r), r.filter);
}

QString QtPrompter::saveFileName(const FileDialogRequest& r) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), r.title, startPath(r), r.filter);
}

QString QtPrompter::folderName(const FileDialogRequest& r) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), r.title, r.folder);
}

void QtPrompter::beep() { QApplication::beep(); }

} // namespace platform
