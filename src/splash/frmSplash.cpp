/*
 * Puts the opening form on the screen and carries the start-up from it to the main window.
 * Form_Load turns away a second instance, saves the mouse pointer and fills in the version. The
 * first showEvent queues Form_Activate, which gets the form painted before it builds and loads
 * frmMain. That load calls back into unloadSplash, which finds the form through a shared guarded
 * pointer, has Form_Unload restore the mouse pointer, and schedules the deletion.
 */
#include "splash/frmSplash.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "mainwindow/frmMain.h"
#include "platform/EndProgram.h"
#include "platform/Prompter.h"
#include "platform/gui/FormFit.h"
#include "platform/gui/WindowPlace.h"
#include "startup/PreviousInstance.h"
#include "startup/StartupSequence.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

namespace {
// A QPointer turns null by itself when the form is deleted, so current() and unloadSplash() never
// see a dangling pointer.
QPointer<frmSplash>& currentSplash() {
    static QPointer<frmSplash> s;
    return s;
}

// Ends a local event loop once a window is exposed on the screen.
class ExposureWatch : public QObject {
public:
    ExposureWatch(QWindow* window, QEventLoop& loop) : window(window), loop(loop) {
        window->installEventFilter(this);
    }
    ~ExposureWatch() override { window->removeEventFilter(this); }

protected:
    // Qt also sends Expose when a window stops being exposed, and a filter sees the event before
    // the window has handled it. The test of isExposed is therefore queued until afterwards.
    // Returning false lets the window handle the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Expose)
            QTimer::singleShot(0, &loop, [this] {
                if (window->isExposed()) loop.quit();
            });
        return false;
    }

private:
    QWindow* window;
    QEventLoop& loop;
};

constexpr int kExposureLimitMs = 5000;

// 9825 x 4620 twips at 15 twips to the pixel.
constexpr int kSplashWidth = 655;
constexpr int kSplashHeight = 308;

QLabel* editionPicture(QWidget* parent, const char* name, const QString& text) {
    auto* pic = new QLabel(text, parent);
    pic->setObjectName(QString::fromLatin1(name));
    pic->setAlignment(Qt::AlignCenter);
    pic->setFixedSize(220, 140);
    QFont f = pic->font();
    f.setPointSize(22);
    f.setBold(true);
    pic->setFont(f);
    pic->setStyleSheet(QStringLiteral("color: white; background-color: #1d4f91; border-radius: 6px;"));
    return pic;
}
} // namespace

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool) {
    platform::fitOnFirstShow(this);
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(kSplashWidth, kSplashHeight);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("frmSplash, QGroupBox { background-color: white; }"));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);

    auto* pictures = new QWidget(frame);
    auto* stack = new QGridLayout(pictures);
    stack->setContentsMargins(0, 0, 0, 0);
    // All three pictures share cell 0,0, so they would cover one another; Form_Load leaves just
    // one visible.
    stack->addWidget(editionPicture(pictures, "picPalquinSmall", QStringLiteral("Palquin")), 0, 0);
    stack->addWidget(editionPicture(pictures, "picKelvoLinkSmall", QStringLiteral("KelvoLink")), 0, 0);
    stack->addWidget(editionPicture(pictures, "picTavikLinkSmall", QStringLiteral("TavikLink")), 0, 0);

    auto* register_ = new QLabel(QStringLiteral("Tavik ECR"), frame);
    register_->setObjectName(QStringLiteral("picRegister"));
    register_->setAlignment(Qt::AlignCenter);
    register_->setFixedSize(200, 140);
    register_->setStyleSheet(
        QStringLiteral("color: #1d4f91; border: 2px solid #1d4f91; border-radius: 6px;"));

    lblVersion = new QLabel(frame);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont vf(QStringLiteral("MS Sans Serif"), 12);
    vf.setBold(true);
    lblVersion->setFont(vf);

    auto* contact =
        new QLabel(QStringLiteral("Tavik Business Systems - programming and polling of Tavik ECRs"), frame);
    contact->setObjectName(QStringLiteral("lblContact"));
    auto* notice =
        new QLabel(QStringLiteral("This program is supplied to Tavik dealers as a service tool."), frame);
    notice->setObjectName(QStringLiteral("lblNotice"));

    auto* top = new QHBoxLayout;
    top->addWidget(pictures);
    top->addStretch();
    top->addWidget(register_);
    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(top);
    inner->addWidget(lblVersion);
    inner->addStretch();
    inner->addWidget(contact);
    inner->addWidget(notice);

    currentSplash() = this;
}

frmSplash::~frmSplash() = default;

frmSplash* frmSplash::current() {
    return currentSplash().data();
}

void frmSplash::unloadSplash() {
    // A second call finds no current form and does nothing.
    if (auto* s = currentSplash().data()) {
        s->Form_Unload();
        s->hide();
        // Deletion must wait for the event loop: the call comes from the main window's load, while
        // this form's Form_Activate is still on the stack.
        s->deleteLater();
        currentSplash() = nullptr;
    }
}

void frmSplash::Form_Load() {
    FS_SUB_ARGS("Form_Load", QStringLiteral("()"));
    if (startup::previousInstanceRunning(base::executableName)) {
        platform::prompter().msgBox(startup::secondInstanceMessage(base::executableName),
                                    platform::vbOKOnly + platform::vbCritical,
                                    QStringLiteral("Error Loading"));
        // Set before the program ends so that a later Form_Unload returns at once and does not
        // restore a mouse pointer that was never saved.
        unloaded = true;
        hide();
        platform::EndProgram::now(0);
    }
    // Read before the hourglass is set, otherwise Form_Unload would restore the hourglass.
    savedMousePointer = startup::screenPointer();
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    platform::placeWindow(this, platform::Placement::CentreOnScreen);
    startup::prepareSplashStage();
    // The pictures are found by object name and the result is used unchecked, so these names must
    // match those given in the constructor.
    findChild<QLabel*>(QStringLiteral("picPalquinSmall"))->show();
    findChild<QLabel*>(QStringLiteral("picKelvoLinkSmall"))->hide();
    findChild<QLabel*>(QStringLiteral("picTavikLinkSmall"))->hide();
    lblVersion->setText(QStringLiteral("Version ") + base::versionText);
    lblVersion->adjustSize();
}

// The rest of the start-up keeps the one thread busy and paints nothing until it asks the user
// something: the form must be on the screen before it starts. A window manager maps the form some
// time after it is shown, so the pending window events run until the form's window is exposed (within
// a limit, for a screen that never shows it), and the form is painted then.
void frmSplash::letPendingWindowEventsRun() {
    QWindow* window = windowHandle();
    // A form that is hidden, has no native window yet or is already exposed skips the wait; for a
    // hidden one the loop would just run until the time limit.
    if (isVisible() && window && !window->isExposed()) {
        QEventLoop loop;
        ExposureWatch watch(window, loop);
        // With the loop as the timer's context, a timeout still pending when the loop is destroyed
        // is dropped instead of reaching a dead object.
        QTimer::singleShot(kExposureLimitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // repaint() paints at once, whereas update() would only queue a paint that the busy thread
    // could not get to.
    if (isVisible()) repaint();
    QCoreApplication::processEvents();
}

void frmSplash::Form_Activate() {
    FS_SUB_ARGS("Form_Activate", QStringLiteral("()"));
    letPendingWindowEventsRun();
    if (!base::getConfig(base::cfgDefaultDirectory).toString().isEmpty())
        platform::prompter().msgBox(startup::startingInMessage(),
                                    platform::vbOKOnly + platform::vbInformation,
                                    QStringLiteral("Changing Database"));
    // The unique_ptr frees the window if its load throws. After release() nothing here owns it,
    // and WA_DeleteOnClose deletes it when it closes.
    auto main = std::make_unique<frmMain>();
    main->setAttribute(Qt::WA_DeleteOnClose);
    // Handed over before Form_Load, because it is that load which calls it.
    main->setSplashUnloader(&frmSplash::unloadSplash);
    main->Form_Load();
    platform::showMaximisedOnScreen(main.release());
}

void frmSplash::Form_Unload() {
    FS_SUB_ARGS("Form_Unload", QStringLiteral("(Cancel)"));
    if (unloaded) return;
    unloaded = true;
    startup::setScreenPointer(savedMousePointer);
}

void frmSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the form is shown again; the flag keeps a second main window
    // from being built.
    if (activated) return;
    activated = true;
    // Queued so that the show completes first and the start-up does not run inside the event
    // handler.
    QTimer::singleShot(0, this, [this] { startup::runHandler([this] { Form_Activate(); }); });
}

// Only the main window's load unloads the splash form. Qt's Esc (and a close request, which a dialog
// turns into the same reject) hid it while it still counted as loaded, with the start-up going on.
void frmSplash::reject() {}
