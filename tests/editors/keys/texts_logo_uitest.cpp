// The function-text and receipt-logo editors, driven offscreen through their named controls on a
// small database: the rows after Edit, Restore Text, Add, Ok and Cancel.
#include "editors/keys/KeysFormFixture.h"
#include "editors/keys/frmFunctionText.h"
#include "editors/keys/frmRegisterLogo.h"
#include "registers/RegSelect.h"
#include "support/WorkingDatabase.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using DB = KeysDatabase;
const QString kReg = QStringLiteral("000001");

// Each record becomes one string with its cells joined by "|", in the order the query asks for, so
// a whole table state can be compared with one list. The queries passed in need an ORDER BY, or
// the comparison would depend on the order the database happens to choose.
QStringList rows(const QString& sql, const platform::dao::Params& params) {
    QStringList out;
    for (platform::dao::Recordset rs = DB::db().OpenRecordset(sql, params); !rs.eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << rs.value(i).toString();
        out << cells.join("|");
    }
    return out;
}

// Register 000001 gets three texts and 000002 none, which gives the tests both an editable list
// and an empty one. Only function 2 starts with a current text that differs from its original,
// CHECK against CHEQUE.
struct FunctionTexts : KeysFormFixture<frmFunctionText>, ::testing::Test {
    FunctionTexts() {
        addRegister(kReg, 370);
        addRegister("000002", 370);
        for (const auto& [no, org, text] :
             {std::tuple{1, "CASH", "CASH"}, {2, "CHEQUE", "CHECK"}, {3, "VOID", "VOID"}})
            DB::exec(
                "INSERT INTO FuncText (RegisterNumber, RegType, FuncNo, FuncTextOrg, FuncText, DateUpdated) "
                "VALUES (?, 370, ?, ?, ?, '2026-01-01')",
                {kReg, no, org, text});
    }
    platform::FlexGrid* grid() const { return ctl<platform::FlexGrid>("vsFgFuncText"); }
    QStringList stored() const {
        return rows(
            "SELECT FuncNo, FuncTextOrg, FuncText, DateUpdated FROM FuncText WHERE RegisterNumber = ? "
            "ORDER BY FuncNo",
            {kReg});
    }
    // Grid rows count the heading as row 0 while the model starts at the first data row, hence row
    // - 1. A row of 0 clicks three pixels above the bottom of the viewport, under the last text,
    // where there is no row.
    void rightClickRow(int row) {
        const QPoint at = row > 0 ? grid()->visualRect(grid()->model()->index(row - 1, 0)).center()
                                  : QPoint(5, grid()->viewport()->height() - 3);
        QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, at);
        QApplication::processEvents();
        // An open popup takes the mouse and key events that follow, so it is hidden here; the
        // tests trigger the menu's actions by name instead.
        if (QWidget* menu = QApplication::activePopupWidget()) menu->hide();
    }
    QAction* action(const char* name) const { return form->findChild<QAction*>(name); }
};

TEST_F(FunctionTexts, EditAndRestoreWriteTheRowOfTheirFunctionNumberThroughASort) {
    open();
    grid()->horizontalHeader()->sectionClicked(2); // by "Function Text": CASH, CHECK, VOID
    grid()->horizontalHeader()->sectionClicked(2); // reversed: VOID, CHECK, CASH
    // CHECK, CHQ and CHEQUE all sort between CASH and VOID, so function 2 stays in row 2 through
    // the edit and the restore, whichever way the column is sorted.
    ASSERT_EQ(grid()->TextMatrix(2, 0), "2");
    // The answer is queued before the action runs, because the prompt takes it as soon as it is
    // asked.
    prompts.answerInput("CHQ");
    rightClickRow(2);
    action("mnuEditText")->trigger();
    ASSERT_FALSE(prompts.asked().isEmpty());
    EXPECT_EQ(
        prompts.asked().last().prompt,
        "Current Function Text is: CHEQUE\r\n\r\nSelecting OK will write your changes back to the database.");
    EXPECT_EQ(prompts.asked().last().detail, "CHECK");
    // The edit changes FuncText alone: the original text and DateUpdated stay as they were, and so
    // do the rows of the other functions.
    EXPECT_EQ(stored(),
              QStringList({"1|CASH|CASH|2026-01-01", "2|CHEQUE|CHQ|2026-01-01", "3|VOID|VOID|2026-01-01"}));
    EXPECT_EQ(grid()->TextMatrix(2, 2), "CHQ");

    // Restore copies the original text over the current one, so both columns read CHEQUE
    // afterwards.
    rightClickRow(2);
    action("mnuRestoreText")->trigger();
    EXPECT_EQ(stored()[1], "2|CHEQUE|CHEQUE|2026-01-01");
    EXPECT_EQ(grid()->TextMatrix(2, 2), "CHEQUE");
}

TEST_F(FunctionTexts, CancelAnEmptiedAnswerATooLongTextAndTheHeadingChangeNothing) {
    open();
    const QStringList before = stored();
    grid()->setRow(1);
    // Return on the grid asks for a new text for the current row, the same edit as the menu's, so
    // the cases below need no right click.
    const auto enter = [this] { QTest::keyClick(grid(), Qt::Key_Return); };
    // The false makes this answer a Cancel; the next one is an Ok with an empty text. Neither may
    // clear the stored text.
    prompts.answerInput("", false);
    enter();
    prompts.answerInput("");
    enter();
    // 256 characters is one over the limit and is refused with a message; the 255 further down are
    // written whole.
    prompts.answerInput(QString(256, 'A'));
    enter();
    EXPECT_EQ(lastMessage(), "A Function Text can be at most 255 characters long.");
    EXPECT_EQ(stored(), before);
    prompts.answerInput(QString(255, 'A'));
    enter();
    EXPECT_EQ(stored()[0], "1|CASH|" + QString(255, 'A') + "|2026-01-01") << "a text that fits is written";

    // Clearing the recorded prompts first lets the empty check show that neither action asked
    // anything. The stored row still holds the 255 letters, so Restore without a row under the
    // mouse wrote nothing either.
    prompts.clear();
    rightClickRow(0); // below the rows
    action("mnuEditText")->trigger();
    action("mnuRestoreText")->trigger();
    EXPECT_TRUE(prompts.asked().isEmpty());
    EXPECT_EQ(stored()[0], "1|CASH|" + QString(255, 'A') + "|2026-01-01");
}

TEST_F(FunctionTexts, ARegisterWithoutTextsShowsTheNoDataTextAndEscRecordsTheRegister) {
    open();
    pick("000002");
    EXPECT_FALSE(grid()->isVisible());
    EXPECT_TRUE(ctl<QLabel>("lblNoData")->isVisible());
    EXPECT_EQ(ctl<QLabel>("lblNoData")->text(), "There is no Function Text available to Edit for this ECR.");
    prompts.clear();
    // With no texts to edit, Return must not open a prompt, even though the hidden grid still
    // receives the key.
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_TRUE(prompts.asked().isEmpty());
    pick(kReg);
    EXPECT_TRUE(grid()->isVisible());
    // Three texts and the heading row make four.
    EXPECT_EQ(grid()->Rows(), 4);
    // Closing with Esc stores the register shown at that moment in the shared
    // lastRegisterNumberUsed, here the one picked last.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(registers::lastRegisterNumberUsed, kReg);
}

struct RegisterLogo : KeysFormFixture<frmRegisterLogo>, ::testing::Test {
    QLineEdit* line(int i) const { return edit(QString("txtLogoLine(%1)").arg(i)); }
    static void addLine(const QString& reg, int line, const QString& text) {
        DB::exec("INSERT INTO tblLogoText (RegisterNumber, LogoLine, LogoText, RegType, DateUpdated) "
                 "VALUES (?, ?, ?, 370, '2026-01-01')",
                 {reg, line, text});
    }
    static QStringList stored(const QString& reg) {
        // COALESCE shows a null date as "-", which tells rows the editor has added, without a
        // date, from rows put in by addLine with 2026-01-01.
        return rows("SELECT LogoLine, LogoText, RegType, COALESCE(DateUpdated, '-') FROM tblLogoText "
                    "WHERE RegisterNumber = ? ORDER BY LogoLine",
                    {reg});
    }
    QString widthLabel() const { return ctl<QLabel>("lblNumberOfLogoCharacters")->text(); }
    // An empty QVariant stores a null width. An UPDATE adds no row, so the register has to be
    // added before this is called.
    static void setLogoWidth(const QString& reg, const QVariant& width) {
        DB::exec("UPDATE RegisterParameters SET RegisterLogoWidth = ? WHERE RegisterNumber = ?",
                 {width, reg});
    }
};

TEST_F(RegisterLogo, AddWritesSixRowsAndCancelWhileAddingWritesNothing) {
    addRegister(kReg, 370);
    open();
    EXPECT_TRUE(button("btAdd")->isEnabled());
    EXPECT_FALSE(button("btEdit")->isEnabled());
    EXPECT_FALSE(line(1)->isEnabled());
    // btAdd has two roles: the first click opens the boxes for typing and turns its caption into
    // "&Ok", the second writes them. Cancel between the two empties the boxes and leaves the table
    // alone.
    click(button("btAdd"));
    type(line(1), "SHOP");
    click(button("btCancel"));
    EXPECT_EQ(line(1)->text(), "");
    EXPECT_TRUE(stored(kReg).isEmpty());
    EXPECT_TRUE(button("btAdd")->isEnabled());
    EXPECT_FALSE(button("btEdit")->isEnabled());

    click(button("btAdd"));
    EXPECT_EQ(button("btAdd")->text(), "&Ok");
    // The register cannot be changed while an add is open, so the typed lines go to the register
    // they were typed for.
    EXPECT_FALSE(combo("cbRegno")->isEnabled());
    type(line(1), "SHOP");
    type(line(3), "^THANKS");
    click(button("btAdd"));
    // All six boxes are written, empty ones too, numbered 1 to 6.
    EXPECT_EQ(stored(kReg), QStringList({"1|SHOP|370|-", "2||370|-", "3|^THANKS|370|-", "4||370|-",
                                         "5||370|-", "6||370|-"}));
    EXPECT_FALSE(button("btAdd")->isEnabled());
    EXPECT_TRUE(button("btEdit")->isEnabled());
    EXPECT_FALSE(line(1)->isEnabled());
}

TEST_F(RegisterLogo, EditWritesEveryBoxCutToTheLimitAndAddsLeftoverLinesAboveTheHighest) {
    addRegister(kReg, 370);
    addLine(kReg, 2, QString(30, 'L')); // longer than the 21 a 370 prints
    addLine(kReg, 5, "OLD");
    open();
    EXPECT_EQ(line(1)->text(), QString(21, 'L'));
    EXPECT_EQ(line(2)->text(), "OLD");
    EXPECT_EQ(widthLabel(), "Logo length for this ECR is 21 characters.");
    click(button("btEdit"));
    type(line(2), "NEW");
    type(line(4), "MORE");
    click(button("btEdit"));
    EXPECT_EQ(stored(kReg), QStringList({"2|" + QString(21, 'L') + "|370|2026-01-01", "5|NEW|370|2026-01-01",
                                         "6|MORE|370|-"}))
        << "the untouched long line goes back as the box shows it; the leftover box with text gets the "
           "next line";

    click(button("btEdit"));
    type(line(1), "X");
    click(button("btCancel"));
    EXPECT_EQ(line(1)->text(), QString(21, 'L')) << "Cancel brings the stored lines back";
}

TEST_F(RegisterLogo, OfEightRowsTheFirstSixAreShownAndSavedTheOtherTwoKept) {
    addRegister(kReg, 370);
    for (int i = 1; i <= 8; ++i)
        addLine(kReg, i * 10, QString("LINE %1").arg(i));
    open();
    EXPECT_EQ(line(6)->text(), "LINE 6");
    click(button("btEdit"));
    type(line(6), "SIX");
    click(button("btEdit"));
    const QStringList rows = stored(kReg);
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[5], "60|SIX|370|2026-01-01");
    EXPECT_EQ(rows[6], "70|LINE 7|370|2026-01-01");
    EXPECT_EQ(rows[7], "80|LINE 8|370|2026-01-01");
}

TEST_F(RegisterLogo, TheLimitIsSetAfreshOnEveryLoad) {
    struct Case {
        const char* reg;
        int regtype;
        QVariant stored;
        int maxLength; // 32767: no limit
        int shown;
    };
    // For 870 a positive stored width sets both limit and label, as 40 and 300 do; a null or -5
    // leaves the box unlimited and the label at 30. Model 380 stays at 30 and 5899 at 0 although
    // 40 is stored. The order matters too: 000002 follows a limit of 21 and 000006 one of 300, so
    // a limit left over from the previous register would be caught.
    const Case cases[] = {
        {"000001", 370, {}, 21, 21},    {"000002", 361, {}, 32767, 0},  {"000003", 870, {}, 32767, 30},
        {"000004", 870, 40, 40, 40},    {"000005", 870, 300, 300, 300}, {"000006", 870, -5, 32767, 30},
        {"000007", 107, {}, 24, 24},    {"000008", 380, 40, 30, 30},    {"000009", 360, {}, 30, 30},
        {"000010", 5899, 40, 32767, 0}, {"000011", 160, {}, 30, 30},
    };
    for (const Case& c : cases) {
        addRegister(c.reg, c.regtype);
        setLogoWidth(c.reg, c.stored);
    }
    testsupport::addFdsRow(db(), "000010", 161, {40}); // a logo file directory entry sets nothing
    linkutil::fdsDirectoryChanged();
    open();
    for (const Case& c : cases) {
        pick(c.reg);
        EXPECT_EQ(line(1)->maxLength(), c.maxLength) << c.reg;
        EXPECT_EQ(widthLabel(), QString("Logo length for this ECR is %1 characters.").arg(c.shown)) << c.reg;
    }
}

TEST_F(RegisterLogo, WithoutARegisterAddAndEditStayDisabled) {
    // This logo line belongs to a register that was never added, so the list of registers stays
    // empty and there is nothing to add to or edit.
    DB::exec("INSERT INTO tblLogoText (RegisterNumber, LogoLine, LogoText) VALUES ('000009', 1, 'X')");
    open();
    EXPECT_EQ(combo("cbRegno")->count(), 0);
    EXPECT_FALSE(button("btAdd")->isEnabled());
    EXPECT_FALSE(button("btEdit")->isEnabled());
    // With no register there is no width to report, so the label carries no number.
    EXPECT_EQ(widthLabel(), "Logo Length for this ECR:");
}

TEST_F(RegisterLogo, EscCancelsAnEditAndTheCloseBoxAsksFirst) {
    addRegister(kReg, 370);
    addLine(kReg, 1, "SHOP");
    open();
    click(button("btEdit"));
    type(line(1), "CAFE");
    // Esc depends on the state: during an edit it brings the stored line back and leaves the form
    // open, while browsing it closes the form, as at the end of this test.
    press(Qt::Key_Escape);
    EXPECT_EQ(line(1)->text(), "SHOP");
    EXPECT_TRUE(form->isVisible());
    click(button("btEdit"));
    type(line(1), "CAFE");
    // Answering No to the question on closing must leave the edit as it was, typed text and "&Ok"
    // caption included, so that the next click still saves CAFE.
    prompts.answerMsg(platform::vbNo);
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(line(1)->text(), "CAFE");
    EXPECT_EQ(button("btEdit")->text(), "&Ok");
    click(button("btEdit"));
    EXPECT_EQ(stored(kReg), QStringList({"1|CAFE|370|2026-01-01"}));
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(registers::lastRegisterNumberUsed, kReg);
}

TEST_F(FunctionTexts, ARowDeletedSinceTheLoadIsNotWrittenNorAdded) {
    open();
    // The row goes away behind the form's back while the grid still lists it. The grid takes the
    // new text, but the table stays at two rows: the save updates an existing row and never
    // inserts one, and no message appears.
    DB::exec("DELETE FROM FuncText WHERE RegisterNumber = ? AND FuncNo = 3", {kReg});
    grid()->setRow(3);
    prompts.answerInput("NULLIFY");
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(grid()->TextMatrix(3, 2), "NULLIFY");
    EXPECT_EQ(stored().size(), 2);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Typing searches the grid's current column: the one clicked, or "Function Text" whenever the grid
// takes the focus from another control.
TEST_F(FunctionTexts, TheGridTakingTheFocusSearchesTheFunctionTexts) {
    open();
    EXPECT_EQ(grid()->Col(), 2) << "after a load";
    // Model row 1 is grid row 2, and column 0 holds the function numbers.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualRect(grid()->model()->index(1, 0)).center());
    EXPECT_EQ(grid()->Col(), 0) << "a click keeps the cell clicked";
    EXPECT_EQ(grid()->Row(), 2);
    // The focus goes to the register list and back by keyboard reasons, not by a click, which is
    // what moves the current column to the texts.
    combo("cbRegno")->setFocus(Qt::TabFocusReason);
    grid()->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(grid()->Col(), 2);
    EXPECT_EQ(grid()->Row(), 2) << "on the same row";
    // VOID in row 3 is the only text that starts with V, and column 0 holds only numbers, so
    // reaching row 3 proves which column was searched.
    QTest::keyClicks(grid(), "V");
    EXPECT_EQ(grid()->Row(), 3) << "found in the Function Text column";
}

} // namespace
