// The GLU totals report: its text from a GLU buffer file, its name, and the command around it.
#include "datafiles/GluTotalsReport.h"
#include "datafiles_helpers.h"

#include "database/CommsLog.h"
#include "platform/Settings.h"
#include "platform/TextViewer.h"

#include <QFile>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

using namespace datafiles;

namespace {

// EXPECT is used because ASSERT cannot return from a function with a result. If the file does not
// open, the failure is recorded and the caller goes on with empty bytes.
QByteArray fixtureBytes(const QString& name) {
    QFile f(testsupport::fixture(QStringLiteral("datafiles/") + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Sets the default locale for its lifetime, since the expected amounts such as "$25.50" use the US
// currency sign and separators. The destructor sets the system locale, not whatever default was
// there before.
class UsLocale {
public:
    UsLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~UsLocale() { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST(GluTotals, GoldenReportOfASmallBufferFile) {
    const UsLocale us;
    // A balance before any "0001" record, the "0001" record's date and time, a zero and a negative
    // balance (no line), a nine-digit GLU, a balance wider than its column (its last 14 characters),
    // and another record code.
    const GluTotals totals = buildGluTotals(fixtureBytes(QStringLiteral("20241215R000001XGLU.CSV")));
    EXPECT_EQ(totals.badLine, 0);
    // Larger than the three balance rows below, because input lines that print nothing are counted
    // too.
    EXPECT_EQ(totals.lines, 7);
    // Balances are right-aligned in 14 characters: "$25.50" gets eight spaces in front, while the
    // widest one fills the column as "456,789,012.50" and loses its "$" and leading digits. GLU 7
    // came before any "0001" record, so its date and time stay blank but keep their width.
    EXPECT_EQ(totals.report, QByteArray("     GLU,   New Balance,     Last Used,     Time\r\n"
                                        "00000007,         $3.25,              ,         \r\n"
                                        "00000012,        $25.50,    15/03/2024,    17:45\r\n"
                                        "23456789,456,789,012.50,    15/03/2024,    17:45\r\n"));

    // Every record of another code: the header alone.
    EXPECT_EQ(buildGluTotals("1,\"0002\",0,5\r\n").report,
              QByteArray("     GLU,   New Balance,     Last Used,     Time\r\n"));
}

// A bad line ends the report; the lines written before it stay.
TEST(GluTotals, ABalanceThatIsNoNumberOrAnUnreadableLineIsABadLine) {
    const QByteArray header = "     GLU,   New Balance,     Last Used,     Time\r\n";
    struct Case {
        QByteArray input;
        int line;
        int field;
        QByteArray report;
    };
    const Case cases[] = {
        {"1,\"0001\",0,\"150324\",0,\"1745\"\r\n12,\"0005\",0,abc\r\n", 2, 4, header},
        {"12,\"0005\",0,\r\n", 1, 4, header},
        {"12,\"0005\",0,5\r\n13,\"0005,0,5\r\n", 2, 2,
         header + "00000012,         $5.00,              ,         \r\n"},
    };
    const UsLocale us;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const GluTotals totals = buildGluTotals(c.input);
        EXPECT_EQ(totals.badLine, c.line);
        EXPECT_EQ(totals.badField, c.field);
        // Only the presence of a reason is checked here; the command test below checks the wording
        // for a balance that is not a number.
        EXPECT_FALSE(totals.problem.isEmpty());
        EXPECT_EQ(totals.report, c.report);
    }
}

TEST(GluTotals, TheReportIsNamedAfterThePickedFile) {
    // The folder and the last extension are dropped, so "shop.glu.csv" keeps its inner dot. A
    // plain number is padded to six digits, "12" to "000012"; other short names are not, as
    // "A.csv" giving "A.TXT" shows further down.
    const struct {
        const char* picked;
        const char* name;
    } cases[] = {
        {"/data/20241215R000001XGLU.CSV", "20241215R000001XGLU.TXT"},
        {"/data/12.csv", "000012.TXT"},
        {"/data/shop.glu.csv", "shop.glu.TXT"},
        {"/data/noextension", "noextension.TXT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gluTotalsReportName(QLatin1String(c.picked)), QLatin1String(c.name)) << c.picked;
}

namespace {

class GluTotalsCommand : public ::testing::Test, public DataFilesFixture {
protected:
    GluTotalsCommand() {
        // Records each start as one string, program and arguments joined by spaces. viewerFound is
        // read at the time of the call, so a test can change the outcome halfway.
        platform::setProgramStarter([this](const QString& program, const QStringList& arguments) {
            started << program + u' ' + arguments.join(u' ');
            return viewerFound;
        });
    }
    // The starter captured this, so it must be taken out before the fixture is gone.
    ~GluTotalsCommand() override { platform::setProgramStarter({}); }
    // Writes the input and queues its path as the answer of the file dialog. Call it before each
    // run of the command; a run without a queued answer counts as cancelled.
    QString pick(const QString& name, const QByteArray& bytes) {
        dir.write(name, bytes);
        prompts.answerFile(dir.file(name));
        return dir.file(name);
    }
    QStringList started;
    bool viewerFound = true;
    const UsLocale us;
};

} // namespace

TEST_F(GluTotalsCommand, SavesTheReportBesideTheDatabaseAndOpensIt) {
    // A global switch, on only around the command so that other tests do not log.
    database::logComms = true;
    const QString input = pick(QStringLiteral("20241215R000001XGLU.CSV"), "12,\"0005\",0,25.5\r\n");
    mnuGluTotalsReport_Click();
    database::logComms = false;

    const QString report = dir.file(QStringLiteral("20241215R000001XGLU.TXT"));
    EXPECT_EQ(dir.read(QStringLiteral("20241215R000001XGLU.TXT")),
              QByteArray("     GLU,   New Balance,     Last Used,     Time\r\n"
                         "00000012,        $25.50,              ,         \r\n"));
    EXPECT_EQ(started, QStringList{QStringLiteral("xdg-open ") + report});
    // Comparing the whole list also proves that no third message appears.
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("GLU Totals Report"), QStringLiteral("Export Result")}));
    EXPECT_EQ(texts().first(),
              QStringLiteral("Palquin is about to collect the GLU New Balance Totals from the GLU "
                             "Buffer file [") +
                  input + QStringLiteral("]."));
    EXPECT_EQ(texts().last(), QStringLiteral("A GLU Totals report was saved to 20241215R000001XGLU.TXT."));
    EXPECT_TRUE(
        commsLog().contains(QStringLiteral("Info: GLU Totals Report saved to 20241215R000001XGLU.TXT")));
    // The command must close the comms log it wrote to.
    EXPECT_FALSE(database::commsLogOpen);
}

TEST_F(GluTotalsCommand, EmptyOrBadFilesAndAMissingViewer) {
    // An empty file: a message and no report.
    pick(QStringLiteral("A.csv"), "");
    mnuGluTotalsReport_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("There was no GLU Data to Export."));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("A.TXT"))));

    // A bad line: the report keeps the lines written before it, and no viewer starts.
    dir.write(QStringLiteral("B.TXT"), "old");
    prompts.clear();
    const QString bad = pick(QStringLiteral("B.csv"), "12,\"0005\",0,5\r\n13,\"0005\",0,x\r\n");
    mnuGluTotalsReport_Click();
    EXPECT_EQ(titles().last(), QStringLiteral("Error Exporting GLU Buffer"));
    EXPECT_EQ(texts().last(),
              QStringLiteral("There was a problem processing the file ") + bad +
                  QStringLiteral(".  It may not be a valid Palquin GLU Buffer file.\r\n\r\nLine 2, "
                                 "field 4: the new balance is not a number"));
    EXPECT_EQ(dir.read(QStringLiteral("B.TXT")),
              QByteArray("     GLU,   New Balance,     Last Used,     Time\r\n"
                         "00000012,         $5.00,              ,         \r\n"));
    // Nothing has emptied the list since the start of the test, so this covers the empty file as
    // well as the bad line.
    EXPECT_TRUE(started.isEmpty());

    // No viewer: the report stays and the user is told.
    viewerFound = false;
    prompts.clear();
    pick(QStringLiteral("C.csv"), "12,\"0005\",0,5\r\n");
    mnuGluTotalsReport_Click();
    // The report is saved before the viewer is tried, so a failed start does not cost the user the
    // file.
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("C.TXT"))));
    EXPECT_EQ(texts().last(),
              QStringLiteral("Palquin cannot find Notepad.exe.  You may need to re-install this program."));

    // Cancel: nothing asked beyond the dialog.
    prompts.clear();
    // No file was picked for this run, which makes the dialog return as cancelled. Even the "is
    // about to collect" message must not appear, so the dialog has to come first.
    mnuGluTotalsReport_Click();
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// A report the desktop has no program for is told, naming it: the viewer fails, as "xdg-open" does then.
TEST(GluTotalsViewer, AReportNothingCanShowIsTold) {
    // A plain fixture, because GluTotalsCommand would replace the program starter and this test
    // needs a real process to run and fail.
    DataFilesFixture f;
    const QString viewer = f.dir.file(QStringLiteral("no-program-for-it"));
    f.dir.write(QStringLiteral("no-program-for-it"), "#!/bin/sh\nexit 3\n");
    // The script must be executable: it has to start and then exit with 3, which is a different
    // case from a viewer that cannot be started.
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    f.dir.write(QStringLiteral("settings.ini"), "[Viewer]\nTextViewer=" + viewer.toUtf8() + "\n");
    platform::setSettingsPath(f.dir.file(QStringLiteral("settings.ini")));
    f.dir.write(QStringLiteral("D.csv"), "12,\"0005\",0,5\r\n");
    f.prompts.answerFile(f.dir.file(QStringLiteral("D.csv")));

    mnuGluTotalsReport_Click();

    const QString report = f.dir.file(QStringLiteral("D.TXT"));
    // The viewer's exit is noticed only while events are processed. The wait ends as soon as the
    // third message follows the announcement and the result, or after ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.texts().size() == 3; }, 10000));
    // Reset before the ASSERT, which leaves the test at once on failure and would keep later tests
    // on this settings file.
    platform::setSettingsPath({});
    ASSERT_EQ(f.texts().size(), 3);
    EXPECT_EQ(f.texts().last(), QStringLiteral("No program was found to show ") + report + u'.');
    EXPECT_EQ(f.titles().last(), QStringLiteral("Error Opening Log File"));
}
