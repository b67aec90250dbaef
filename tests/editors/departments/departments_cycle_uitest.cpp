// The department editor's edit cycle and list, offscreen through its named controls, on rows in a real
// SQLite file.
#include "editors/departments/DepartmentsFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Apart from the opening on an empty table, the tests write their rows before open(), because the
// form fills its list as it opens. Rows changed by SQL afterwards stand for another program's work
// and stay unknown to the form until it reads them.
class DepartmentEditor : public ::testing::Test, public DepartmentsFixture {
protected:
    // btAdd is clicked twice because one button serves both steps: the first click starts the add,
    // the second saves it. Typing the description moves the focus out of mebCode, so the number's
    // check runs between the two. Both entries are needed, as the save refuses a blank number or
    // description.
    void addDept(const QString& number, const QString& description) {
        click(button("btAdd"));
        type(box("mebCode"), number);
        type(edit("txtDesc"), description);
        click(button("btAdd"));
    }
};

TEST_F(DepartmentEditor, OpensOnAnEmptyTableWithOnlyAddAndTheDefaults) {
    open();
    EXPECT_TRUE(button("btAdd")->isEnabled());
    EXPECT_FALSE(button("btEdit")->isEnabled());
    EXPECT_FALSE(button("btDelete")->isEnabled());
    EXPECT_FALSE(button("btCancel")->isEnabled());
    EXPECT_FALSE(grid()->isEnabled());
    EXPECT_FALSE(box("mebPrice")->isEnabled());
    EXPECT_NE(QApplication::focusWidget(), grid()) << "the first activation leaves the focus alone";
    EXPECT_EQ(box("mebGroup")->text(), "1");
    EXPECT_EQ(box("mebHalo")->text(), "17");
    EXPECT_EQ(box("mebPrice")->text(), "0");
    EXPECT_EQ(box("mebPointsX")->text(), "0");
    EXPECT_EQ(combo("cboDeptEntryType")->currentText(), "Open & Preset");
    EXPECT_EQ(combo("cboKeyAttribute")->currentText(), "Light Cyan");
    EXPECT_TRUE(check("chkPrintOnReceipt")->isChecked());
    EXPECT_EQ(edit("txtDispDesc")->text(), "The Department Display Description.")
        << "a load without a department leaves the descriptions as created";
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(
        form->findChild<QLabel*>(QStringLiteral("lblSearchHelp"))->text(),
        "To search the grid, click in a column and start typing.\r\nTo sort the grid, click on a column "
        "heading.");

    // The first department ends the empty state: the grid, Edit and Delete, all disabled so far,
    // become usable without opening the form again.
    addDept(QStringLiteral("7"), QStringLiteral("First"));
    EXPECT_EQ(numbers(), QStringList{"7"});
    EXPECT_TRUE(grid()->isEnabled());
    EXPECT_TRUE(button("btEdit")->isEnabled());
    EXPECT_TRUE(button("btDelete")->isEnabled());
    EXPECT_EQ(value(QStringLiteral("SELECT DEPTDispDesc FROM tblDepartments")).toString(), "First")
        << "an empty display description takes the description";
    // The add touched none of these controls, so the defaults shown on the empty form must be what
    // is stored: halo 17, Light Cyan as 11, "Open & Preset" as 3 and the ticked receipt box as 1.
    EXPECT_EQ(value(QStringLiteral("SELECT Halo FROM tblDepartments")).toInt(), 17);
    EXPECT_EQ(value(QStringLiteral("SELECT KeyAttribute FROM tblDepartments")).toInt(), 11);
    EXPECT_EQ(value(QStringLiteral("SELECT ProgramAmountEntry FROM tblDepartments")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT PS2PrintOnReceipt FROM tblDepartments")).toInt(), 1);
}

TEST_F(DepartmentEditor, AnAddBelowEveryNumberEndsInNumberOrderSelectedLoadedAndVisible) {
    // Thirty-one departments, 10 to 40. Grid row 0 is the heading, so department n sits in row n -
    // 9.
    for (int n = 10; n <= 40; ++n)
        addDepartment(n, QStringLiteral("D%1").arg(n));
    open();
    EXPECT_EQ(grid()->Row(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid()) << "the first activation gives the grid the focus";
    // Row 31 is department 40, the last one. Starting the add from the far end means that the
    // selection has to travel to row 1, and the list with it, for the checks below to pass.
    grid()->setRow(31);
    addDept(QStringLiteral("3"), QStringLiteral("Three"));
    EXPECT_EQ(grid()->TextMatrix(1, 0), "3");
    EXPECT_EQ(grid()->TextMatrix(2, 0), "10");
    // Department 3 sorts before 10, so it takes row 1 and pushes the others down by one. The new
    // row is also the one selected and loaded, not the row that was current before the add.
    EXPECT_EQ(grid()->Row(), 1);
    EXPECT_TRUE(rowVisible(1));
    EXPECT_EQ(box("mebCode")->text(), "3");
    EXPECT_EQ(edit("txtDesc")->text(), "Three");
    EXPECT_EQ(button("btAdd")->text(), "&Add");
    EXPECT_EQ(QApplication::focusWidget(), button("btAdd"));
    EXPECT_EQ(registers::editState, 0);
    // SQLite keeps a type with each stored value, so typeof shows whether the number typed as text
    // reached the table as an integer.
    EXPECT_EQ(
        value(QStringLiteral("SELECT typeof(DeptNum) FROM tblDepartments WHERE DeptNum = 3")).toString(),
        "integer");
}

// The buttons and the entry checks follow the edit cycle's state: reworded captions change nothing.
TEST_F(DepartmentEditor, RewordedCaptionsChangeNothing) {
    addDepartment(1, QStringLiteral("One"));
    open();
    // Neither caption set here is one the editor gives the button. The click must still start an
    // add, and the later one must still save, so the editor has to decide by registers::editState.
    button("btAdd")->setText(QStringLiteral("&New"));
    click(button("btAdd"));
    EXPECT_EQ(registers::editState, registers::editAdding);
    button("btAdd")->setText(QStringLiteral("&Save"));
    // Number 1 is taken, and moving on to the description triggers the refusal. The add stays open
    // after it, so the number can be corrected to 2 and saved in the same add.
    type(box("mebCode"), QStringLiteral("1"));
    type(edit("txtDesc"), QStringLiteral("Again"));
    EXPECT_EQ(lastMessage(), "Department Number 1 already exists.") << "the number's check runs";
    type(box("mebCode"), QStringLiteral("2"));
    type(edit("txtDesc"), QStringLiteral("Two"));
    click(button("btAdd"));
    EXPECT_EQ(numbers(), (QStringList{"1", "2"}));
    EXPECT_EQ(registers::editState, registers::editBrowsing);
}

TEST_F(DepartmentEditor, ANewDepartmentTakesTheCommissionGroupShown) {
    addDepartment(5, QStringLiteral("Five"));
    // Department 5 is the row loaded on opening, so its commission group 2 is on screen when the
    // add begins. The add keeps it, and department 6 is stored with 2 although the test never
    // touches that control.
    exec(QStringLiteral("UPDATE tblDepartments SET CommissionNo = 2"));
    open();
    addDept(QStringLiteral("6"), QStringLiteral("Six"));
    EXPECT_EQ(value(QStringLiteral("SELECT CommissionNo FROM tblDepartments WHERE DeptNum = 6")).toInt(), 2);
}

TEST_F(DepartmentEditor, AnEditsSaveShowsTheRowThenMovesOnAndTheLastGoesToRowOne) {
    addDepartment(1, QStringLiteral("One"));
    addDepartment(2, QStringLiteral("Two"));
    addDepartment(3, QStringLiteral("Three"));
    open();
    grid()->setRow(2);
    click(button("btEdit"));
    // Edit turns into the Ok button and becomes the default, so Enter now saves the edit instead
    // of starting an add.
    EXPECT_EQ(button("btEdit")->text(), "&Ok");
    EXPECT_TRUE(button("btEdit")->isDefault());
    EXPECT_FALSE(box("mebCode")->isEnabled()) << "the number cannot change";
    EXPECT_FALSE(button("btAdd")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), box("mebPrice"));
    type(box("mebPrice"), QStringLiteral("2.5"));
    type(edit("txtDesc"), QStringLiteral("Deux"));
    type(box("mebGroup"), QStringLiteral("4"));
    click(button("btEdit"));
    // The saved values appear in row 2 of the grid at once, without the list being opened again.
    // The selection then moves to row 3 and loads department 3, ready for the next edit.
    EXPECT_EQ(grid()->TextMatrix(2, 1), "Deux");
    EXPECT_EQ(grid()->TextMatrix(2, 2), "4");
    EXPECT_EQ(grid()->Row(), 3);
    EXPECT_EQ(box("mebCode")->text(), "3");
    EXPECT_TRUE(button("btAdd")->isDefault()) << "Enter starts an add again";
    EXPECT_EQ(QApplication::focusWidget(), button("btEdit"));
    // The price was typed as text; typeof proves that it was stored as a real number and not as
    // the string "2.5".
    EXPECT_EQ(value(QStringLiteral("SELECT typeof(Price) FROM tblDepartments WHERE DeptNum = 2")).toString(),
              "real");
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Price FROM tblDepartments WHERE DeptNum = 2")).toDouble(),
                     2.5);

    // Row 3 is the last of three. The first click opens its edit, the second saves it unchanged,
    // and with no row 4 to move to the selection wraps round to row 1.
    click(button("btEdit"));
    click(button("btEdit"));
    EXPECT_EQ(grid()->Row(), 1) << "after the last row, row 1";
}

TEST_F(DepartmentEditor, DeletesRowOneRowKAndTheOnlyRow) {
    for (int n = 1; n <= 4; ++n)
        addDepartment(n, QStringLiteral("D%1").arg(n));
    open();
    grid()->setRow(3);
    // The answer has to be ready before the click, because the question is asked and answered
    // while the click is being handled.
    prompts.answerMsg(platform::vbNo);
    click(button("btDelete"));
    EXPECT_EQ(lastMessage(), "Please confirm deletion of Department: 3, D3.");
    // The style is the sum of the button set, the icon and the default button. With the second
    // button as the default, Enter on the question means No.
    EXPECT_EQ(prompts.messages().last().style,
              platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
    EXPECT_EQ(prompts.messages().last().title, "") << "no title of its own: the box shows the program's name";
    EXPECT_EQ(numbers().size(), 4);

    prompts.answerMsg(platform::vbYes);
    click(button("btDelete"));
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "4"}));
    // After a delete the selection goes to the row above: row 3 is gone, so row 2 with department
    // 2 is loaded.
    EXPECT_EQ(grid()->Row(), 2);
    EXPECT_EQ(box("mebCode")->text(), "2");

    grid()->setRow(1);
    prompts.answerMsg(platform::vbYes);
    click(button("btDelete"));
    // Row 1 has no data row above it, so the selection stays at 1 and loads the department that
    // moved up, here number 2.
    EXPECT_EQ(grid()->Row(), 1);
    EXPECT_EQ(box("mebCode")->text(), "2");
    // Departments 2 and 4 are left. Both deletes ask their own question, so an answer is set anew
    // in each round.
    for (int left = 2; left > 0; --left) {
        prompts.answerMsg(platform::vbYes);
        click(button("btDelete"));
    }
    EXPECT_TRUE(numbers().isEmpty());
    EXPECT_FALSE(button("btEdit")->isEnabled());
    EXPECT_FALSE(button("btDelete")->isEnabled());
    // Deleting the last department empties the entries. That differs from opening on an empty
    // table, where txtDispDesc keeps the text it was created with.
    EXPECT_EQ(box("mebCode")->text(), "");
    EXPECT_EQ(edit("txtDesc")->text(), "");
    EXPECT_EQ(edit("txtDispDesc")->text(), "");
}

TEST_F(DepartmentEditor, ADepartmentAProductUsesIsNotDeleted) {
    addDepartment(1, QStringLiteral("Food"));
    addDepartment(2, QStringLiteral("Drinks"));
    // Product 42 belongs to department 2. The Yes set below does not help: the link stops the
    // delete, and both the rows and the selection stay as they were.
    EditorsDatabase::addProduct(QStringLiteral("42"), QStringLiteral("Cola"), 2);
    open();
    grid()->setRow(2);
    prompts.answerMsg(platform::vbYes);
    click(button("btDelete"));
    EXPECT_EQ(lastMessage(), "Department 2 is currently linked to a Product and cannot be deleted.");
    EXPECT_EQ(prompts.messages().last().title, "Delete Error");
    EXPECT_EQ(numbers(), (QStringList{"1", "2"}));
    EXPECT_EQ(grid()->Row(), 2);
}

TEST_F(DepartmentEditor, EnterAndEscByStateAndEditStaysDefaultAfterACancelledEdit) {
    addDepartment(1, QStringLiteral("One"));
    addDepartment(2, QStringLiteral("Two"));
    open();
    press(Qt::Key_Return); // browsing: Enter starts an add
    EXPECT_EQ(button("btAdd")->text(), "&Ok");
    EXPECT_EQ(QApplication::focusWidget(), box("mebCode"));
    EXPECT_EQ(colour(box("mebCode")), registers::duzuzYellow);
    EXPECT_FALSE(button("btClose")->isEnabled());
    // The Enter press has already put the focus in mebCode, so the digit is typed there without a
    // click first.
    QTest::keyClicks(box("mebCode"), QStringLiteral("5"));
    type(edit("txtDesc"), QStringLiteral("Five"));
    press(Qt::Key_Return); // adding: Enter saves it
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "5"}));

    // Row 1 is chosen again because the add left the selection on the new department 5, and the
    // cancel below is checked against department 1.
    grid()->setRow(1);
    click(button("btEdit"));
    type(edit("txtDesc"), QStringLiteral("Changed"));
    press(Qt::Key_Escape); // editing: Esc cancels
    EXPECT_EQ(button("btEdit")->text(), "&Edit");
    // Cancelling must restore the form as well as leave the table alone, so the description is
    // compared in both places.
    EXPECT_EQ(edit("txtDesc")->text(), "One") << "the stored row again";
    EXPECT_EQ(
        value(QStringLiteral("SELECT DEPTDescription FROM tblDepartments WHERE DeptNum = 1")).toString(),
        "One");
    EXPECT_FALSE(button("btCancel")->isEnabled());
    EXPECT_TRUE(button("btEdit")->isDefault()) << "a cancelled edit leaves Edit the Enter button";
    press(Qt::Key_Return);
    EXPECT_EQ(button("btEdit")->text(), "&Ok") << "so Enter starts another edit";
    // This Enter saves the unchanged edit. A finished save hands the default back to Add, while
    // the cancel above left it with Edit.
    press(Qt::Key_Return);
    EXPECT_EQ(button("btEdit")->text(), "&Edit");
    EXPECT_TRUE(button("btAdd")->isDefault());

    press(Qt::Key_Escape); // browsing: Esc closes
    EXPECT_FALSE(form->isVisible());
}

TEST_F(DepartmentEditor, TheCloseBoxWhileAddingAsksAndFileExitAsksToo) {
    addDepartment(1, QStringLiteral("One"));
    open();
    click(button("btAdd"));
    type(box("mebCode"), QStringLiteral("9"));
    // No means stay: the close is dropped, and the add goes on with its caption and its typed
    // number.
    prompts.answerMsg(platform::vbNo);
    form->close();
    QApplication::processEvents();
    EXPECT_EQ(lastMessage(), "You have pending edits.  Do you want to abandon them?");
    EXPECT_EQ(prompts.messages().last().title, "Edit Departments");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(button("btAdd")->text(), "&Ok");
    EXPECT_EQ(box("mebCode")->text(), "9") << "the entries as they were";

    // The first answer served the first question, so the menu's question needs one of its own.
    prompts.answerMsg(platform::vbNo);
    form->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible()) << "File > Exit goes through the same question";

    prompts.answerMsg(platform::vbYes);
    form->close();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(numbers(), QStringList{"1"}) << "the add abandoned";
    // The edit state lives in registers and not in the form, so abandoning the add has to set it
    // back to 0, or it would still say adding after the form has closed.
    EXPECT_EQ(registers::editState, 0);
}

TEST_F(DepartmentEditor, ADoubleClickOnARowStartsAnEditAndOnTheHeadingNothing) {
    addDepartment(1, QStringLiteral("One"));
    addDepartment(2, QStringLiteral("Two"));
    open();
    platform::FlexGrid* g = grid();
    // The point lies five pixels inside the first column's heading, found through sectionPosition
    // so that it does not depend on the column's place.
    const QPoint heading(g->horizontalHeader()->sectionPosition(0) + 5, 5);
    // A header view is a scroll area and takes its mouse events on its viewport, so the double
    // click is sent there; the same holds for the grid below.
    QTest::mouseDClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {}, heading);
    QApplication::processEvents();
    EXPECT_EQ(button("btEdit")->text(), "&Edit");
    // The model counts data rows from 0, while the grid's own row numbers count the heading as 0.
    // Model row 1 is therefore grid row 2, the value CurrentGridRow must have after the double
    // click.
    const QRect second = g->visualRect(g->recordModel()->index(1, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, second.center());
    QApplication::processEvents();
    EXPECT_EQ(button("btEdit")->text(), "&Ok");
    EXPECT_EQ(form->CurrentGridRow, 2);
    EXPECT_EQ(QApplication::focusWidget(), box("mebPrice"));
}

TEST_F(DepartmentEditor, ASaveRefusedByTheKeyKeepsTheAddOpen) {
    addDepartment(1, QStringLiteral("One"));
    open();
    click(button("btAdd"));
    type(box("mebCode"), QStringLiteral("8"));
    type(edit("txtDesc"), QStringLiteral("Eight"));
    // Another program stores department 8 between the checks and the write: the write meets the key.
    exec(QStringLiteral(
        "CREATE TRIGGER storedMeanwhile BEFORE INSERT ON tblDepartments "
        "WHEN NEW.DeptNum = 8 BEGIN "
        "INSERT INTO tblDepartments (DeptNum, DEPTDescription) VALUES (8, 'Stored meanwhile'); "
        "END"));
    click(button("btAdd"));
    EXPECT_EQ(lastMessage(),
              "Something funny happened there.  The Department you tried to enter [8], already "
              "exists in the database.");
    EXPECT_EQ(prompts.messages().last().title, "Error Adding Department");
    EXPECT_EQ(button("btAdd")->text(), "&Ok") << "the add stays open with its entries";
    EXPECT_EQ(edit("txtDesc")->text(), "Eight");
    // SQLite takes back everything a failed statement did, including the insert made by its
    // trigger. Not even the row 'Stored meanwhile' is left, hence 0 and not 1.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblDepartments WHERE DeptNum = 8")).toInt(), 0)
        << "the refused statement wrote nothing";
    // Rows() counts the heading, so one department makes two rows.
    EXPECT_EQ(grid()->Rows(), 2) << "the grid unchanged";
}

TEST_F(DepartmentEditor, ADepartmentDeletedMeanwhileIsReportedAndTheListReadAgain) {
    addDepartment(1, QStringLiteral("One"));
    addDepartment(2, QStringLiteral("Two"));
    addDepartment(3, QStringLiteral("Three"));
    open();
    // The row is removed behind the form's back, so the grid still lists three departments. The
    // loss comes to light when the selection moves to row 2 and the form tries to load it.
    exec(QStringLiteral("DELETE FROM tblDepartments WHERE DeptNum = 2"));
    grid()->setRow(2);
    EXPECT_EQ(lastMessage(), "The department 2 is no longer in the database; the list is read again.");
    // Two departments and the heading make three rows once the list is read again.
    EXPECT_EQ(grid()->Rows(), 3);
    // Which row ends up selected is left open here; what matters is that the entries belong to the
    // row the grid marks.
    EXPECT_EQ(box("mebCode")->text(), grid()->TextMatrix(grid()->Row(), 0));

    grid()->setRow(1);
    click(button("btEdit"));
    // This time the row disappears while its edit is open, so it is the save that finds it
    // missing.
    exec(QStringLiteral("DELETE FROM tblDepartments WHERE DeptNum = 1"));
    // Messages collected so far are dropped, so the one checked next must come from the save.
    prompts.clear();
    click(button("btEdit"));
    EXPECT_EQ(lastMessage(), "The department 1 is no longer in the database; the list is read again.");
    // The edit is over, not left open for another try, since there is no longer a row to save it
    // to.
    EXPECT_EQ(button("btEdit")->text(), "&Edit");
    EXPECT_EQ(numbers(), QStringList{"3"}) << "nothing written for the lost row";
    EXPECT_EQ(grid()->Rows(), 2);
}

TEST_F(DepartmentEditor, ScreenshotWhileEditingOnPricing) {
    addDepartment(1, QStringLiteral("Food"));
    addDepartment(12, QStringLiteral("Drinks"), 3);
    addDepartment(20, QStringLiteral("Tobacco"), 10);
    exec(QStringLiteral("UPDATE tblDepartments SET Price = 2.5, KeyAttribute = 4 WHERE DeptNum = 12"));
    open();
    // Rows follow the department number, so row 2 is department 12, which has the price and key
    // colour set above.
    grid()->setRow(2);
    click(button("btEdit"));
    // Entering the price box selects its text, so the keys replace the stored 2.5 and do not add
    // to it.
    QTest::keyClicks(box("mebPrice"), QStringLiteral("3.75"));
    // The picture is written when the variable names a folder; without it the test still runs the
    // checks below.
    const QByteArray dir = qgetenv("PALQUIN_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/frmDepartments-editing.png"));
    EXPECT_EQ(colour(box("mebPrice")), registers::duzuzYellow);
    EXPECT_EQ(tabs()->currentIndex(), 0);
}

} // namespace
