/*
 * Checks the models behind the progress and results windows without any widget. A finished
 * operation goes through RefreshCommsResult, which turns the link error code into a reason, adds a
 * fixed-column row to the results window's text and, if wanted, copies the row to the log file.
 * Progress goes through UpdateProgress and the bar functions into the one ProgressForm, and a stop
 * request raises flags that Wait also looks at. All of this is global state, so the tests set what
 * they depend on before they start.
 */
#include "database/CommsLog.h"
#include "link/CommsResult.h"
#include "link/StopRequest.h"
#include "platform/ScriptedPrompter.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSet>

using namespace comms;

namespace {

class ResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window is a single shared instance. If an earlier test left it loaded, success rows
        // would be added where the tests expect none.
        CommsResultWindow::instance().unload();
        operationWord = QStringLiteral("Sending");
        commsStartTime = QStringLiteral("09:05:00");
        bCommsError = false;
        runstate::lastLinkError = -1;
        database::WantToCommsLog = false;
    }
};

} // namespace

// Counted from 0, the time fills columns 3 to 10, the register 12 to 26, the operation 28 to 57
// and the result 59 to 68, with one blank after each; the reason starts at 70.
TEST(ResultRow, FixedColumns) {
    const QTime t(9, 5, 7);
    const QString row = formatResultRow(t, "000042", "Send PLUs", true, "");
    EXPECT_EQ(row.left(11), "   09:05:07");
    EXPECT_EQ(row.mid(11, 1), " ");
    // The register is set to the right of its 15 columns: six digits after nine blanks.
    EXPECT_EQ(row.mid(12, 15), QString(9, ' ') + "000042");
    EXPECT_EQ(row.mid(28, 30), QString("Send PLUs").leftJustified(30));
    EXPECT_EQ(row.mid(59, 10), "Ok        ");
    EXPECT_EQ(row.size(), 70) << "nothing follows the blank of column 70 when the reason is empty";

    // The longest dotted address fills its field exactly, and an operation of 35 characters is cut
    // to 30 so that the result stays at column 59.
    const QString longRow = formatResultRow(t, "192.168.100.200", QString(35, 'x'), false, "Why");
    EXPECT_EQ(longRow.mid(12, 15), "192.168.100.200");
    EXPECT_EQ(longRow.mid(28, 31), QString(30, 'x') + " ");
    EXPECT_EQ(longRow.mid(59, 10), "Failed    ");
    EXPECT_EQ(longRow.mid(70), "Why");
    // An overlong register loses its front, not its end: of 19 digits the last 15 remain.
    EXPECT_EQ(formatResultRow(t, "1234567890123456789", "x", true, "").mid(12, 15), "567890123456789");

    const QString started = formatStartedLine("09:05:00");
    // The word starts at column 70, where rows have their reason, and its 7 letters bring the line
    // to 77.
    EXPECT_EQ(started.size(), 77);
    EXPECT_EQ(started.left(11), "   09:05:00");
    EXPECT_EQ(started.mid(70), "Started");
}

TEST(ResultRow, HeadingsSitOverTheColumns) {
    for (const QString word : {"Sending", "Retrieving"}) {
        const QString h = resultHeadings(word);
        EXPECT_EQ(h.indexOf("Operation"), 28) << word.toStdString();
        EXPECT_EQ(h.indexOf("Result"), 59);
        EXPECT_EQ(h.indexOf("Comment"), 70);
    }
    // 7 blanks, "Time" and 10 blanks make 21, and "To ECR " brings "Operation" to 28. The longer
    // "From ECR " needs two blanks fewer before it, 8 instead of 10, to arrive at the same column.
    EXPECT_EQ(resultHeadings("Sending"), QString(7, ' ') + "Time" + QString(10, ' ') + "To ECR Operation" +
                                             QString(22, ' ') + "Result" + QString(5, ' ') + "Comment");
    EXPECT_EQ(resultHeadings("Export"), QString(7, ' ') + "Time" + QString(8, ' ') + "From ECR Operation" +
                                            QString(22, ' ') + "Result" + QString(5, ' ') + "Comment");
    EXPECT_EQ(resultNote("Export", "Palquin"),
              "Details of the Path and Filenames of the Export Files\r\nare in the log file [Palquin.log].");
    EXPECT_EQ(resultNote("Sending", "Palquin"), "");
}

TEST(ErrorReason, TextsOfTheCodes) {
    const std::pair<int, const char*> texts[] = {
        {-1, "Unknown Error"},
        {22, "Comms Stopped by User"},
        {39, "Username/Password was bad"},
        {40, "TCP/IP Socket died"},
        {41, "TCP/IP Socket timed out"},
        {42, "Timed out (RS232 comms)"},
        {43, "Timed out (TCP/IP or MWS)"},
        {47, "Cannot write to output file"},
        {48, "FDS problem during send"},
        {50, "Database Update Failed"},
        // Codes without a text of their own, those that the senders, the retrieval and the connect set
        // among them.
        {0, "No register detected"},
        {24, "No register detected"},
        {26, "No register detected"},
        {28, "No register detected"},
        {29, "No register detected"},
        {30, "No register detected"},
        {31, "No register detected"},
        {49, "No register detected"},
        {53, "No register detected"},
        {77, "No register detected"},
    };
    for (const auto& [code, text] : texts)
        EXPECT_EQ(errorReasonText(code, {}, {}), text) << code;
    // This code builds its text from the two extra arguments, the error number and the step it
    // came from; the codes in the table give a fixed text.
    EXPECT_EQ(errorReasonText(46, "5", "Wait For Response"), "Error 5 from Wait For Response");

    // The codes added for faults the older codes cannot tell apart each say which fault it was.
    QSet<QString> added;
    // A set keeps equal texts only once, so eleven entries for eleven codes prove that no two
    // share a text.
    for (int code : {54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64})
        added.insert(errorReasonText(code, {}, {}));
    EXPECT_EQ(added.size(), 11);
    EXPECT_FALSE(added.contains("No register detected"));
}

// A success neither opens a closed window nor touches the caller's reason. The reason is passed by
// reference and is filled in only when there is something to tell.
TEST_F(ResultsTest, SuccessRowsOnlyWhileTheWindowIsLoaded) {
    auto& w = CommsResultWindow::instance();
    QString reason = "kept";
    RefreshCommsResult("000001", "Send PLUs", true, reason);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(reason, "kept");

    w.show();
    reason.clear();
    // The last argument reports that a reset is needed: the operation still counts as Ok, but the
    // row and the caller both get the remark.
    RefreshCommsResult("000001", "Send SRV", true, reason, true);
    EXPECT_EQ(reason, "ECR requires a SRV Reset");
    const QStringList lines = w.text().split("\r\n");
    ASSERT_EQ(lines.size(), 3); // started line, row, and the empty rest after the last CR LF
    EXPECT_TRUE(lines[0].endsWith("Started"));
    EXPECT_TRUE(lines[1].contains("Ok         ECR requires a SRV Reset"));
    EXPECT_FALSE(bCommsError);

    reason.clear();
    // Without a register no row is added, even for a failure, so the two line ends are still those
    // of the started line and the first row.
    RefreshCommsResult("", "ignored", false, reason);
    EXPECT_EQ(w.text().count("\r\n"), 2);
}

TEST_F(ResultsTest, FailureRowLoadsAClosedWindowAfterItsStartedLineAndIsLogged) {
    // The log is opened by a bare file name and read back through this object, so the directory
    // must be in place before the log is opened.
    testsupport::WorkDir dir;
    database::commsLogPath = "PalquinLog.Txt";
    database::OpenTheLogFile();
    database::WantToCommsLog = true;
    auto& w = CommsResultWindow::instance();
    runstate::lastLinkError = 42;
    QString reason;
    RefreshCommsResult("000007", "Get PLUs", false, reason);
    EXPECT_TRUE(w.isLoaded());
    // A failure loads the window to keep its row but does not put it on the screen.
    EXPECT_FALSE(w.isShown());
    EXPECT_TRUE(bCommsError);
    EXPECT_EQ(reason, "Timed out (RS232 comms)");
    const QStringList lines = w.text().split("\r\n");
    EXPECT_TRUE(lines[0].endsWith("Started"));
    EXPECT_TRUE(lines[1].endsWith("Failed     Timed out (RS232 comms)"));
    // Closed before it is read, so that no written line can still be held in a buffer.
    database::CloseTheLogFile();
    const QStringList logged =
        QString::fromLatin1(dir.read("PalquinLog.Txt")).split("\r\n").filter("Sending: ");
    ASSERT_EQ(logged.size(), 1);
    // "Sending: " is 9 characters long, so index 9 is the first character of the copied row; the
    // size is checked first to keep that index in range.
    EXPECT_TRUE(logged[0].size() > 9 && logged[0].startsWith("Sending: ") && logged[0][9].isDigit())
        << "the copy starts at the time, without leading blanks";
    EXPECT_TRUE(logged[0].endsWith("Failed     Timed out (RS232 comms)"));
}

// A step at 100 of 100 raises the maximum to 130 and leaves the value alone; the next step then
// moves to 101. Full bars of 1, 2 or 3 stay as they are.
TEST(ProgressBar, StepGrowsAFullBar) {
    struct Case {
        double value, max, expectValue, expectMax;
    } cases[] = {{99, 100, 100, 100}, {100, 100, 100, 130}, {100, 130, 101, 130},
                 {1, 1, 1, 1},        {2, 2, 2, 2},         {3, 3, 3, 3}};
    for (const auto& c : cases) {
        runstate::ProgressBar bar;
        bar.setMaximum(c.max);
        bar.setValue(c.value);
        runstate::Step_Progress(bar);
        EXPECT_EQ(bar.value(), c.expectValue) << c.value << "/" << c.max;
        EXPECT_EQ(bar.maximum(), c.expectMax) << c.value << "/" << c.max;
    }
}

TEST(ProgressBar, StartValuesReplaceACountOfZeroOrLess) {
    testsupport::CommsLogFile log;
    // The start values must reach the form's own bar even when this pointer is null beforehand.
    runstate::progressBar = nullptr;
    for (int start : {0, -5}) {
        int rows = start;
        runstate::SetProgressBarStartValues(rows);
        // The count is passed by reference, so the caller also goes on with 100 instead of its
        // zero or negative count.
        EXPECT_EQ(rows, 100);
        EXPECT_EQ(runstate::ProgressForm::instance().bar().maximum(), 100);
        EXPECT_EQ(runstate::ProgressForm::instance().bar().value(), 0);
    }
    // The message has a fixed text: it says 0 for the count of -5 as well.
    EXPECT_EQ(log.messages(), QStringList({"rows_Max was 0", "rows_Max was 0"}));
    int rows = 7;
    runstate::SetProgressBarStartValues(rows);
    EXPECT_EQ(runstate::ProgressForm::instance().bar().maximum(), 7);
    EXPECT_EQ(log.messages().size(), 2);
}

TEST(ProgressForm, UpdateProgressAndReset) {
    auto& f = runstate::ProgressForm::instance();
    // The two flags govern the stop button and the led. Left out, as in the second call, they make
    // both visible.
    runstate::UpdateProgress("Sending", "PLUs", "row 1", false, false);
    EXPECT_EQ(f.caption(), "Sending");
    EXPECT_EQ(f.currentCmd(), "PLUs");
    EXPECT_EQ(f.info(), "row 1");
    EXPECT_FALSE(f.stopVisible());
    EXPECT_FALSE(f.ledVisible());
    runstate::UpdateProgress("a", "b", "c");
    EXPECT_TRUE(f.stopVisible());
    EXPECT_TRUE(f.ledVisible());
    runstate::ShowProgressForm(false);
    EXPECT_TRUE(f.isShown());
    // With false the texts are cleared but the form stays loaded; without an argument it is
    // unloaded as well.
    runstate::ResetProgressForm(false);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.caption(), "");
    runstate::ResetProgressForm();
    EXPECT_FALSE(f.isLoaded());
}

TEST(StopRequest, CancelChangesNothingOkRaisesBothFlagsAndASecondClickAsksNothing) {
    platform::ScriptedPrompter p;
    platform::ScopedPrompter scope(&p);
    auto& f = runstate::ProgressForm::instance();
    runstate::ResetProgressForm();
    f.load();
    runstate::TlCt = runstate::comms_t{};
    runstate::TlCt.commsType = runstate::commsWeb; // nothing goes on the wire for a TCP/IP register
    runstate::bStopComms = false;
    runstate::modemAbort = false;

    p.answerMsg(platform::vbCancel);
    cmdStopComms_Click();
    EXPECT_FALSE(runstate::bStopComms);
    EXPECT_FALSE(runstate::modemAbort);
    EXPECT_EQ(f.stopCaption(), "&Stop");
    ASSERT_EQ(p.messages().size(), 1);
    EXPECT_EQ(p.messages()[0].prompt, "Please confirm you wish to stop this data transfer.");
    EXPECT_EQ(p.messages()[0].title, "Abort comms confirmation");
    EXPECT_EQ(p.messages()[0].style,
              platform::vbOKCancel + platform::vbQuestion + platform::vbDefaultButton2);

    p.answerMsg(platform::vbOK);
    cmdStopComms_Click();
    EXPECT_TRUE(runstate::bStopComms);
    EXPECT_TRUE(runstate::modemAbort);
    EXPECT_EQ(f.stopCaption(), "Wait..");

    // No answer is queued for this click. Had it asked, the prompter would have answered with the
    // default button and recorded a third message.
    cmdStopComms_Click();
    EXPECT_EQ(p.messages().size(), 2);
    EXPECT_EQ(f.stopCaption(), "Wait..");
    runstate::ResetProgressForm();
    runstate::bStopComms = false;
    runstate::modemAbort = false;
}

// Wait takes seconds: Wait(5) would overrun the one-second limit if the abort flag did not end it.
TEST(Wait, ReturnsAtOnceForNoTimeAndAfterAModemAbort) {
    QElapsedTimer clock;
    clock.start();
    runstate::modemAbort = false;
    Wait(0);
    Wait(-1);
    runstate::modemAbort = true;
    Wait(5);
    EXPECT_LT(clock.elapsed(), 1000);
    // Left set, the flag would end the next wait at once too. The lower bound of 45 ms leaves a
    // little room for timer rounding below the 50 ms asked for.
    runstate::modemAbort = false;
    clock.restart();
    Wait(0.05);
    EXPECT_GE(clock.elapsed(), 45);
}
