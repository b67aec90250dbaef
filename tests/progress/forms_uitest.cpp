/*
 * Runs the progress and results windows as real widgets over their shared models. A test changes
 * the model through the free functions a transfer uses, then finds the widgets by object name and
 * compares what they show. Keys, clicks and the close box go the other way, from the widget to the
 * model and the stop flags. The models outlive a single test, so every test leaves its window's
 * model reset or unloaded.
 */
#include "link/CommsResult.h"
#include "link/frmCommsResult.h"
#include "link/frmTLProgress.h"
#include "platform/ScriptedPrompter.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include "support/Screenshot.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

using namespace comms;

namespace {

// A key as the user presses it on a shown window: at the control that has the focus.
void pressOn(QWidget* window, Qt::Key key) {
    // Activation can take effect later than the call, so the key waits until the window is really
    // active.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    // focusWidget() is null while no child has taken the focus; the window itself then gets the
    // key.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
    QApplication::processEvents();
}

} // namespace

TEST(ProgressWindow, TheCommandShowsAnAmpersandOnceAndNoMnemonicMarkTheRecordLineAsItIs) {
    QWidget main;
    auto* form = frmTLProgress::install(&main);
    struct Case {
        const char* caption;
        const char* shown;
    };
    // A doubled ampersand shows as one and a single one disappears, even at the very end: "PLU &&
    // EAN &&" becomes "PLU & EAN &", while "ends &" keeps only its trailing blank.
    for (const Case& c : {Case{"Setting the ECRs Date && Time . . .", "Setting the ECRs Date & Time . . ."},
                          Case{"&Retrieving PLUs", "Retrieving PLUs"}, Case{"PLU && EAN &&", "PLU & EAN &"},
                          Case{"ends &", "ends "}}) {
        runstate::UpdateProgress("Sending to 000001", c.caption, "FISH && CHIPS & PEAS");
        runstate::ShowProgressForm(false);
        QApplication::processEvents();
        EXPECT_EQ(form->findChild<QLabel*>("lbCurCmd")->text(), c.shown) << c.caption;
        // The record line carries data, not a caption, so both its doubled and its single
        // ampersand must come through untouched.
        EXPECT_EQ(form->findChild<QLabel*>("lbInfo")->text(), "FISH && CHIPS & PEAS");
    }
    runstate::ResetProgressForm();
    delete form;
}

TEST(ProgressWindow, ShowsTheModelRefusesTheCloseBoxAndStopsAfterConfirmation) {
    platform::ScriptedPrompter p;
    platform::ScopedPrompter scope(&p);
    QWidget main;
    auto* form = frmTLProgress::install(&main);
    runstate::UpdateProgress("Sending to 000001", "Sending PLUs", "PLU 1 of 3");
    runstate::ShowProgressForm(false);
    int rows = 3;
    // Three rows set the maximum to 3 with the value at 0; the one step that follows gives the 1
    // of 3 checked below.
    runstate::SetProgressBarStartValues(rows);
    runstate::Step_Progress(*runstate::progressBar);
    QApplication::processEvents();

    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Sending to 000001");
    const auto* curCmd = form->findChild<QLabel*>("lbCurCmd");
    EXPECT_EQ(curCmd->text(), "Sending PLUs");
    EXPECT_GE(curCmd->contentsRect().height(), curCmd->fontMetrics().height())
        << "the bold line is not clipped";
    EXPECT_EQ(form->findChild<QLabel*>("lbInfo")->text(), "PLU 1 of 3");
    auto* bar = form->findChild<QProgressBar*>("ProgressBar1");
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 1);

    testsupport::saveShot(form, "progress");
    form->close();
    EXPECT_TRUE(form->isVisible()) << "only the program closes the progress window";

    auto* stop = form->findChild<QPushButton*>("cmdStopComms");
    // Cleared before the click, so that the true found afterwards can come only from the confirmed
    // stop.
    runstate::bStopComms = false;
    // The answer must be queued before the click, because the question is asked and answered while
    // the click is being handled.
    p.answerMsg(platform::vbOK);
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_TRUE(runstate::bStopComms);
    EXPECT_EQ(stop->text(), "Wait..");

    runstate::ResetProgressForm();
    EXPECT_FALSE(form->isVisible());
    runstate::ShowProgressForm(false);
    EXPECT_EQ(stop->text(), "&Stop") << "every load starts the button afresh";
    runstate::ResetProgressForm();
    runstate::bStopComms = false;
    runstate::modemAbort = false;
}

// Only the program closes the window: Esc leaves it on the screen in the middle of a run, Stop with it.
TEST(ProgressWindow, EscapeLeavesItShownWithItsStopButton) {
    QWidget main;
    auto* form = frmTLProgress::install(&main);
    runstate::UpdateProgress("Sending to 000001", "Sending PLUs", "PLU 1 of 3");
    runstate::ShowProgressForm(false);
    ASSERT_TRUE(form->isVisible());
    auto* stop = form->findChild<QPushButton*>("cmdStopComms");
    // A key goes to the focus widget first and reaches the window only if that widget ignores it,
    // so Escape is tried from both starting points.
    for (QWidget* focus : {static_cast<QWidget*>(form), static_cast<QWidget*>(stop)}) {
        focus->setFocus();
        pressOn(form, Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(stop->isVisible());
    }
    runstate::ResetProgressForm();
    EXPECT_FALSE(form->isVisible());
    delete form;
}

// Ok, Enter (Ok is the default button) and the close box close the window, model and all, so the next
// failure row loads it afresh. It has no cancel button: Esc leaves it shown.
TEST(ResultsWindow, OkEnterAndTheCloseBoxCloseItModelAndAllEscapeDoesNothing) {
    QWidget main;
    auto* form = frmCommsResult::install(&main);
    auto& model = CommsResultWindow::instance();
    auto* rows = form->findChild<QPlainTextEdit*>("txtCommsResults");
    // Each entry pairs a name for the failure message with one way to close the window. All of
    // them must end in the same state: hidden, with the model unloaded.
    const QList<QPair<const char*, std::function<void()>>> ways = {
        {"Ok", [form] { QTest::mouseClick(form->findChild<QPushButton*>("btClose"), Qt::LeftButton); }},
        {"Enter", [form] { pressOn(form, Qt::Key_Return); }},
        {"Enter on the rows",
         [form, rows] {
             // With the focus in the text box, Return reaches the box before the window, and must
             // still act as the default button.
             rows->setFocus();
             pressOn(form, Qt::Key_Return);
         }},
        {"close box", [form] { static_cast<QWidget*>(form)->close(); }},
    };
    // Unloading first makes every round start from a fresh load, whatever the round before left
    // behind; the Escape rounds leave the window open.
    const auto open = [&] {
        model.unload();
        operationWord = "Sending";
        commsStartTime = "10:00:00";
        model.setCaption("Communications Results - Sending");
        model.show();
    };
    for (const auto& [way, closeIt] : ways) {
        open();
        ASSERT_TRUE(form->isVisible()) << way;
        closeIt();
        EXPECT_FALSE(form->isVisible()) << way;
        // A loaded model need not be shown, so a hidden window alone does not prove that the close
        // went through to the model.
        EXPECT_FALSE(model.isLoaded()) << way;
    }
    for (QWidget* focus :
         {static_cast<QWidget*>(form->findChild<QPushButton*>("btClose")), static_cast<QWidget*>(rows)}) {
        open();
        focus->setFocus();
        pressOn(form, Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible()) << focus->objectName().toStdString();
        EXPECT_TRUE(model.isLoaded());
    }
    model.unload();
    delete form;
}

TEST(ResultsWindow, ShowsTheStartedLineAndRowsUnderTheHeadings) {
    QWidget main;
    auto* form = frmCommsResult::install(&main);
    auto& model = CommsResultWindow::instance();
    model.unload();
    operationWord = "Retrieving";
    commsStartTime = "10:00:00";
    model.setCaption("Communications Results - Retrieving");
    model.show();
    // The reason text is looked up from this code when the row is made, so it has to be set before
    // the failure is reported; 43 gives the timeout text checked below.
    runstate::lastLinkError = 43;
    QString reason;
    RefreshCommsResult("192.168.1.20", "Get Departments", false, reason);
    QApplication::processEvents();

    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Communications Results - Retrieving");
    EXPECT_TRUE(form->findChild<QLabel*>("lblResultHeadings")->text().contains("From ECR"));
    // The headings are in the rows' fixed-pitch font, so the columns stand under them.
    const QFont headingFont = form->findChild<QLabel*>("lblResultHeadings")->font();
    EXPECT_EQ(headingFont, form->findChild<QPlainTextEdit*>("txtCommsResults")->font());
    // QFontInfo describes the font actually in use, whereas QFont only tells what was asked for,
    // so a proportional substitute would be caught here.
    EXPECT_TRUE(QFontInfo(headingFont).fixedPitch());
    const QStringList lines = form->findChild<QPlainTextEdit*>("txtCommsResults")->toPlainText().split('\n');
    // The started line and one row. The model's text ends in a line break, but the box shows no
    // empty third line for it.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("Started"));
    EXPECT_TRUE(lines[1].endsWith("Timed out (TCP/IP or MWS)"));

    testsupport::saveShot(form, "results");
    QTest::mouseClick(form->findChild<QPushButton*>("btClose"), Qt::LeftButton);
    EXPECT_FALSE(model.isLoaded());
    EXPECT_FALSE(form->isVisible());
}
