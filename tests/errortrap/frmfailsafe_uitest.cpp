/*
 * Each dialog test builds a DialogEnv, captures an error into the shared layer, and then run()
 * shows the real modal dialog and hands it to a lambda for checking. The capture has to come
 * before run(), since the dialog shows what the layer holds. What the user leaves in the boxes is
 * read back from errortrap::layer() once run() has returned. The last tests need no dialog: they
 * check how errors leaving an event handler are dealt with and what the installed providers do to
 * windows and the mouse pointer.
 */
#include "errortrap_helpers.h"

#include "errortrap/FailSafeCapture.h"
#include "errortrap/FailSafeHooks.h"
#include "errortrap/FailSafeState.h"
#include "errortrap/FailSafeSysInfo.h"
#include "errortrap/QtFailSafeApplication.h"
#include "errortrap/frmFAILSAFE.h"
#include "platform/EndProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The error layer with its dialog, and a captured error to show.
class DialogEnv : public LayerEnv {
public:
    explicit DialogEnv(bool forceSystemInfo) {
        writeIni(forceSystemInfo ? "[preferences]\nForce System Info=1\n"
                                 : "[preferences]\nForce System Info=0\n");
        errortrap::QtFailSafeApplication::installProviders();
    }
    // Runs before the LayerEnv base is destroyed, so the providers are gone by the time the
    // layer's own set-up is taken down.
    ~DialogEnv() { errortrap::QtFailSafeApplication::removeProviders(); }

    void capture(const errortrap::TrappedError& error, const QStringList& stack, const QString& file,
                 const QString& signature) {
        errortrap::fsERROR(file, signature, error, stack);
    }

    // Shows the dialog, lets `inspect` drive it, and makes sure it is acknowledged.
    int run(const std::function<void(frmFAILSAFE&)>& inspect) {
        // Queued before the blocking call below, the timer fires inside the dialog's own event
        // loop. Started after that call, it could not reach the dialog while it is open.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<frmFAILSAFE*>(QApplication::activeModalWidget());
            if (!form) {
                ADD_FAILURE() << "no dialog";
                return;
            }
            inspect(*form);
            // A failed ASSERT in `inspect` leaves only that lambda, so this click still comes and
            // ends the modal loop; without it the test program would hang. A dialog that `inspect`
            // has already closed is left alone.
            if (form->isVisible())
                QTest::mouseClick(form->findChild<QPushButton*>("nsCtrlContinue"), Qt::LeftButton);
        });
        return errortrap::errorDialogHost()->showErrorDialog();
    }
};

// Both the type and the object name must match, otherwise the result is null.
template <class T> T* child(frmFAILSAFE& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}

// Each entry is a number, a separator and the call, with one more tab for each level down. The
// trace page puts its own word in between: "2 : \tb.cpp" is shown as " 2 : Call\t\tb.cpp".
const QStringList kTwoLevels = {"1 : a.cpp : Sub A : ()", "2 : \tb.cpp : Sub B : (x=1)"};

} // namespace

TEST(ErrorDialog, ShowsTheErrorSentenceTheNotePageAndAcknowledges) {
    DialogEnv env(false);
    env.capture({11, 40, "Division by zero", {}, {}, 0}, kTwoLevels, "b.cpp", "Sub B");
    const int action = env.run([](frmFAILSAFE& form) {
        EXPECT_EQ(form.windowTitle(), "Program Error Intercepted");
        EXPECT_EQ(child<QLabel>(form, "lblErrCnt")->text(),
                  "An unexpected 'division by zero' error occurred in Shop.\n1 error(s) are logged.");
        auto* pages = child<QComboBox>(form, "Combo1");
        ASSERT_EQ(pages->count(), 1); // the other pages only when the settings force them
        EXPECT_EQ(pages->itemText(0), "To help resolve the problem, please enter what you were doing.");
        EXPECT_EQ(child<QPlainTextEdit>(form, "Text1")->toPlainText(), "Type in what you were doing here.");
        // The layer counts as busy only while the dialog is up; the same flag is checked again
        // after run() returns.
        EXPECT_TRUE(errortrap::layer().busy);
        EXPECT_FALSE(child<QPushButton>(form, "nsCtrlMore")->isVisible());
        EXPECT_FALSE(child<QPushButton>(form, "nsHelp")->isVisible());
    });
    EXPECT_EQ(action, 0);
    // The prompt was never touched, so it is stored as the user's text just as it stands.
    EXPECT_EQ(errortrap::layer().userText, "Type in what you were doing here.");
    EXPECT_FALSE(errortrap::layer().busy);
}

TEST(ErrorDialog, SourceAndTracePagesShowTheCapturedError) {
    DialogEnv env(true);
    env.capture({11, 40, "Division by zero", {}, {}, 0}, kTwoLevels, "b.cpp", "Sub B");
    env.run([](frmFAILSAFE& form) {
        auto* pages = child<QComboBox>(form, "Combo1");
        ASSERT_EQ(pages->count(), 4);
        pages->setCurrentIndex(1);
        EXPECT_EQ(child<QLineEdit>(form, "ErrType")->text(), "General run-time error");
        EXPECT_EQ(child<QLineEdit>(form, "errProject")->text(), "Shop (local)");
        EXPECT_EQ(child<QLabel>(form, "ErrModule")->text(), " b.cpp");
        EXPECT_EQ(child<QLabel>(form, "ErrProcedure")->text(), " Sub B");
        EXPECT_EQ(child<QLabel>(form, "ErrLine")->text(), " 40");
        EXPECT_EQ(child<QLabel>(form, "ErrNo")->text(), " 11");
        // printLines() follows the page chosen, here five or more source lines and further down
        // the three trace lines. value() gives an empty string past the end, so a list that is too
        // short fails the comparison instead of stopping the program.
        EXPECT_EQ(form.printLines().value(0), "Category      General run-time error");
        EXPECT_EQ(form.printLines().value(4), "Line Number    40");

        pages->setCurrentIndex(2);
        auto* calls = child<QListWidget>(form, "nsCtrlCalls");
        // Two stack entries plus one closing line for the error itself.
        ASSERT_EQ(calls->count(), 3);
        EXPECT_EQ(calls->item(0)->text(), " 1 : Call\ta.cpp : Sub A : ()");
        EXPECT_EQ(calls->item(1)->text(), " 2 : Call\t\tb.cpp : Sub B : (x=1)");
        EXPECT_EQ(calls->item(2)->text(), " 3 : Trap\t\t\tRuntime error 11, Division by zero on line 40");
        EXPECT_EQ(calls->currentRow(), 2);
        EXPECT_EQ(form.printLines().size(), 3);
    });
}

TEST(ErrorDialog, UntrappedStackEndsWithAnErrorLineThatIsSelected) {
    DialogEnv env(true);
    // Sub Z of z.cpp is in neither stack entry, and the closing line reads "Error" with two tabs,
    // where the test before, reporting the top entry Sub B, gets "Trap" with three. The
    // description is left empty, so the text shown for error 5 has to be looked up from its
    // number.
    env.capture({5, 0, {}, {}, {}, 0}, kTwoLevels, "z.cpp", "Sub Z");
    env.run([](frmFAILSAFE& form) {
        auto* calls = child<QListWidget>(form, "nsCtrlCalls");
        ASSERT_EQ(calls->count(), 3);
        EXPECT_EQ(calls->item(2)->text(),
                  " 3 : Error\t\tRuntime error 5, Invalid procedure call or argument");
        EXPECT_EQ(calls->currentRow(), 2);
        EXPECT_EQ(child<QLabel>(form, "ErrLine")->text(), " line numbers not used - Code Pointer = 0");
    });
}

TEST(ErrorDialog, EmptyStackLeavesTheTraceEmpty) {
    DialogEnv env(true);
    env.capture({5, 0, {}, {}, {}, 0}, {}, {}, {});
    env.run([](frmFAILSAFE& form) {
        auto* calls = child<QListWidget>(form, "nsCtrlCalls");
        // An error was captured, yet without a stack not even the closing error line is added. A
        // list without a current item reports row -1.
        EXPECT_EQ(calls->count(), 0);
        EXPECT_EQ(calls->currentRow(), -1);
    });
}

TEST(ErrorDialog, ChainedErrorsAreListedAndTheComponentIsNamed) {
    DialogEnv env(true);
    // The chain text brings errors 9 and 11 on top of the 70 itself, which makes the three
    // entries. They are numbered downwards: item 2 is "Error 1" with number 9, item 1 has number
    // 11.
    env.capture({70, 0, {}, "2p!m1!s1!0!9!q!m2!s2!3!11", {}, 0}, {"1 : m.cpp : Sub M : ()"}, "m.cpp",
                "Sub M");
    env.run([](frmFAILSAFE& form) {
        auto* errors = child<QComboBox>(form, "errText");
        ASSERT_EQ(errors->count(), 3);
        EXPECT_EQ(errors->itemText(0), "Error 3 - Remote Automation error");
        EXPECT_EQ(errors->itemText(2), "Error 1 - Subscript out of range");
        // The sentence speaks of error 9, the item chosen at the start, and not of the outer error
        // 70.
        EXPECT_TRUE(child<QLabel>(form, "lblErrCnt")
                        ->text()
                        .startsWith("An unexpected 'subscript out of range' error occurred in a component "
                                    "used by Shop.\n3 error(s)"));
        EXPECT_EQ(child<QLabel>(form, "ErrNo")->text(), " 9"); // the last item is chosen
        errors->setCurrentIndex(1);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it itself.
        emit errors->activated(1);
        EXPECT_EQ(child<QLabel>(form, "ErrNo")->text(), " 11");
    });
}

TEST(ErrorDialog, SystemPageIsBuiltOnceAndKeepsWhatTheUserTyped) {
    DialogEnv env(true);
    env.capture({11, 0, {}, {}, {}, 0}, kTwoLevels, "b.cpp", "Sub B");
    env.run([](frmFAILSAFE& form) {
        auto* pages = child<QComboBox>(form, "Combo1");
        auto* info = child<QPlainTextEdit>(form, "nsCtrlArgs");
        pages->setCurrentIndex(3);
        EXPECT_TRUE(form.systemInfoShown());
        EXPECT_TRUE(info->toPlainText().contains("Memory Information"));
        EXPECT_TRUE(info->toPlainText().contains("Screen size........."));
        // This text serves as a marker: if coming back to the page built the report again, it
        // would be overwritten.
        info->setPlainText("edited by the user");
        pages->setCurrentIndex(0);
        pages->setCurrentIndex(3);
        EXPECT_EQ(info->toPlainText(), "edited by the user");
        // Only the typed words may reach userText, so the prompt must give way to them and not
        // stay in front.
        QTest::keyClicks(child<QPlainTextEdit>(form, "Text1"), "Sending PLUs");
    });
    EXPECT_EQ(errortrap::layer().sysInfoText, "edited by the user");
    EXPECT_EQ(errortrap::layer().userText, "Sending PLUs");
}

TEST(ErrorDialog, PrintsTheChosenPage) {
    DialogEnv env(true);
    env.capture({11, 40, "Division by zero", {}, {}, 0}, kTwoLevels, "b.cpp", "Sub B");
    const QString pdf = env.work.file("page.pdf");
    env.run([&](frmFAILSAFE& form) {
        // Set before the click, so that the page goes to a file the test can read back.
        form.setPrintFile(pdf);
        child<QComboBox>(form, "Combo1")->setCurrentIndex(2);
        QTest::mouseClick(child<QPushButton>(form, "fsPrint"), Qt::LeftButton);
        EXPECT_EQ(form.printLines().value(2), " 3 : Trap\t\t\tRuntime error 11, Division by zero on line 40");
    });
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST(ErrorDialog, CloseRequestIsRefusedWhileShown) {
    DialogEnv env(false);
    env.capture({11, 0, {}, {}, {}, 0}, kTwoLevels, "b.cpp", "Sub B");
    env.run([](frmFAILSAFE& form) {
        form.close();
        // Escape dismisses a QDialog by default, so it is tried as well as close(). The dialog is
        // still open afterwards, and run() ends it with its button.
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
    });
}

TEST(FailSafeApplication, ErrorLeavingAHandlerIsReportedAndEndsTheProgram) {
    LayerEnv env;
    env.writeIni("[Log File]\nWrite To Disk=1\n");
    // The body has no return statement, so the bool must be spelled out; it would otherwise be
    // deduced as void.
    const bool handled = errortrap::QtFailSafeApplication::deliverGuarded([]() -> bool {
        FS_SUB("cmdSend_Click");
        base::raise(91);
    });
    EXPECT_FALSE(handled);
    EXPECT_TRUE(platform::EndProgram::requested());
    EXPECT_TRUE(env.readProgramFile("error.log").contains("Sub cmdSend_Click"));
}

TEST(FailSafeApplication, EndOfProgramPassesQuietly) {
    LayerEnv env;
    // Logging is switched on so that the missing error.log shows that nothing was reported, not
    // merely that writing was off.
    env.writeIni("[Log File]\nWrite To Disk=1\n");
    EXPECT_FALSE(
        errortrap::QtFailSafeApplication::deliverGuarded([]() -> bool { throw platform::ProgramEnded{0}; }));
    EXPECT_FALSE(QFile::exists(env.inProgram("error.log")));
}

TEST(FailSafeApplication, ProvidesScreenAndDisablesVisibleFormsForAPause) {
    LayerEnv env;
    errortrap::QtFailSafeApplication::installProviders();
    QWidget shown;
    shown.show();
    // Never shown, so disabling the forms must pass it by.
    QWidget hidden;
    const auto screen = errortrap::screenInfo();
    ASSERT_TRUE(screen);
    EXPECT_GT(screen->width, 0);
    errortrap::enableForms(false);
    EXPECT_FALSE(shown.isEnabled());
    EXPECT_TRUE(hidden.isEnabled());
    errortrap::enableForms(true);
    EXPECT_TRUE(shown.isEnabled());
    errortrap::QtFailSafeApplication::removeProviders();
}

TEST(FailSafeApplication, TheSystemReportShowsTheHourglassWhileItIsBuilt) {
    LayerEnv env;
    errortrap::QtFailSafeApplication::installProviders();
    std::optional<Qt::CursorShape> pointer;
    // The probe takes the place of the screen provider and so runs in the middle of building the
    // report, the one moment the pointer can be observed. If it is never called, `pointer` stays
    // empty and the comparison below fails.
    errortrap::setScreenInfoProvider([&]() -> std::optional<errortrap::ScreenInfo> {
        const QCursor* override = QGuiApplication::overrideCursor();
        pointer = override ? override->shape() : Qt::ArrowCursor;
        return std::nullopt;
    });
    QString text;
    errortrap::fsSystemInfo(text);
    EXPECT_EQ(pointer, Qt::WaitCursor);
    // A null override shows that the hourglass was taken off again, as often as it was set.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The probe holds references to this test's locals and must not be called once they are gone.
    errortrap::QtFailSafeApplication::removeProviders();
}
