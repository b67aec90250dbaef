// The report form and the table renderer, driven through their controls offscreen; the layout
// painted on a PDF; a three-page report on a private X display for its screenshot.
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "platform/ScriptedPrompter.h"
#include "platform/dao/Dao.h"
#include "sales/QtReportPreview.h"
#include "sales/frmReportPrint.h"
#include "sales/gui/ReportLayout.h"
#include "sales_helpers.h"
#include "support/TestSupport.h"
#include "support/XvfbDisplay.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace sales;

namespace {

// Looks the control up by object name among all descendants and by type T, so a right name on
// another widget class also gives null. EXPECT_TRUE records the failure but does not stop the
// test: the null is still returned, and a caller that dereferences it crashes just after the name
// was reported.
template <typename T = QWidget> T* control(const QWidget* form, const QString& name) {
    T* w = form->findChild<T*>(name);
    EXPECT_TRUE(w) << name.toStdString();
    return w;
}

// A working database with departments and products, the session's databasePath.
class ReportForm : public ::testing::Test {
protected:
    // Builds the schema and closes the database again, so the fixture holds no open handle on it;
    // the helpers below and the form each open it for themselves by databasePath.
    ReportForm() {
        base::databasePath = dir.file(QStringLiteral("Palquin.mdb"));
        db = ws.CreateDatabase(base::databasePath);
        db.Execute(QStringLiteral(
            "CREATE TABLE tblDepartments (DeptNum SMALLINT, DEPTDescription TEXT(20), Price CURRENCY)"));
        // The loop below appends Price1 to Price7, which makes eleven columns in the order Code,
        // Code14, Description1, DeptNum, Price1..Price7. An INSERT without a column list depends
        // on that order.
        QString products = QStringLiteral("CREATE TABLE tblPluRetail (Code TEXT(20), Code14 TEXT(14), "
                                          "Description1 TEXT(40), DeptNum SMALLINT");
        for (int p = 1; p <= 7; ++p)
            products += QStringLiteral(", Price%1 CURRENCY").arg(p);
        db.Execute(products + u')');
        db.Close();
    }
    // The page-setup hook outlives a test, and tests put lambdas in it that refer to their own
    // locals, so it is put back here. The form goes before the workspace is closed, while the
    // prompter and the directory still exist.
    ~ReportForm() override {
        ReportPreview::pageSetupDialog() = savedPageSetup;
        form.reset();
        ws.Close();
        salestest::setOptions();
    }

    // Row i is (i, "DEPT i", i * 1.25), so row 3 has the price 3.75. Row 2 gets an invalid
    // QVariant as its price, which is stored as null and lets the layout test see an empty cell.
    void departments(int n) {
        platform::dao::Database d = ws.OpenDatabase(base::databasePath);
        for (int i = 1; i <= n; ++i)
            d.Execute(QStringLiteral("INSERT INTO tblDepartments VALUES (?, ?, ?)"),
                      {i, QStringLiteral("DEPT %1").arg(i), i == 2 ? QVariant() : QVariant(i * 1.25)});
        d.Close();
    }
    // Code14 is the code padded on the left with zeros to 14 places, "7" giving "00000000000007".
    // Price2 to Price7 are left out of the INSERT and stay null.
    void product(const QString& code, const QString& description) {
        platform::dao::Database d = ws.OpenDatabase(base::databasePath);
        d.Execute(
            QStringLiteral("INSERT INTO tblPluRetail (Code, Code14, Description1, DeptNum, Price1) VALUES "
                           "(?, ?, ?, 1, 12.5)"),
            {code, code.rightJustified(14, u'0'), description});
        d.Close();
    }
    // Shows the form, because the key and mouse events of the tests need a visible window. A
    // second call destroys the previous form, and with it every pointer got from combo() or
    // preview().
    frmReportPrint& open() {
        form = std::make_unique<frmReportPrint>(nullptr);
        form->show();
        return *form;
    }
    QComboBox* combo(const char* name) { return control<QComboBox>(form.get(), QLatin1String(name)); }
    QStringList items(const char* name) {
        QStringList out;
        for (int i = 0; i < combo(name)->count(); ++i)
            out << combo(name)->itemText(i);
        return out;
    }
    // Moves through the list with arrow keys, so the form reacts as it does to a user: going from
    // 0 to 2 also selects 1 on the way. The index must exist in an enabled list, since the loops
    // end only on reaching it. If it is already current, no key is sent and nothing changes.
    void choose(const char* name, int index) {
        QComboBox* c = combo(name);
        c->setFocus();
        while (c->currentIndex() < index)
            QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > index)
            QTest::keyClick(c, Qt::Key_Up);
    }
    // The click is delivered before mouseClick returns, so a caller can look at the document, the
    // record source and the messages on its next line.
    void execute() {
        QTest::mouseClick(control<QPushButton>(form.get(), QStringLiteral("btnExecute")), Qt::LeftButton);
    }
    ReportPreview* preview() { return control<ReportPreview>(form.get(), QStringLiteral("vsPrnReport")); }

    // Declared first and so destroyed last: the database files lie in this directory, and the
    // members below may still refer to them while they are torn down.
    testsupport::WorkDir dir;
    platform::ScriptedPrompter prompts;
    // Installs prompts as the prompter for the fixture's lifetime. It holds the address of
    // prompts, so it must stay declared after it in order to be destroyed first.
    platform::ScopedPrompter scoped{&prompts};
    platform::dao::Workspace ws;
    platform::dao::Database db;
    std::unique_ptr<frmReportPrint> form;
    // A copy of the hook, taken while the members are initialised and so before a test body can
    // replace it; the destructor writes it back.
    std::function<bool(QPrinter&, QWidget*)> savedPageSetup = ReportPreview::pageSetupDialog();
};

TEST_F(ReportForm, OpensOnTheDepartmentsSortedByTheirFirstColumnAscending) {
    departments(3);
    // Set to something other than the expected caption, so the title check shows that the caption
    // does not follow the display name.
    base::programDisplayName = QStringLiteral("Palquin");
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("KelvoLink Reports")) << "one caption in every edition";
    EXPECT_EQ(items("cbSource"),
              (QStringList{"Departments", "Products - 3 Prices", "Products - 7 Prices", "Member Summary"}));
    EXPECT_EQ(items("cboSortField"), (QStringList{"Dept", "Description", "Price"}));
    EXPECT_EQ(combo("cboSortField")->currentText(), QStringLiteral("Dept"));
    EXPECT_TRUE(control<QRadioButton>(form.get(), QStringLiteral("optSortOrder(0)"))->isChecked());
    EXPECT_EQ(preview()->document(), nullptr);
    EXPECT_EQ(preview()->orientation(), 0);
}

// Covers two mappings: the source decides the orientation at the moment it is chosen, and the
// position in the sort list decides the ORDER BY at Execute.
TEST_F(ReportForm, SourcesSetTheOrientationAndExecuteOrdersByTheListPosition) {
    departments(3);
    // Without a product row the first Execute below would end in the no-data message, and the
    // prompter check at the end of the test would fail.
    product(QStringLiteral("7"), QStringLiteral("TEA"));
    open();
    choose("cbSource", 2); // Products - 7 Prices
    // 1 is landscape and 0 portrait, as the test of the too wide table shows by comparing the same
    // value with the layout's landscape flag.
    EXPECT_EQ(preview()->orientation(), 1);
    EXPECT_EQ(preview()->document(), nullptr); // nothing rendered before Execute
    choose("cbSource", 1);
    EXPECT_EQ(preview()->orientation(), 0);
    execute();
    // The first sort entry of a product source orders by Code14 instead of the displayed Code. The
    // padded form sorts by number: as plain text "10" would come before "7".
    EXPECT_EQ(form->recordSource(),
              QStringLiteral("SELECT Code ,Description1 AS Description, DeptNum AS Dept, "
                             "Price1, Price2, Price3 FROM tblPluRetail order by Code14 asc"));
    choose("cbSource", 0);
    // List positions count from 0 and SQL column positions from 1, so entry 1, Description,
    // becomes "order by 2" in the statement expected below.
    choose("cboSortField", 1);
    QTest::mouseClick(control<QRadioButton>(form.get(), QStringLiteral("optSortOrder(1)")), Qt::LeftButton);
    execute();
    EXPECT_EQ(form->recordSource(),
              QStringLiteral("SELECT DeptNum As Dept, DEPTDescription As Description, Price "
                             "FROM tblDepartments order by 2 desc"));
    ASSERT_NE(preview()->document(), nullptr);
    EXPECT_EQ(preview()->document()->title, QStringLiteral("Departments from ") + base::databasePath +
                                                QStringLiteral(" - sorted by Description."));
    // In descending order of description "DEPT 3" comes first, and its price is 3 * 1.25 = 3.75.
    EXPECT_EQ(preview()->document()->cells.first(), (QStringList{"3", "DEPT 3", "3.75"}));
    EXPECT_TRUE(prompts.asked().isEmpty());
}

// The form has no cancel and no default button: Esc leaves it open, Enter in a list runs no report, and
// its close box closes it.
TEST_F(ReportForm, EscClosesNothingAndEnterRunsNoReport) {
    // The rows matter here: if Enter did run the report, a document would appear and the null
    // check below would fail, rather than a no-data message leaving it null as well.
    departments(3);
    open();
    for (const char* list : {"cbSource", "cboSortField"}) {
        combo(list)->setFocus();
        QTest::keyClick(combo(list), Qt::Key_Return);
        QTest::keyClick(combo(list), Qt::Key_Escape);
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(preview()->document(), nullptr);
    form->close();
    EXPECT_FALSE(form->isVisible());
}

// The department table exists but is empty, so Execute finds no rows. The message takes the place
// of a document, and the form must stay usable afterwards.
TEST_F(ReportForm, ASourceWithoutRowsGivesTheNoDataMessageAndTheFormGoesOn) {
    open();
    execute();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.lastMessage(),
              QStringLiteral("I'm going to have trouble producing a report on Departments from ") +
                  base::databasePath +
                  QStringLiteral(", as there doesn't appear to be any Department data."));
    EXPECT_EQ(prompts.messages().first().title, QStringLiteral("Reporting Error"));
    EXPECT_EQ(preview()->document(), nullptr);
    int setups = 0;
    // Counts the calls and answers true, as for an accepted dialog, since the incremented count is
    // above 0. The hook also keeps a real modal dialog from blocking the test.
    ReportPreview::pageSetupDialog() = [&](QPrinter&, QWidget*) { return ++setups > 0; };
    // Emitting the signal directly skips the button's own mouse handling, which has a test of its
    // own further down.
    emit preview()->toolButton()->doubleClicked();
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(preview()->document(), nullptr); // nothing to render again, and no end of the program
}

// The no-data message comes with the default pointer, not the hourglass of the report's work.
TEST_F(ReportForm, TheNoDataMessageComesWithTheDefaultPointer) {
    // Static because a member function of a local class may not use the automatic variables of the
    // enclosing function; the lambda for the pointer handler then needs no capture either.
    static bool busy = false;
    // Notes the pointer state at the moment a message comes up and then passes the call on, so the
    // scripted answer and the record of messages work as usual.
    struct PointerAtMessages : platform::ScriptedPrompter {
        QList<bool> busyAtMessage;
        int msgBox(const QString& prompt, int style, const QString& title) override {
            busyAtMessage << busy;
            return ScriptedPrompter::msgBox(prompt, style, title);
        }
    } watching;
    // Takes over from the fixture's prompter until the end of the test. Declared after watching,
    // it is undone before watching is destroyed.
    platform::ScopedPrompter scope(&watching);
    database::setBusyPointerHandler([](bool on) { busy = on; });
    open();
    execute();
    // Removed before the checks, so that no later test reports its pointer changes to this
    // handler.
    database::setBusyPointerHandler({});
    // One entry means one message, and false means the busy state had already been taken back when
    // it came. The department table is empty here, which is what brings the message up.
    EXPECT_EQ(watching.busyAtMessage, QList<bool>{false});
    EXPECT_FALSE(busy);
}

// The tool button renders the report again after the page-setup dialog whatever its answer: a table
// source through the renderer (the record set of the source choice when Execute has not run, the
// no-data message for one without rows), the member summary only as it was last drawn.
TEST_F(ReportForm, TheToolButtonRendersTheCurrentRecordSetAgain) {
    departments(3);
    open();
    ReportPreview::pageSetupDialog() = [](QPrinter&, QWidget*) { return false; }; // cancelled
    emit preview()->toolButton()->doubleClicked();
    ASSERT_NE(preview()->document(), nullptr);
    // The title has no " - sorted by ..." part, unlike the one after Execute: the rows come from
    // the choice of the source alone.
    EXPECT_EQ(preview()->document()->title, QStringLiteral("Departments from ") + base::databasePath);
    EXPECT_EQ(preview()->document()->cells.size(), 3);
    choose("cbSource", 3); // the member summary, not drawn yet
    // The dialog runs, but a summary that was not drawn has nothing to render again, so the
    // departments document stays in place, as its title shows.
    emit preview()->toolButton()->doubleClicked();
    ASSERT_NE(preview()->document(), nullptr);
    EXPECT_EQ(preview()->document()->title, QStringLiteral("Departments from ") + base::databasePath);
    EXPECT_TRUE(prompts.asked().isEmpty());
    choose("cbSource", 1); // no products
    emit preview()->toolButton()->doubleClicked();
    EXPECT_EQ(prompts.lastMessage(),
              QStringLiteral("I'm going to have trouble producing a report on Products from ") +
                  base::databasePath + QStringLiteral(", as there doesn't appear to be any Product data."));
    // The earlier document is dropped when the new source has no rows, so the preview does not go
    // on showing departments under a product source.
    EXPECT_EQ(preview()->document(), nullptr);
}

// A row taller than maxh is cut to it.
TEST_F(ReportForm, RowsAreCutToTheGreatestRowHeight) {
    open();
    ReportTable t;
    t.headings = {QStringLiteral("Code"), QStringLiteral("Notes")};
    t.types = {platform::dao::dbText, platform::dao::dbMemo};
    t.aligns = QList<ReportTable::Align>(2, ReportTable::Align::ByType);
    t.rows = {{QStringLiteral("1"), QStringLiteral("word ").repeated(80)},
              {QStringLiteral("2"), QStringLiteral("y")}};
    // A maxh of 0 sets no limit, so the long memo text makes the first row higher than the
    // one-line second row, whose height serves as the natural one.
    form->RenderRecordset(preview(), t, 0);
    ASSERT_NE(preview()->document(), nullptr);
    const double natural = preview()->document()->rowHeights[1];
    EXPECT_GT(preview()->document()->rowHeights[0], natural);
    // Ten units below the height of a single line, so both rows exceed the limit and both are cut.
    // A float becomes a double without loss, which allows the exact comparison of the lists below.
    const float maxh = float(natural - 10);
    form->RenderRecordset(preview(), t, maxh);
    EXPECT_EQ(preview()->document()->rowHeights, (QList<double>{maxh, maxh}));
}

// The data control only reads: the working database is the same file afterwards.
TEST_F(ReportForm, TheDataControlOpensTheDatabaseReadOnly) {
    departments(2);
    const QByteArray before = dir.read(QStringLiteral("Palquin.mdb"));
    open();
    execute();
    // The form is destroyed before the file is read again, so anything its data control might
    // write on closing would show up in the comparison too.
    form.reset();
    EXPECT_EQ(dir.read(QStringLiteral("Palquin.mdb")), before);
}

TEST_F(ReportForm, TheLayoutOfCellsAndColumns) {
    departments(3);
    open();
    execute();
    const ReportLayout* l = preview()->document();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->cells[0], (QStringList{"1", "DEPT 1", "1.25"})); // Currency with two decimals
    EXPECT_EQ(l->cells[1], (QStringList{"2", "DEPT 2", ""}));     // a null cell prints empty
    EXPECT_TRUE(l->columns[0].rightAligned);                      // the first column, whatever its type
    EXPECT_FALSE(l->columns[1].rightAligned);
    EXPECT_TRUE(l->columns[2].rightAligned);
    // Values narrower than the heading: the field name's width in the table's font x 1.4.
    const QFontMetricsF body(reportFont(10));
    // The numbers 1 to 3 are narrower than "Dept", so the heading decides the width here. Widths
    // from the font metrics and widths of the layout are in the same unit, twips.
    EXPECT_DOUBLE_EQ(l->columns[0].width, body.horizontalAdvance(QStringLiteral("Dept")) * 1.4);
    EXPECT_FALSE(l->landscape);
    EXPECT_EQ(l->pageCount(), 1);
}

TEST_F(ReportForm, TooWideForPortraitIsLaidOutOnceInLandscapeWhichStays) {
    // Sixty of the widest letters make the description column too wide for an upright page, while
    // the code and the price columns stay short.
    product(QStringLiteral("1"), QString(60, u'W'));
    open();
    choose("cbSource", 1);
    execute();
    ASSERT_NE(preview()->document(), nullptr);
    EXPECT_TRUE(preview()->document()->landscape);
    EXPECT_EQ(preview()->orientation(), 1);
    // A table that had to be fitted takes 95 percent of the printable width; the small tolerance
    // covers rounding in the scaling.
    EXPECT_LE(preview()->document()->tableWidth(), preview()->document()->pageWidth * 0.95 + 1e-6);
    // The preview kept orientation 1 from the first run, so this run does not try portrait first
    // and must come to the same result.
    execute(); // the second Execute starts in landscape
    EXPECT_TRUE(preview()->document()->landscape);
}

TEST(ReportLayout, ALandscapeTableTwiceTooWideHasEveryColumnHalvedThenTimes095) {
    ReportTable t;
    t.headings = {QStringLiteral("A"), QStringLiteral("B")};
    t.types = {platform::dao::dbText, platform::dao::dbText};
    t.aligns = {ReportTable::Align::ByType, ReportTable::Align::ByType};
    QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(18, 18, 18, 18));
    // The width inside the margins in twips, 20 to a point. A4 lying on its side is 842 points
    // wide, less 2 * 18 is 806, and so 16120 twips.
    const double printable = page.paintRect(QPageLayout::Point).width() * 20;
    const QFontMetricsF body(reportFont(10));
    QString text;
    // A column's natural width is 1.4 times its text, so the text grows until that product reaches
    // the printable width. Measuring instead of fixing a length keeps the test independent of the
    // font's exact metrics.
    while (body.horizontalAdvance(text) * 1.4 < printable) // each column as wide as the page
        text += u'M';
    t.rows = {{text, text}};
    // The unfitted layout gives the natural widths from which the expected fitted widths are
    // computed.
    const ReportLayout natural = layoutTable(t, page, {}, false);
    const ReportLayout fitted = layoutReport(t, page, {});
    ASSERT_EQ(fitted.columns.size(), 2);
    // Each width is multiplied by 0.95 * printable / natural total. With two equal columns each
    // gets half of 0.95 * 16120 = 15314, or 7657 twips, whatever their natural width was.
    for (int c = 0; c < 2; ++c)
        EXPECT_NEAR(fitted.columns[c].width,
                    natural.columns[c].width * 0.95 * printable / natural.tableWidth(), 1e-6);
    EXPECT_NEAR(fitted.tableWidth(), 0.95 * printable, 1e-6);
}

// Counts page objects by searching the raw bytes of the file, which relies on their dictionaries
// standing there as plain text. Returns -1 if the file cannot be opened, which no expected count
// equals.
int pdfPages(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = f.readAll();
    int pages = 0;
    // "/Type /Page" is 11 bytes long, so the byte at offset 11 tells a page from the "/Type
    // /Pages" node of the page tree, which must not be counted.
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s") ++pages;
    return pages;
}

// A description too long for a landscape page: the figures keep their width and read whole, the
// description gives way and ends with an ellipsis; from either product source, on paper as on a PDF.
TEST_F(ReportForm, AScaledTableCutsTheDescriptionNeverAFigure) {
    const QString code = QStringLiteral("12345678901234");
    // The phrase has 22 characters, six of them make 132, and the cut leaves 120, so the text ends
    // in the middle of a phrase.
    const QString description = QStringLiteral("FRESH ORANGE JUICE 1L ").repeated(6).left(120);
    {
        platform::dao::Database d = ws.OpenDatabase(base::databasePath);
        // The values go in by position: code, Code14, description, department 12, then the seven
        // prices. Price3 is zero and not null, to tell "0.00" from an empty cell.
        d.Execute(QStringLiteral("INSERT INTO tblPluRetail VALUES (?, ?, ?, 12, 1234.56, 1.25, 0, 99999.99, "
                                 "10, 0.5, 7)"),
                  {code, code, description});
        d.Close();
    }
    const QFontMetricsF body(reportFont(10)), bold(reportFont(10, true));
    open();
    // Source 1 shows six columns and source 2 ten. The first starts in portrait and has to change
    // to landscape, so both ways into the fitted layout are taken.
    for (int source : {1, 2}) {
        choose("cbSource", source);
        execute();
        const ReportLayout* l = preview()->document();
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->landscape);
        EXPECT_NEAR(l->tableWidth(), 0.95 * l->pageWidth, 1e-6);
        const QStringList& row = l->cells.first();
        ASSERT_EQ(row.size(), l->columns.size());
        for (int c = 0; c < row.size(); ++c) {
            const ReportLayout::Column& col = l->columns[c];
            // Headings are painted in bold, which runs wider than the body font, so they are
            // measured with it against the same room.
            EXPECT_LE(bold.horizontalAdvance(col.heading), col.room()) << col.heading.toStdString();
            // Column 1 is the description, which may be cut; its own checks follow the loop.
            if (c == 1) continue;
            EXPECT_LE(body.horizontalAdvance(row[c]), col.room()) << col.heading.toStdString();
        }
        EXPECT_EQ(row[0], code);
        EXPECT_EQ(row[3], QStringLiteral("1234.56"));
        EXPECT_EQ(row[4], QStringLiteral("1.25"));
        EXPECT_EQ(row[5], QStringLiteral("0.00"));
        ASSERT_TRUE(row[1].endsWith(u'\u2026')) << row[1].toStdString();
        // Without its last character, the ellipsis, the cell must be the beginning of the stored
        // description, so nothing but the end was lost.
        EXPECT_TRUE(description.startsWith(row[1].chopped(1)));
        EXPECT_GT(row[1].size(), 20); // the one text column takes the room the figures leave
        EXPECT_LE(body.horizontalAdvance(row[1]), l->columns[1].room());

        const QString pdf = dir.file(QStringLiteral("products%1.pdf").arg(source));
        {
            // The writer lives in its own block because the file is complete only after its
            // destruction, and pdfPages reads it right after. It takes the preview's page layout,
            // the one the table was fitted to.
            QPdfWriter writer(pdf);
            writer.setPageLayout(preview()->pageLayout());
            paintReport(*l, writer);
        }
        EXPECT_EQ(pdfPages(pdf), 1);
    }
}

// Text columns give way widest first, so a short text keeps its width while a long one is cut;
// when the figures alone need more than the page, every column is scaled and every cut cell,
// figure or text, ends with an ellipsis rather than showing a part of its value.
TEST(ReportLayout, TextColumnsGiveWayWidestFirstAndNoCellOverflows) {
    const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(18, 18, 18, 18));
    const QFontMetricsF body(reportFont(10));
    ReportTable t;
    t.headings = {QStringLiteral("Code"), QStringLiteral("Short"), QStringLiteral("Long"),
                  QStringLiteral("Price")};
    t.types = {platform::dao::dbText, platform::dao::dbText, platform::dao::dbText,
               platform::dao::dbCurrency};
    t.aligns = QList<ReportTable::Align>(4, ReportTable::Align::ByType);
    // Two hundred wide letters put the whole excess into one column, so taking from the widest
    // text column alone is enough to fit the table.
    t.rows = {{QStringLiteral("4006381333931"), QStringLiteral("SHORT TEXT"), QString(200, u'W'), 1234.56}};
    const ReportLayout natural = layoutTable(t, page, {}, false);
    const ReportLayout fitted = layoutReport(t, page, {});
    // Compared exactly, because a column that does not give way must keep its computed width
    // untouched, not be scaled by a factor close to 1.
    EXPECT_EQ(fitted.columns[0].width, natural.columns[0].width);
    EXPECT_EQ(fitted.columns[1].width, natural.columns[1].width);
    EXPECT_EQ(fitted.columns[3].width, natural.columns[3].width);
    EXPECT_LT(fitted.columns[2].width, natural.columns[2].width);
    EXPECT_EQ(fitted.cells[0].mid(0, 2), (QStringList{"4006381333931", "SHORT TEXT"}));
    EXPECT_EQ(fitted.cells[0][3], QStringLiteral("1234.56"));
    EXPECT_TRUE(fitted.cells[0][2].endsWith(u'\u2026'));

    t.headings = {QStringLiteral("Code"), QStringLiteral("Text")};
    t.types = {platform::dao::dbText, platform::dao::dbText};
    t.aligns = QList<ReportTable::Align>(2, ReportTable::Align::ByType);
    // The code column alone is wider than the page, so shrinking the text column cannot make the
    // table fit and the scaling of every column sets in.
    t.rows = {{QString(150, u'9'), QStringLiteral("TEXT")}};
    const ReportLayout crowded = layoutReport(t, page, {});
    EXPECT_NEAR(crowded.tableWidth(), 0.95 * crowded.pageWidth, 1e-6);
    for (int c = 0; c < 2; ++c) {
        EXPECT_LE(body.horizontalAdvance(crowded.cells[0][c]), crowded.columns[c].room());
        // A cell either equals its source text or carries the ellipsis; a number cut without a
        // mark would read as a different, valid number.
        EXPECT_TRUE(crowded.cells[0][c] == t.rows[0][c].toString() || crowded.cells[0][c].endsWith(u'\u2026'))
            << crowded.cells[0][c].toStdString();
    }
    EXPECT_TRUE(crowded.cells[0][0].endsWith(u'\u2026'));

    // Figures that leave the text column less than its margins: it keeps room for an ellipsis.
    const double margins = 2 * ReportLayout::cellPadding;
    QString code;
    double codeWidth = 0;
    // Adds digits until the natural code width comes within margins + 150 of the 95 percent limit,
    // so the text column is left with at most that much. The width is taken from the unfitted
    // layout, since the fitted one may already have changed it.
    while (codeWidth < 0.95 * crowded.pageWidth - margins - 150) {
        code += u'9';
        t.rows = {{code, QString(40, u'W')}};
        codeWidth = layoutTable(t, page, {}, false).columns[0].width;
    }
    // Confirms that the last digit did not overshoot: more than the bare margins must be left for
    // the text column, or the case under test is not the one set up.
    ASSERT_LT(codeWidth, 0.95 * crowded.pageWidth - margins);
    const ReportLayout squeezed = layoutReport(t, page, {});
    EXPECT_TRUE(squeezed.cells[0][1].endsWith(u'\u2026')) << squeezed.cells[0][1].toStdString();
    EXPECT_LE(body.horizontalAdvance(squeezed.cells[0][1]), squeezed.columns[1].room());
    // Even at this width the heading is not cut down to nothing, so the column can still be told
    // apart on paper.
    EXPECT_FALSE(squeezed.columns[1].heading.isEmpty());
    EXPECT_NEAR(squeezed.tableWidth(), 0.95 * squeezed.pageWidth, 1e-6);
}

// A figure as narrow as one digit still has room for itself inside the cell's margins.
TEST(ReportLayout, ANarrowColumnHasRoomForItsText) {
    ReportTable t;
    t.headings = {QStringLiteral("N"), QStringLiteral("I")};
    t.types = {platform::dao::dbLong, platform::dao::dbLong};
    t.aligns = QList<ReportTable::Align>(2, ReportTable::Align::ByType);
    // One-character cells are the critical case: the 1.4 factor gives a margin in proportion to
    // the text, while the cell padding is a constant, so a narrow glyph gains the least from the
    // factor.
    t.rows = {{8, 1}};
    const ReportLayout l =
        layoutReport(t, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}), {});
    const QFontMetricsF body(reportFont(10)), bold(reportFont(10, true));
    for (int c = 0; c < 2; ++c) {
        EXPECT_LE(body.horizontalAdvance(l.cells[0][c]), l.columns[c].room());
        EXPECT_LE(bold.horizontalAdvance(l.columns[c].heading), l.columns[c].room());
    }
}

TEST(ReportLayout, AMemoColumnIsTwoAndAHalfInches) {
    ReportTable t;
    t.headings = {QStringLiteral("Code"), QStringLiteral("Notes")};
    t.types = {platform::dao::dbText, platform::dao::dbMemo};
    t.aligns = {ReportTable::Align::ByType, ReportTable::Align::ByType};
    // The texts differ greatly in length, 400 characters against one, so an equal column width
    // shows that a memo's width does not follow its content.
    t.rows = {{QStringLiteral("1"), QStringLiteral("word ").repeated(80)},
              {QStringLiteral("2"), QStringLiteral("y")}};
    const ReportLayout l =
        layoutReport(t, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}), {});
    // Twips again, 1440 to the inch: 2.5 * 1440 = 3600.
    EXPECT_EQ(l.columns[1].width, 3600);
    EXPECT_GT(l.rowHeights[0], l.rowHeights[1]); // the long text wraps onto more lines
}

TEST(ReportLayout, ArialResolvesToAMetricCompatibleFont) {
    // QFontInfo describes the font that was actually matched, not the one asked for. The widths
    // and page breaks of the other tests rest on its metrics, so a missing font shows here by
    // name.
    const QFontInfo info(reportFont(10));
    EXPECT_TRUE(info.family().contains(QStringLiteral("Liberation Sans")) || info.family() == u"Arial")
        << info.family().toStdString();
}

TEST_F(ReportForm, ThreePagesPaintedOnAPdfWriter) {
    open();
    // The rows are added while the form is already open, so Execute has to read the table at the
    // moment of the click.
    departments(150);
    execute();
    const ReportLayout* l = preview()->document();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->pageCount(), 3);
    // Holds the index of the row each page starts with; the first page has to begin at row 0 or
    // rows would be missing from the print.
    EXPECT_EQ(l->pageFirstRows.first(), 0);
    const QString pdf = dir.file(QStringLiteral("report.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageLayout(preview()->pageLayout());
        paintReport(*l, writer);
    }
    // One PDF page for each page of the layout: three here means paintReport started a new page
    // twice and left no blank one at the end.
    EXPECT_EQ(pdfPages(pdf), 3);
}

// Goes through three gestures: released outside, dragged out and back in before the release, and a
// click with the wrong button. Only the second may open the page setup.
TEST_F(ReportForm, TheToolButtonRunsOnlyWhenReleasedOnIt) {
    departments(3);
    open();
    execute();
    int setups = 0;
    ReportPreview::pageSetupDialog() = [&](QPrinter&, QWidget*) {
        ++setups;
        return true;
    };
    ToolButtonBox* b = preview()->toolButton();
    EXPECT_EQ(b->objectName(), QStringLiteral("picBtn(0)"));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Page Setup"));
    EXPECT_EQ(b->height(), control<QComboBox>(form.get(), QStringLiteral("cboZoom"))->height())
        << "as high as the zoom list beside it";
    const QPoint inside(5, 5), outside(b->width() + 20, 5);
    QTest::mousePress(b, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(b->pressed());
    // Built by hand because the move must carry the left button as still held; the event's own
    // button is NoButton, as for every move. The position lies 20 pixels to the right of the box,
    // as a widget holding the mouse would receive it.
    QMouseEvent off(QEvent::MouseMove, QPointF(outside), b->mapToGlobal(QPointF(outside)), Qt::NoButton,
                    Qt::LeftButton, {});
    QApplication::sendEvent(b, &off);
    // The pressed look follows the pointer while the button is held, so it goes off on leaving
    // and, further down, comes on again on return.
    EXPECT_FALSE(b->pressed());
    QTest::mouseRelease(b, Qt::LeftButton, {}, outside);
    EXPECT_EQ(setups, 0);
    EXPECT_FALSE(b->pressed());

    QTest::mousePress(b, Qt::LeftButton, {}, inside);
    QApplication::sendEvent(b, &off);
    QMouseEvent back(QEvent::MouseMove, QPointF(inside), b->mapToGlobal(QPointF(inside)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(b, &back);
    EXPECT_TRUE(b->pressed());
    QTest::mouseRelease(b, Qt::LeftButton, {}, inside);
    EXPECT_EQ(setups, 1);
    EXPECT_FALSE(b->pressed());
    EXPECT_NE(preview()->document(), nullptr); // rendered again

    QTest::mouseClick(b, Qt::RightButton, {}, inside);
    EXPECT_EQ(setups, 1);
}

// ---- The member summary.

class MemberSummaryForm : public ReportForm {
protected:
    MemberSummaryForm() {
        platform::dao::Database w = ws.OpenDatabase(base::databasePath);
        w.Execute(QStringLiteral("CREATE TABLE LocationMaster (LocNum SMALLINT, LocDesc TEXT(50), "
                                 "LocDatabaseName TEXT(255))"));
        w.Close();
        // Opened after LocationMaster exists. The table stays empty, so the summary is drawn here
        // without any location description.
        database::dbWorking = ws.OpenDatabase(base::databasePath);
        (void)QDir().mkpath(dir.file(QStringLiteral("tlog")));
        platform::dao::Database t = ws.CreateDatabase(dir.file(QStringLiteral("tlog/KelvoTLog.mdb")));
        t.Execute(QStringLiteral(
            "CREATE TABLE TLogData (RecordNumber LONG, BaseRecordNumber LONG, registerNumber TEXT(20), "
            "RegisterDateTime DATETIME, RegisterConsecNo LONG, RegisterMemberID TEXT(20), RegisterMemberName "
            "TEXT(50), RecordType TEXT(4), RecordID2 TEXT(20), RecordAmount1 CURRENCY, RegisterMemberPoints "
            "LONG)"));
        // TLogReport is created empty and is the table the summary prints, so its rows have to
        // come from TLogData when the report runs. It differs in having RecordText before the
        // points.
        t.Execute(QStringLiteral(
            "CREATE TABLE TLogReport (RecordNumber LONG, BaseRecordNumber LONG, registerNumber TEXT(50), "
            "RegisterDateTime DATETIME, RegisterConsecNo LONG, RegisterMemberID TEXT(20), RegisterMemberName "
            "TEXT(50), RecordType TEXT(4), RecordID2 TEXT(20), RecordAmount1 CURRENCY, RecordText TEXT(255), "
            "RegisterMemberPoints LONG)"));
        // Record 2 goes in before record 1, so a report that merely kept the order of insertion
        // would fail the row checks. Record 1 has the type 0001 and record 2 the type 0200; all
        // other values are the same.
        for (int n : {2, 1})
            t.Execute(QStringLiteral("INSERT INTO TLogData VALUES (?, 0, '000001', '2026-03-14 17:05:00', 1, "
                                     "'M1', 'ANNE', ?, '0042', 2.5, 30)"),
                      {n, n == 1 ? QStringLiteral("0001") : QStringLiteral("0200")});
        t.Close();
        salestest::setOptions("locationofthetlogdatabase = " + dir.file(QStringLiteral("tlog")).toLatin1() +
                              "\r\n");
    }
    // Runs before the base destructor, so the global gives up its database before the workspace it
    // came from is closed.
    ~MemberSummaryForm() override { database::dbWorking = platform::dao::Database(); }
    // Replaces the definition file beside the log database. It can be called while the form is
    // open, since the tests show that each Execute reads the file anew.
    void definition(const QByteArray& xml) { dir.write(QStringLiteral("tlog/MemberSummary.xml"), xml); }
};

TEST_F(MemberSummaryForm, TheSampleDefinitionDrawsTheRebuiltTable) {
    // Reads the sample from the data directory instead of a copy, so a change there that the
    // report cannot draw makes this test fail.
    QFile sample(testsupport::fixture(QStringLiteral("../../data/MemberSummary.xml")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    definition(sample.readAll());
    open();
    choose("cbSource", 3);
    // The summary has a fixed order, so choosing it empties and disables the sort controls.
    EXPECT_EQ(combo("cboSortField")->count(), 0);
    EXPECT_FALSE(combo("cboSortField")->isEnabled());
    EXPECT_FALSE(control<QGroupBox>(form.get(), QStringLiteral("fraSortOrder"))->isEnabled());
    execute();
    EXPECT_TRUE(prompts.asked().isEmpty()) << prompts.lastMessage().toStdString();
    const ReportLayout* l = preview()->document();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->title, QStringLiteral("Member Summary"));
    EXPECT_FALSE(l->landscape); // seven columns fit the definition's portrait page
    EXPECT_EQ(l->columns.first().heading, QStringLiteral("Location"));
    ASSERT_EQ(l->cells.size(), 2);
    EXPECT_EQ(l->cells[0][4], QStringLiteral("Transaction Points")); // RecordNumber order
    // The stored id '0042' prints without its leading zeros. Both records carry 30 points, yet
    // this line leaves them out, as the check of column 6 shows.
    EXPECT_EQ(l->cells[1][4], QStringLiteral("PLU 42"));
    EXPECT_EQ(l->cells[1][5], QStringLiteral("2.50"));
    EXPECT_EQ(l->cells[1][6], QString());     // no points on a product line
    EXPECT_FALSE(l->columns[0].rightAligned); // the definition's alignment
}

// A time prints as the user's short date and the time to the second, never in its stored form.
TEST_F(MemberSummaryForm, DatesPrintInTheUsersShortFormat) {
    QFile sample(testsupport::fixture(QStringLiteral("../../data/MemberSummary.xml")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    definition(sample.readAll());
    // A default-constructed QLocale is the current default, so the struct remembers it on
    // creation. Its destructor puts it back even when a failed ASSERT leaves the test early.
    struct RestoreLocale {
        QLocale previous;
        ~RestoreLocale() { QLocale::setDefault(previous); }
    } restore;
    const struct {
        QLocale locale;
        QString shown;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("14/03/2026 17:05:00")},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("3/14/26 17:05:00")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("14.03.26 17:05:00")},
    };
    open();
    choose("cbSource", 3);
    for (const auto& c : cases) {
        // Changed while the form stays open, so the format must be looked up at each Execute and
        // not once at construction.
        QLocale::setDefault(c.locale);
        execute();
        const ReportLayout* l = preview()->document();
        ASSERT_NE(l, nullptr);
        // Makes sure that column 1 is the date before its cells are compared; a reordered
        // definition then fails with a clear heading instead of a wrong value.
        ASSERT_EQ(l->columns[1].heading, QStringLiteral("Date and Time"));
        EXPECT_EQ(l->cells[0][1], c.shown) << c.locale.name().toStdString();
        EXPECT_EQ(l->cells[1][1], c.shown);
    }
}

TEST_F(MemberSummaryForm, ADefinitionThatCannotBeUsedIsToldWithItsLine) {
    const QString path = dir.file(QStringLiteral("tlog/MemberSummary.xml"));
    // Lines count from 1 and the path is part of each message. An empty message marks the case in
    // which the wording comes from the XML reader, where just the beginning is compared.
    const struct {
        QByteArray xml;
        QString message;
    } cases[] = {
        {"<reports>\n<report name=\"TLogReport\" orientation=\"portrait\" title=\"T\">\n"
         "<column field=\"Nonsense\"/>\n</report></reports>",
         QStringLiteral("The report definition '") + path +
             QStringLiteral("', line 3: \"Nonsense\" is not a column of TLogReport.")},
        {"<reports>\n<report name=\"TLogReport\" orientation=\"sideways\">\n</report></reports>",
         QStringLiteral("The report definition '") + path +
             QStringLiteral("', line 2: orientation must be \"portrait\" or \"landscape\".")},
        {"<reports><report name=\"Other\" orientation=\"portrait\"/></reports>",
         QStringLiteral("The report definition '") + path +
             QStringLiteral("': it holds no report named \"TLogReport\".")},
        {"<reports>\n<report name=\"TLogReport\"", QString()}, // not well-formed: the reader's own text
    };
    open();
    choose("cbSource", 3);
    for (const auto& c : cases) {
        definition(c.xml);
        // Drops the messages of the previous case, so the count of one below belongs to this
        // definition alone.
        prompts.clear();
        execute();
        ASSERT_EQ(prompts.messages().size(), 1) << c.xml.toStdString();
        if (!c.message.isEmpty())
            EXPECT_EQ(prompts.lastMessage(), c.message);
        else
            EXPECT_TRUE(prompts.lastMessage().startsWith(QStringLiteral("The report definition '") + path +
                                                         QStringLiteral("', line 2: ")))
                << prompts.lastMessage().toStdString();
        EXPECT_EQ(preview()->document(), nullptr);
    }
    // A missing file has no line to point to, so the path is followed directly by the reason.
    QFile::remove(path);
    prompts.clear();
    execute();
    EXPECT_EQ(prompts.lastMessage(), QStringLiteral("The report definition '") + path +
                                         QStringLiteral("': the file cannot be read."));
}

// ---- On screen: the three-page report for the screenshot of the notes.

const char* const kChildTest = "ReportOnScreen.DISABLED_ThreePageReport";

// Lets a plain TEST create the fixture as an object: TestBody is pure virtual in testing::Test and
// needs a body, and the using declarations make the protected helpers public. It works without
// SetUp because the fixture does everything in its constructor and destructor.
class ReportOnScreenFixture : public ReportForm {
public:
    void TestBody() override {}
    using ReportForm::departments;
    using ReportForm::execute;
    using ReportForm::open;
    using ReportForm::preview;
};

// Runs only as the child of ReportOnScreen.ThreePageReportIsShown, on its display.
TEST(ReportOnScreen, DISABLED_ThreePageReport) {
    // On another platform plugin, such as the offscreen one, there is no X display to photograph,
    // so the test stops before it builds anything.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ReportOnScreenFixture f;
    f.departments(150);
    frmReportPrint& form = f.open();
    form.showMaximized();
    f.execute();
    ASSERT_NE(f.preview()->document(), nullptr);
    EXPECT_EQ(f.preview()->pageCount(), 3);
    // Keeps the event loop running for a second and a half, so the maximised window is placed and
    // painted before the picture is taken.
    QTest::qWait(1500);
    // Without the variable the test still checks the three pages and merely saves no picture.
    // Window 0 below is the whole screen, not just the form.
    const QByteArray shots = qgetenv("PALQUIN_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromLocal8Bit(shots) + QStringLiteral("/report-three-pages.png")));
    }
}

TEST(ReportOnScreen, ThreePageReportIsShown) {
    testsupport::XvfbDisplay display;
    QString why;
    // A machine where the display or the window manager cannot be started skips the test with the
    // reason, as that says nothing about the report. The window manager is there for the child's
    // showMaximized.
    if (!display.start(&why)) GTEST_SKIP() << why.toStdString();
    if (!display.startWindowManager(&why)) GTEST_SKIP() << why.toStdString();
    // A separate process is needed because Qt picks its platform plugin when the application
    // object is created, and this process already has one.
    const testsupport::ChildRun run = testsupport::runTestCaseOn(display, QString::fromLatin1(kChildTest));
    EXPECT_TRUE(run.passed()) << run.output.toStdString();
}

} // namespace
