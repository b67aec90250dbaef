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
#include <gtest/gtest.h>

using namespace comms;

namespace {} // namespace

TEST(ProgressWindow, TheCommandShowsAnAmpersandOnceAndNoMnemonicMarkTheRecordLineAsItIs) {
    QWidget main;
    auto* form = frmTLProgress::install(&main);
    struct Case {
        const char* caption;
        const char* shown;
    };
    for (const Case& c : {Case{"Setting the ECRs Date && Time . . .", "Setting the ECRs Date & Time . . ."},
                          Case{"&Retrieving PLUs", "Retrieving PLUs"}, Case{"PLU && EAN &&", "PLU & EAN &"},
                          Case{"ends &", "ends "}}) {
        UpdateProgress("Sending to 000001", c.caption, "FISH && CHIPS & PEAS");
        ShowProgressForm(false);
        QApplication::processEvents();
        EXPECT_EQ(form->findChild<QLabel*>("lbCurCmd")->text(), c.shown) << c.caption;
        EXPECT_EQ(form->findChild<QLabel*>("lbInfo")->text(), "FISH && CHIPS & PEAS");
    }
    ResetProgressForm();
    delete form;
}

TEST(ProgressWindow, ShowsTheModelRefusesTheCloseBoxAndStopsAfterConfirmation) {
    platform::ScriptedPrompter p;
    platform::ScopedPrompter scope(&p);
    QWidget main;
    auto* form = frmTLProgress::install(&main);
    UpdateProgress("Sending to 000001", "Sending PLUs", "PLU 1 of 3");
    ShowProgressForm(false);
    int rows = 3;
    SetProgressBarStartValues(rows);
    Step_Progress(*progressBar);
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
    bStopComms = false;
    p.answerMsg(platform::vbOK);
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_TRUE(bStopComms);
    EXPECT_EQ(stop->text(), "Wait..");

    ResetProgressForm();
    EXPECT_FALSE(form->isVisible());
    ShowProgressForm(false);
    EXPECT_EQ(stop->text(), "&Stop") << "every load starts the button afresh";
    ResetProgressForm();
    bStopComms = false;
    modemAbort = false;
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
    lastLinkError = 43;
    QString reason;
    RefreshCommsResult("192.168.1.20", "Get Departments", false, reason);
    QApplication::processEvents();

    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Communications Results - Retrieving");
    EXPECT_TRUE(form->findChild<QLabel*>("lblResultHeadings")->text().contains("From ECR"));
    // The headings are in the rows' fixed-pitch font, so the columns stand under them.
    const QFont headingFont = form->findChild<QLabel*>("lblResultHeadings")->font();
    EXPECT_EQ(headingFont, form->findChild<QPlainTextEdit*>("txtCommsResults")->font());
    EXPECT_TRUE(QFontInfo(headingFont).fixedPitch());
    const QStringList lines = form->findChild<QPlainTextEdit*>("txtCommsResults")->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("Started"));
    EXPECT_TRUE(lines[1].endsWith("Timed out (TCP/IP or MWS)"));

    testsupport::saveShot(form, "results");
    QTest::mouseClick(form->findChild<QPushButton*>("btClose"), Qt::LeftButton);
    EXPECT_FALSE(model.isLoaded());
    EXPECT_FALSE(form->isVisible());
}
