#include "platform/QtPrompter.h"

#include "platform/gui/WindowPlace.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

// The window a prompt belongs to: the modal window in front, else the active window, else the
// window the program shows (the splash form early in the start-up, before any window is active), so
// that the prompt opens over it and in front of it.
QWidget* promptOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() &&
            (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog || w->windowType() == Qt::Tool))
            shown = w;
    return shown;
}

// A prompt waits for the user, so it shows the ordinary pointer even under the start-up's hourglass;
// the pointer the program had is put back when the prompt closes.
class ArrowWhileAsking {
public:
    ArrowWhileAsking() {
        if (const QCursor* pointer = QGuiApplication::overrideCursor()) {
            saved = pointer->shape();
            QGuiApplication::changeOverrideCursor(Qt::ArrowCursor);
            changed = true;
        }
    }
    ~ArrowWhileAsking() {
        if (changed && QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(saved);
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    Qt::CursorShape saved = Qt::ArrowCursor;
    bool changed = false;
};

// A box over no window, or over a window without a frame (the splash form), opens centred on the screen,
// where the splash form lies too: a window manager may report a window without a frame at the corner it
// first put it in, and Qt centres a box on the place it was told of.
bool opensOnScreenCentre(const QWidget* owner) {
    return !owner || owner->window()->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// A message box that opens centred on the screen is put there once it has sized itself to its text (Qt's
// own centring guesses at the frame), and again at its first activation, when the window manager has
// framed it. Over any other window it opens where Qt puts it, centred on that window.
//
// A box whose buttons hold no way back (Yes and No; Abort, Retry and Ignore) takes no Escape and cannot be
// closed: Qt would answer No, which for some questions ends the program ("Selecting 'No' will terminate").
class PromptBox : public QMessageBox {
public:
    PromptBox(QWidget* owner, bool escapable)
        : QMessageBox(owner), onScreenCentre(opensOnScreenCentre(owner)), escapable(escapable) {
        if (!escapable) setWindowFlag(Qt::WindowCloseButtonHint, false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!escapable && event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (escapable)
            QMessageBox::closeEvent(event);
        else
            event->ignore();
    }
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (onScreenCentre) placeWindow(this, Placement::CentreOnScreen);
    }
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::WindowActivate && onScreenCentre) placeAtFirstActivation(this);
        return handled;
    }

private:
    const bool onScreenCentre;
    const bool escapable;
};

QString startPath(const FileDialogRequest& r) {
    if (r.fileName.isEmpty()) return r.folder;
    return r.folder.isEmpty() ? r.fileName : QDir(r.folder).filePath(r.fileName);
}

} // namespace

int QtPrompter::msgBox(const QString& prompt, int style, const QString& title) {
    const int set = (style & 7) < 6 ? (style & 7) : 0;
    PromptBox box(promptOwner(), set != vbYesNo && set != vbAbortRetryIgnore);
    box.setText(prompt);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    switch (style & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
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
    const auto& buttons = sets[set];
    QMessageBox::StandardButtons all;
    for (const auto& b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    const int which = (style & 768) / 256;
    if (which < buttons.size()) box.setDefaultButton(buttons[which].button);
    const ArrowWhileAsking arrow;
    const auto picked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& b : buttons)
        if (b.button == picked) return b.answer;
    // Closed with Escape or the close box: OK or Cancel, the only boxes that may be closed so.
    return set == vbOKOnly ? vbOK : vbCancel;
}

QString QtPrompter::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                             bool* ok) {
    bool accepted = false;
    const ArrowWhileAsking arrow;
    const QString text =
        QInputDialog::getText(promptOwner(), title, prompt, QLineEdit::Normal, defaultText, &accepted);
    if (ok) *ok = accepted;
    return accepted ? text : QString();
}

QString QtPrompter::openFileName(const FileDialogRequest& r) {
    const ArrowWhileAsking arrow;
    return QFileDialog::getOpenFileName(promptOwner(), r.title, startPath(r), r.filter);
}

QString QtPrompter::saveFileName(const FileDialogRequest& r) {
    const ArrowWhileAsking arrow;
    return QFileDialog::getSaveFileName(promptOwner(), r.title, startPath(r), r.filter);
}

QString QtPrompter::folderName(const FileDialogRequest& r) {
    const ArrowWhileAsking arrow;
    return QFileDialog::getExistingDirectory(promptOwner(), r.title, r.folder);
}

void QtPrompter::beep() {
    QApplication::beep();
}

} // namespace platform
