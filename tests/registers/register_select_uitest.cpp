// The register selection form offscreen: its four lists on one database, marking by mouse and by the
// bulk buttons, the caption, and what a confirmation leaves for the caller.
#include "registers_helpers.h"

#include "base/ProgramNames.h"
#include "registers/RegSelect.h"
#include "registers/RegSelectList.h"
#include "registers/frmRegSelect.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace registers;

namespace {

// Six registers differ in type, name, modem number and number of keyboard attributes, so that the
// modes of the form list different subsets. A test calls open(), which sets grid to the table of
// the form just made; the helpers below read and click that table, so they are valid only while
// that form lives.
class RegisterSelect : public ::testing::Test {
protected:
    void SetUp() override {
        regtest::resetRegisterState();
        // This entry shows whether a form has written to the caller's list: the tests look for it
        // again after a cancel and after select().
        selectedRegisters = {{QStringLiteral("keep"), 1}};
        bExporting = false;
        bKbdConversionSelect = false;
        kbdConversion = kbdConversionGaming;
        lastRegisterNumberUsed.clear();
        base::executableName = QStringLiteral("Palquin");
        // Five registers, stored out of number order.
        add("000030", 5800, "Kiosk", "", 611);
        add("000012", 370, "Bar", "5551234", 0);
        add("000007", 5800, "", "", 569);
        add("10.0.0.5", 5801, "Till 2", "", 0);
        add("000020", 5800, "Lounge", "", 571);
        add("000040", 390, "Office", "", 610);
        // Record 0 is what puts a register on the export list: 000020 has record 3 alone and stays
        // out, while 000012 is listed once for its two records.
        db.db().Execute(
            QStringLiteral("INSERT INTO allram (RegisterNumber, RecordNumber, RegType, data) VALUES "
                           "('000012', 0, 370, 'AA'), ('000012', 1, 370, 'BB'), "
                           "('000020', 3, 5800, 'CC'), ('10.0.0.5', 0, 5801, 'DD')"));
    }
    void TearDown() override {
        bExporting = false;
        bKbdConversionSelect = false;
        regtest::resetRegisterState();
    }

    void add(const char* regno, int type, const char* name, const char* modem, int attributes) {
        QMap<QString, QVariant> columns{{"RegType", type}, {"RegisterModemNumber", modem}};
        // An empty name is left out of the row instead of being stored; the list then shows the
        // number in its place, as Register 000007.
        if (*name) columns.insert("RegisterName", name);
        db.addRegister(QString::fromLatin1(regno), columns);
        // Writes as many attribute rows as asked, indexed from 0: a count of 569 gives 0 to 568.
        // The recursion yields its first row whatever the limit, so the last condition is what
        // keeps a count of 0 from leaving one row. The parameters follow the order of the marks:
        // limit, number, type, count.
        db.db().Execute(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                "INSERT INTO KeyAttribute5800 (RegisterNumber, RegType, AttributeIndex, Attribute) "
                "SELECT ?, ?, i, 0 FROM n WHERE ? > 0"),
            {attributes, QString::fromLatin1(regno), type, attributes});
    }

    // The form loaded as a caller shows it (the load runs at the first showing).
    std::unique_ptr<frmRegSelect> open() {
        auto form =
            std::make_unique<frmRegSelect>(QStringLiteral("Send Data to Register"), QStringLiteral("Send"));
        form->show();
        grid = form->findChild<QTableWidget*>("vsFgRegisters");
        return form;
    }

    QStringList column(int c) const {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, c)->text();
        return out;
    }
    QStringList marked() const {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 4)->text() == "Yes") out << grid->item(r, 0)->text();
        return out;
    }
    // Grid rows count the heading as row 0, table rows do not: grid row 2 is table row 1.
    QPoint rowPoint(int gridRow) const {
        return grid->visualRect(grid->model()->index(gridRow - 1, 2)).center();
    }
    // Five pixels under the bottom edge of the last row; there has to be a row for this to give a
    // place below one.
    QPoint belowTheRows() const {
        const int last = grid->rowCount() - 1;
        return QPoint(20, grid->rowViewportPosition(last) + grid->rowHeight(last) + 5);
    }
    // Viewport coordinates start under the heading, so a point over it has a negative y; half the
    // heading's height lands in its middle.
    QPoint overTheHeading() const { return QPoint(20, -grid->horizontalHeader()->height() / 2); }
    // Both events go to the viewport, as they do while a button is held, even when the release
    // point lies outside it. No move is sent between them, so the range has to come from the press
    // and the release alone.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    }

    regtest::ShippedDatabase db;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope{&prompter};
    QTableWidget* grid = nullptr;
};

TEST_F(RegisterSelect, ListsByMode) {
    struct Case {
        const char* name;
        bool exporting;
        bool conversion;
        int32_t target;
        QStringList regnos;
        // The fourth column's text: the modem number, or the keyboard state when the list is for a
        // conversion.
        QStringList fourth;
    };
    const Case cases[] = {
        {"all registers",
         false,
         false,
         0,
         {"000007", "000012", "000020", "000030", "000040", "10.0.0.5"},
         {"", "5551234", "", "", "", ""}},
        {"RAM images: a row 0 only", true, false, 0, {"000012", "10.0.0.5"}, {"5551234", ""}},
        {"export wins over conversion", true, true, 0, {"000012", "10.0.0.5"}, {"5551234", ""}},
        {"gaming: standard KV-5800s", false, true, kbdConversionGaming, {"000007"}, {"Standard"}},
        {"TavikSmart: 609..612, a standard 5800, any 5801",
         false,
         true,
         kbdConversionTavikSmart,
         {"000007", "000030", "000040", "10.0.0.5"},
         {"Standard", "AI-Unknown! (611)", "TavikSmart V101A", "No Data!"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QList<RegSelectRow> rows = regSelectRows(db.db(), k.exporting, k.conversion, k.target);
        QStringList regnos, fourth;
        for (const RegSelectRow& row : rows) {
            regnos << row.regno;
            fourth << row.fourth;
        }
        EXPECT_EQ(regnos, k.regnos);
        EXPECT_EQ(fourth, k.fourth);
    }
    const QList<RegSelectRow> all = regSelectRows(db.db(), false, false, 0);
    EXPECT_EQ(all[0].name, "Register 000007");
    EXPECT_EQ(all[1].name, "Bar");
    EXPECT_EQ(all[1].regtype, "370");
}

TEST_F(RegisterSelect, KeyboardStates) {
    // 611 lies between two known counts and is still unknown: a count is matched by itself, not as
    // part of a range.
    const QList<std::pair<int, QString>> states = {{569, "Standard"},         {571, "Gaming Ver A"},
                                                   {609, "TavikSmart V101"},  {610, "TavikSmart V101A"},
                                                   {612, "TavikSmart V200A"}, {613, "TavikSmart V300B"},
                                                   {0, "No Data!"},           {611, "AI-Unknown! (611)"}};
    for (const auto& [count, text] : states)
        EXPECT_EQ(keyboardStateText(count), text) << count;
}

// Press and release on one row toggle its mark; on two rows they mark everything from one to the
// other and toggle nothing. Pressing row 5 and releasing on row 2 marks rows 2 to 5, and 000020,
// marked before, stays marked.
TEST_F(RegisterSelect, MouseMarking) {
    struct Case {
        const char* name;
        int press; // grid row; 0: below the rows
        int release;
        QStringList before;
        QStringList after;
    };
    const Case cases[] = {
        {"a click marks", 2, 2, {}, {"000012"}},
        {"a click on a marked row unmarks it", 2, 2, {"000012"}, {}},
        {"a drag up marks the range, unmarks none",
         5,
         2,
         {"000020"},
         {"000012", "000020", "000030", "000040"}},
        {"a release where the grid has no row marks from the first row to the press",
         3,
         0,
         {},
         {"000007", "000012", "000020"}},
        {"a press below the rows marks nothing", 0, 2, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto form = open();
        // Rows() includes the heading, so r runs from 1 to 6 and the table row is r - 1.
        for (int r = 1; r < form->Rows(); ++r)
            if (k.before.contains(grid->item(r - 1, 0)->text()))
                form->setRowSelect(r, frmRegSelect::selectMark);
        drag(k.press ? rowPoint(k.press) : belowTheRows(), k.release ? rowPoint(k.release) : belowTheRows());
        EXPECT_EQ(marked(), k.after);
        EXPECT_EQ(form->findChild<QPushButton*>("btCommand")->isEnabled(), !k.after.isEmpty());
        for (int r = 0; r < grid->rowCount(); ++r)
            EXPECT_EQ(grid->item(r, 2)->font().bold(), k.after.contains(grid->item(r, 0)->text()));
    }
}

// A release where the grid reports no row (below the last row, or over the heading) ends the range
// before row 1: the drag marks every row from the first to the pressed one, that one included even when
// it was marked, and unmarks nothing.
TEST_F(RegisterSelect, DragPastTheEndsOfTheRows) {
    struct Case {
        const char* name;
        int press;
        bool releaseBelow; // else over the heading
        QStringList before;
        QStringList after;
    };
    const QStringList all{"000007", "000012", "000020", "000030", "000040", "10.0.0.5"};
    // The two cases that start on a marked row tell this from a click: row 1 pressed while marked
    // stays marked, and row 6 pressed while marked gives all six rows.
    const Case cases[] = {
        {"down past the last row", 3, true, {}, {"000007", "000012", "000020"}},
        {"up past the first row", 3, false, {}, {"000007", "000012", "000020"}},
        {"down from the last row, marked", 6, true, {"10.0.0.5"}, all},
        {"up from the first row, marked", 1, false, {"000007"}, {"000007"}},
        {"down from the first row", 1, true, {}, {"000007"}},
        {"down from the last row", 6, true, {}, all},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto form = open();
        for (int r = 1; r < form->Rows(); ++r)
            if (k.before.contains(grid->item(r - 1, 0)->text()))
                form->setRowSelect(r, frmRegSelect::selectMark);
        drag(rowPoint(k.press), k.releaseBelow ? belowTheRows() : overTheHeading());
        EXPECT_EQ(marked(), k.after);
        EXPECT_TRUE(form->findChild<QPushButton*>("btCommand")->isEnabled());
        EXPECT_EQ(form->windowTitle(),
                  k.after.size() > 1 ? "Send Data to Registers" : "Send Data to Register");
    }
}

TEST_F(RegisterSelect, ConfirmingLeavesTheMarkedRegistersInGridOrder) {
    lastRegisterNumberUsed = "12"; // without its zeros: the stored 000012 is marked
    auto form = open();
    EXPECT_EQ(marked(), QStringList{"000012"});
    EXPECT_EQ(form->windowTitle(), "Send Data to Register");
    EXPECT_EQ(column(2)[0], "Register 000007");
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "Modem Number");
    EXPECT_EQ(form->findChild<QPushButton*>("btCommand")->text(), "Send");

    form->setRowSelect(4, frmRegSelect::selectMark);
    // The row was marked directly and not by the mouse, so the button and caption are brought up
    // to date here before they are used.
    form->condEnableActionButton();
    EXPECT_EQ(form->windowTitle(), "Send Data to Registers");
    EXPECT_EQ(form->selectedRegister(), "000012");
    QTest::mouseClick(form->findChild<QPushButton*>("btCommand"), Qt::LeftButton);

    EXPECT_TRUE(form->bRegSelectOk);
    ASSERT_EQ(form->selectedRegisters.size(), 2);
    EXPECT_EQ(form->selectedRegisters[0].regno, "000012");
    EXPECT_EQ(form->selectedRegisters[0].regtype, 370);
    EXPECT_EQ(form->selectedRegisters[1].regno, "000030");
    EXPECT_EQ(form->selectedRegisters[1].regtype, 5800);
    EXPECT_EQ(lastRegisterNumberUsed, "12"); // two confirmed: unchanged
    EXPECT_FALSE(form->isVisible());

    // One confirmed register becomes the last one used.
    form = open();
    // The last used number is still 12, so the new form opens with 000012 marked. Left marked, it
    // would make two confirmed registers, and the last used number would not change.
    form->unselectAll(0);
    form->setRowSelect(6, frmRegSelect::selectMark);
    form->btCommand_Click();
    EXPECT_EQ(lastRegisterNumberUsed, "10.0.0.5");
    ASSERT_EQ(form->selectedRegisters.size(), 1);
}

TEST_F(RegisterSelect, EscapeCancelsAndKeepsTheCallersList) {
    auto form = open();
    form->btnSelectAll_Click();
    EXPECT_EQ(marked().size(), 6);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->bRegSelectOk);
    ASSERT_EQ(selectedRegisters.size(), 1);
    EXPECT_EQ(selectedRegisters[0].regno, "keep");
}

// select() shows the form modally under the caller's captions and gives the marked registers of a
// confirmation, nothing for a cancel; the run's list is left to the caller.
TEST_F(RegisterSelect, SelectGivesTheConfirmedRegistersOnly) {
    // Marks 000012 when the form opens, which gives the confirmation a register to return.
    lastRegisterNumberUsed = "000012";
    // select() does not return until its form is closed, so the answer has to be queued before the
    // call and runs while the form is up. confirm is captured by value because the outer call has
    // ended by then.
    const auto answer = [](bool confirm) {
        QTimer::singleShot(0, [confirm] {
            auto* form = qobject_cast<frmRegSelect*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), "Get Data from Register");
            EXPECT_EQ(form->findChild<QPushButton*>("btCommand")->text(), "Get");
            confirm ? form->btCommand_Click() : form->btCancel_Click();
        });
    };
    answer(true);
    const RegisterSelection picked = frmRegSelect::select("Get Data from Register", "Get");
    ASSERT_TRUE(picked);
    ASSERT_EQ(picked->size(), 1);
    EXPECT_EQ(picked->front().regno, "000012");
    EXPECT_EQ(picked->front().regtype, 370);
    answer(false);
    EXPECT_FALSE(frmRegSelect::select("Get Data from Register", "Get"));
    EXPECT_EQ(selectedRegisters.front().regno, "keep");
}

// Cancel is the window's default button: Enter cancels, even with a row marked, and the operation
// goes on only by its own button.
TEST_F(RegisterSelect, EnterPressesTheDefaultCancel) {
    auto form = open();
    form->setRowSelect(2, frmRegSelect::selectMark);
    // With the action button enabled, a confirmation would be possible, so the outcome of Enter
    // shows which button it reached.
    form->condEnableActionButton();
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->bRegSelectOk);
}

TEST_F(RegisterSelect, ConversionRefusesUnknownAndGamingKeyboards) {
    bKbdConversionSelect = true;
    kbdConversion = kbdConversionTavikSmart;
    db.db().Execute(
        QStringLiteral("UPDATE RegisterParameters SET RegType = 5801 WHERE RegisterNumber = '000030'"));
    auto form = open();
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "Keyboard State");
    EXPECT_EQ(column(3), (QStringList{"Standard", "AI-Unknown! (611)", "TavikSmart V101A", "No Data!"}));
    auto* info = form->findChild<QLabel*>("lblInfoMessage");
    // Select All passes over 000030, whose 611 attributes are no known keyboard, and marks the
    // other three.
    form->btnSelectAll_Click();
    EXPECT_EQ(marked(), (QStringList{"000007", "000040", "10.0.0.5"}));
    EXPECT_FALSE(info->isVisible()); // the last row was markable
    drag(rowPoint(2), rowPoint(2));
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->text(), conversionRefusedText);

    // No convertible register: the grid is empty and the label says so.
    kbdConversion = kbdConversionGaming;
    // 000007 was the only register listed for the gaming conversion; without its attributes it is
    // no longer a standard keyboard.
    db.db().Execute(QStringLiteral("DELETE FROM KeyAttribute5800 WHERE RegisterNumber = '000007'"));
    form = open();
    EXPECT_EQ(form->Rows(), 1);
    EXPECT_TRUE(form->findChild<QLabel*>("lblInfoMessage")->isVisible());
    EXPECT_EQ(
        form->findChild<QLabel*>("lblInfoMessage")->text(),
        "There are no registers in the Palquin database \r\n that can have their Touch Screen Keyboards "
        "converted.");
    EXPECT_FALSE(form->findChild<QPushButton*>("btCommand")->isEnabled());
}

// A gaming keyboard (571 attributes) on a 5801 is listed for the TavikSmart conversion but cannot be
// marked for it, by Select All or by a click.
TEST_F(RegisterSelect, ConversionRefusesAGamingVerAKeyboard) {
    bKbdConversionSelect = true;
    kbdConversion = kbdConversionTavikSmart;
    // As a 5800, 000020 would be missing from this list; as a 5801 it is listed whatever its
    // attributes, which is what puts a gaming keyboard in front of the marking check.
    db.db().Execute(
        QStringLiteral("UPDATE RegisterParameters SET RegType = 5801 WHERE RegisterNumber = '000020'"));
    auto form = open();
    // value() gives an empty text for a missing row, so a short list fails the check instead of
    // indexing past its end.
    ASSERT_EQ(column(0).value(1), "000020");
    EXPECT_EQ(column(3).value(1), "Gaming Ver A");
    form->btnSelectAll_Click();
    EXPECT_EQ(marked(), (QStringList{"000007", "000040", "10.0.0.5"}));
    auto* info = form->findChild<QLabel*>("lblInfoMessage");
    EXPECT_FALSE(info->isVisible());
    drag(rowPoint(2), rowPoint(2));
    EXPECT_EQ(marked(), (QStringList{"000007", "000040", "10.0.0.5"}));
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->text(), conversionRefusedText);
}

} // namespace
