// The product editor's edit cycle, list and tools, offscreen through its named controls, on rows in a
// real SQLite file.
#include "editors/products/ProductsFixture.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// gtest builds a new object for each test, so the form, the prompts and the other fixture members
// do not carry over between tests. A test puts its rows into tblPluRetail first and then calls
// open(), which fills the grid from them; rows changed behind the form afterwards show up when the
// list is read again.
class ProductEditor : public ::testing::Test, public ProductsFixture {
protected:
    // Starts an add, types code and description, presses Ok.
    void addProduct(const QString& code, const QString& description) {
        // btAdd has two states: the first click starts an add and turns the caption to "&Ok", the
        // second saves. The helper therefore has to start from browsing; called during an open
        // add, its first click would save that one instead.
        click(button("btAdd"));
        type(box(QStringLiteral("mebCode")), code);
        type(edit(QStringLiteral("txtDesc(1)")), description);
        click(button("btAdd"));
    }
};

TEST_F(ProductEditor, OpensOnAnEmptyTableWithDefaultsAndOnlyAdd) {
    open();
    EXPECT_FALSE(grid()->isEnabled());
    EXPECT_TRUE(button("btAdd")->isEnabled());
    EXPECT_FALSE(button("btEdit")->isEnabled());
    EXPECT_FALSE(button("btDelete")->isEnabled());
    EXPECT_FALSE(button("btCancel")->isEnabled());
    EXPECT_FALSE(form->findChild<QMenu*>(QStringLiteral("mnuPluTools"))->isEnabled());
    EXPECT_FALSE(button("btEditEAN")->isVisible()) << "nothing opens the linked-EAN editor";
    EXPECT_EQ(box(QStringLiteral("mebCode"))->text(), "");
    EXPECT_EQ(combo(QStringLiteral("cboPluEntryType"))->currentText(), "Preset");
    EXPECT_EQ(combo(QStringLiteral("cboKeyAttribute"))->currentText(), "Yellow");
    EXPECT_EQ(combo(QStringLiteral("cboDeptNo"))->currentText(), "1 - Food");
    // The department list holds 1, 12 and 20 in that order, so item 2, counted from zero, is the
    // third.
    EXPECT_EQ(combo(QStringLiteral("cboDeptNo"))->itemText(2), "20") << "no description: the number alone";
    EXPECT_TRUE(check(QStringLiteral("chkPrintOnReceipt"))->isChecked());
    EXPECT_EQ(box(QStringLiteral("mebPintQty"))->text(), "1");
    EXPECT_EQ(box(QStringLiteral("mebPluGroup"))->text(), "1");
    EXPECT_EQ(box(QStringLiteral("mebPrice(3)"))->text(), "0");
    EXPECT_EQ(form->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentIndex(), 5) << "\"Tables\"";

    // The first product takes the form out of its empty state, which is why the same controls are
    // tested again.
    addProduct(QStringLiteral("7"), QStringLiteral("First"));
    EXPECT_TRUE(grid()->isEnabled());
    EXPECT_TRUE(button("btEdit")->isEnabled());
    EXPECT_TRUE(button("btDelete")->isEnabled());
    // Rows() counts the heading as row 0, so one product makes 2.
    EXPECT_EQ(grid()->Rows(), 2);
}

TEST_F(ProductEditor, AddsFortyTwoMarkedModifiedCurrentAndVisible) {
    // The codes run 100, 200 and so on to 6000. That leaves room for 42 ahead of them all and for
    // 5950 between the last two, and makes enough rows to need scrolling.
    for (int code = 1; code <= 60; ++code)
        EditorsDatabase::addProduct(QString::number(code * 100), QStringLiteral("P%1").arg(code));
    open();
    addProduct(QStringLiteral("42"), QStringLiteral("Cola"));

    // Code14 is the code filled up with leading zeros to 14 digits, so that comparing it as text
    // gives numeric order: 42 becomes twelve zeros and 42, and sorts before 100, although "42" as
    // plain text would sort after it.
    EXPECT_EQ(value(QStringLiteral("SELECT Code14 FROM tblPluRetail WHERE Code = '42'")).toString(),
              "00000000000042");
    EXPECT_EQ(value(QStringLiteral("SELECT PluString FROM tblPluRetail WHERE Code = '42'")).toString(),
              "00000000000042");
    // Tested as not zero, so the test does not depend on which number is stored for true.
    EXPECT_NE(value(QStringLiteral("SELECT Modified FROM tblPluRetail WHERE Code = '42'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT DeptNum FROM tblPluRetail WHERE Code = '42'")).toInt(), 1);
    // Just description 1 was typed. The save copies it into the descriptions and display
    // descriptions left empty, of which one each is looked at here.
    EXPECT_EQ(value(QStringLiteral("SELECT Description7 FROM tblPluRetail WHERE Code = '42'")).toString(),
              "Cola");
    EXPECT_EQ(value(QStringLiteral("SELECT DisplayDesc1 FROM tblPluRetail WHERE Code = '42'")).toString(),
              "Cola");
    EXPECT_EQ(grid()->Row(), 1) << "42 sorts before 100 by Code14";
    EXPECT_EQ(grid()->TextMatrix(1, 0), "42");
    EXPECT_EQ(grid()->TextMatrix(1, 2), "Yes");
    EXPECT_TRUE(rowVisible(1));
    EXPECT_EQ(button("btAdd")->text(), "&Add");
    EXPECT_EQ(registers::editState, 0);

    addProduct(QStringLiteral("5950"), QStringLiteral("Late"));
    EXPECT_EQ(grid()->TextMatrix(grid()->Row(), 0), "5950");
    // Row 1 is 42, rows 2 to 60 are 100 to 5900, so 5950 comes to row 61 and pushes 6000 down to
    // 62.
    EXPECT_EQ(grid()->Row(), 61) << "after 5900, wherever Code14 places it";
    EXPECT_TRUE(rowVisible(61)) << "scrolled into view";
    EXPECT_EQ(box(QStringLiteral("mebCode"))->text(), "5950") << "the new product loaded";
}

TEST_F(ProductEditor, AnEditsSaveMovesOnAndTheLastRowGoesToRowOne) {
    EditorsDatabase::addProduct(QStringLiteral("1"), QStringLiteral("One"));
    EditorsDatabase::addProduct(QStringLiteral("2"), QStringLiteral("Two"));
    EditorsDatabase::addProduct(QStringLiteral("3"), QStringLiteral("Three"));
    open();
    // The middle row, so that there is a next product for the save to move to.
    grid()->setRow(2);
    click(button("btEdit"));
    EXPECT_EQ(button("btEdit")->text(), "&Ok");
    EXPECT_TRUE(button("btEdit")->isDefault()) << "Enter saves the edit";
    EXPECT_FALSE(box(QStringLiteral("mebCode"))->isEnabled());
    EXPECT_FALSE(grid()->isEnabled());
    // The code cannot be changed in an edit, so the focus starts in the first price instead.
    EXPECT_EQ(QApplication::focusWidget(), box(QStringLiteral("mebPrice(1)")));
    type(box(QStringLiteral("mebPrice(1)")), QStringLiteral("2.5"));
    type(edit(QStringLiteral("txtDesc(1)")), QStringLiteral("Deux"));
    click(button("btEdit"));

    EXPECT_EQ(value(QStringLiteral("SELECT typeof(Price1) FROM tblPluRetail WHERE Code = '2'")).toString(),
              "real")
        << "a bound number, not the box's text";
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Price1 FROM tblPluRetail WHERE Code = '2'")).toDouble(),
                     2.5);
    EXPECT_NE(value(QStringLiteral("SELECT Modified FROM tblPluRetail WHERE Code = '2'")).toInt(), 0);
    // Row 2 is read after the current row has moved on, so this shows that the saved row itself
    // was refreshed in the grid.
    EXPECT_EQ(grid()->TextMatrix(2, 1), "Deux");
    EXPECT_EQ(grid()->TextMatrix(2, 2), "Yes");
    EXPECT_EQ(grid()->Row(), 3) << "the next product is current";
    EXPECT_EQ(box(QStringLiteral("mebCode"))->text(), "3");
    EXPECT_TRUE(button("btAdd")->isDefault());

    // Starts and saves an edit of product 3 with nothing changed. It stands in the last row, so
    // there is no next one to move to.
    click(button("btEdit"));
    click(button("btEdit"));
    EXPECT_EQ(grid()->Row(), 1) << "after the last row, row 1";
}

TEST_F(ProductEditor, DeletingAPluDeletesItsLinksAndAnEanNone) {
    EditorsDatabase::addProduct(QStringLiteral("123"), QStringLiteral("Tea"));
    EditorsDatabase::addProduct(QStringLiteral("124"), QStringLiteral("Coffee"));
    EditorsDatabase::addProduct(QStringLiteral("5012345678900"), QStringLiteral("Biscuits"));
    // A link names its PLU by six digits with leading zeros, so 123 owns the links under "000123".
    // It gets two of them, to show that a delete removes them all and not just the first.
    addLink(QStringLiteral("000123"), QStringLiteral("00005012345678"));
    addLink(QStringLiteral("000123"), QStringLiteral("00005012345679"));
    addLink(QStringLiteral("000124"), QStringLiteral("00005012345680"));
    addLink(QStringLiteral("678900"), QStringLiteral("00005012345681")); // would match the EAN's last six
    open();

    // The answer has to be set before the click, because the question is asked and answered while
    // the click is handled.
    prompts.answerMsg(platform::vbNo);
    click(button("btDelete"));
    EXPECT_EQ(messages().last(), "Please confirm deletion of Code: 123, Tea.");
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tblPluRetail")).toInt(), 3) << "No deletes nothing";

    prompts.answerMsg(platform::vbYes);
    click(button("btDelete"));
    // Both links of 123 are gone, while those of products not deleted stay.
    EXPECT_EQ(column(QStringLiteral("SELECT PluNum FROM tblLinkedBarcodes ORDER BY PluNum")),
              (QStringList{"000124", "678900"}));
    EXPECT_EQ(grid()->Row(), 1) << "deleting row 1 leaves the new row 1";
    EXPECT_EQ(box(QStringLiteral("mebCode"))->text(), "124");

    // After the first delete the grid holds 124 in row 1 and the EAN in row 2.
    grid()->setRow(2);
    prompts.answerMsg(platform::vbYes);
    click(button("btDelete"));
    EXPECT_EQ(column(QStringLiteral("SELECT PluNum FROM tblLinkedBarcodes ORDER BY PluNum")),
              (QStringList{"000124", "678900"}))
        << "an EAN owns no links";
    EXPECT_EQ(grid()->Row(), 1) << "deleting row r leaves row r - 1";

    // 124 is the last product left. Deleting it leaves just the heading row and brings the form
    // back to the state it has when opened on an empty table.
    prompts.answerMsg(platform::vbYes);
    click(button("btDelete"));
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_FALSE(button("btEdit")->isEnabled());
    EXPECT_FALSE(button("btDelete")->isEnabled());
    EXPECT_FALSE(form->findChild<QMenu*>(QStringLiteral("mnuPluTools"))->isEnabled());
    EXPECT_EQ(combo(QStringLiteral("cboPluEntryType"))->currentText(), "Preset") << "the defaults";
}

TEST_F(ProductEditor, AProductDeletedMeanwhileIsReported) {
    EditorsDatabase::addProduct(QStringLiteral("1"), QStringLiteral("One"));
    EditorsDatabase::addProduct(QStringLiteral("2"), QStringLiteral("Two"));
    open();
    // Removed straight from the table after the form has read its list, so the grid still offers
    // product 1 in its current row.
    exec(QStringLiteral("DELETE FROM tblPluRetail WHERE Code = '1'"));
    prompts.answerMsg(platform::vbYes);
    click(button("btDelete"));
    // This report comes after the delete was confirmed with Yes, since the row is missed when the
    // delete is carried out.
    EXPECT_EQ(messages().last(), "The product 1 is no longer in the database; the list is read again.");
    // The heading and product 2: the list read again no longer holds the missing product.
    EXPECT_EQ(grid()->Rows(), 2);
    EXPECT_EQ(box(QStringLiteral("mebCode"))->text(), "2");
}

// Esc, Cancel, Close and the close box by state.
TEST_F(ProductEditor, CancelEscAndThePendingEditsQuestionByState) {
    EditorsDatabase::addProduct(QStringLiteral("1"), QStringLiteral("One"));
    EditorsDatabase::addProduct(QStringLiteral("2"), QStringLiteral("Two"));
    open();

    // Esc while adding cancels and loads the stored row back.
    click(button("btAdd"));
    type(box(QStringLiteral("mebCode")), QStringLiteral("77"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(button("btAdd")->text(), "&Add");
    EXPECT_EQ(box(QStringLiteral("mebCode"))->text(), "1");
    // editState is 0 while browsing, 1 during an edit and 2 during an add; the tests below rely on
    // all three.
    EXPECT_EQ(registers::editState, 0);
    EXPECT_TRUE(grid()->highLight());
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tblPluRetail")).toInt(), 2);

    // A cancelled edit leaves Edit the Enter button.
    click(button("btEdit"));
    click(button("btCancel"));
    EXPECT_EQ(button("btEdit")->text(), "&Edit");
    EXPECT_TRUE(button("btEdit")->isDefault());
    EXPECT_EQ(QApplication::focusWidget(), grid());

    // The close box while editing: No keeps the entries, Yes reloads the stored product and closes.
    click(button("btEdit"));
    type(edit(QStringLiteral("txtDesc(1)")), QStringLiteral("Changed"));
    // Closing is refused by No, so the form must stay visible, in the edit state and with the
    // typed text untouched.
    prompts.answerMsg(platform::vbNo);
    form->close();
    EXPECT_EQ(messages().last(), "You have pending edits.  Do you want to abandon them?");
    EXPECT_EQ(prompts.messages().last().title, "Edit Products");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(edit(QStringLiteral("txtDesc(1)"))->text(), "Changed");
    EXPECT_EQ(registers::editState, 1);
    prompts.answerMsg(platform::vbYes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    // Closing hides the form but does not destroy it, so its boxes can still be read. They hold
    // the stored text again, and the query below shows that the abandoned entry was not written.
    EXPECT_EQ(edit(QStringLiteral("txtDesc(1)"))->text(), "One");
    EXPECT_EQ(value(QStringLiteral("SELECT Description1 FROM tblPluRetail WHERE Code = '1'")).toString(),
              "One");
}

TEST_F(ProductEditor, EscClosesWhileBrowsingAndExitAsksWhileAdding) {
    EditorsDatabase::addProduct(QStringLiteral("1"), QStringLiteral("One"));
    open();
    click(button("btAdd"));
    prompts.answerMsg(platform::vbNo);
    // The menu's Exit asks the same kind of question as the close box; No leaves the add open,
    // hence state 2.
    form->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(registers::editState, 2);
    click(button("btCancel"));
    // Counted after the cancel, so a question asked by Esc alone would change the number.
    const int asked = int(prompts.messages().size());
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompts.messages().size(), asked) << "no question while browsing";
}

TEST_F(ProductEditor, ARefusedSaveKeepsTheAddOpenWithItsEntries) {
    EditorsDatabase::addProduct(QStringLiteral("9"), QStringLiteral("Nine"));
    // Code 10 is free, so the form's own check of the code lets the entry through. The unique
    // index then makes the database itself refuse the insert, because U1 is taken by product 9.
    // This reaches the path of a failed write, which a duplicate code would not.
    exec(QStringLiteral("UPDATE tblPluRetail SET UserCode = 'U1'"));
    exec(QStringLiteral("CREATE UNIQUE INDEX UserCodes ON tblPluRetail (UserCode)"));
    open();
    click(button("btAdd"));
    type(box(QStringLiteral("mebCode")), QStringLiteral("10"));
    type(edit(QStringLiteral("txtDesc(1)")), QStringLiteral("Ten"));
    type(box(QStringLiteral("mebUserCode")), QStringLiteral("U1"));
    click(button("btAdd"));
    EXPECT_EQ(
        messages().last(),
        "Something funny happened there.  The code you tried to enter [10], already exists in the database.");
    EXPECT_EQ(button("btAdd")->text(), "&Ok");
    EXPECT_EQ(registers::editState, 2);
    EXPECT_EQ(box(QStringLiteral("mebCode"))->text(), "10");
    EXPECT_EQ(edit(QStringLiteral("txtDesc(1)"))->text(), "Ten");
    EXPECT_EQ(grid()->Rows(), 2) << "the grid is not touched";
    // The same add goes on: with the clash removed, a second Ok is enough to save, and code and
    // description need not be typed again.
    type(box(QStringLiteral("mebUserCode")), QStringLiteral("U2"));
    click(button("btAdd"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tblPluRetail")).toInt(), 2);
    EXPECT_EQ(button("btAdd")->text(), "&Add");
}

TEST_F(ProductEditor, BulkMarksSetAndClearEveryRowInOneGo) {
    // One transaction around the 250 inserts spares SQLite a commit for each row. It has to be
    // committed before open(), so that the form starts from finished data.
    platform::dao::Transaction t(db().workspace());
    for (int code = 1; code <= 250; ++code)
        EditorsDatabase::addProduct(QString::number(code), QStringLiteral("P"));
    t.commit();
    open();
    QAction* mark = form->findChild<QAction*>(QStringLiteral("mnuModifyAll"));
    QAction* unmark = form->findChild<QAction*>(QStringLiteral("mnuUnModifyAll"));

    prompts.answerMsg(platform::vbNo);
    mark->trigger();
    EXPECT_EQ(messages().last(), "Please confirm that you wish to flag ALL products as modified.");
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tblPluRetail WHERE Modified <> 0")).toInt(), 0);

    // A row other than the first, because a list that was read again and fell back to row 1 would
    // otherwise go unnoticed.
    grid()->setRow(7);
    prompts.answerMsg(platform::vbYes);
    mark->trigger();
    EXPECT_EQ(messages().last(), "Marked 250 records as Modified.");
    EXPECT_EQ(prompts.messages().last().style, platform::vbOKOnly + platform::vbInformation);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tblPluRetail WHERE Modified <> 0")).toInt(), 250);
    // The heading is row 0, so row 250 is the last product: the marks reach the end of the grid.
    EXPECT_EQ(grid()->TextMatrix(250, 2), "Yes");
    EXPECT_EQ(grid()->Row(), 7) << "the same row number again";

    prompts.answerMsg(platform::vbYes);
    unmark->trigger();
    EXPECT_EQ(messages().last(), "Marked 250 records as Un-Modified.");
    EXPECT_EQ(grid()->TextMatrix(1, 2), "");
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tblPluRetail WHERE Modified <> 0")).toInt(), 0);
}

TEST_F(ProductEditor, SortingKeepsTheProductAndTypingSearchesTheColumn) {
    EditorsDatabase::addProduct(QStringLiteral("1"), QStringLiteral("Zebra"));
    EditorsDatabase::addProduct(QStringLiteral("2"), QStringLiteral("apple"));
    EditorsDatabase::addProduct(QStringLiteral("3"), QStringLiteral("Mango"));
    EditorsDatabase::addProduct(QStringLiteral("10"), QStringLiteral("Melon"));
    open();
    grid()->setRow(1);
    QHeaderView* heading = grid()->horizontalHeader();
    // A header view takes its mouse events on its viewport. The point lies a few pixels inside the
    // heading of column 1, the description.
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(1) + 5, 5));
    // The order ignores case: apple, Mango, Melon, Zebra. By character codes the capital Z would
    // come before the small a, and Zebra would not be last.
    EXPECT_EQ(grid()->TextMatrix(1, 1), "apple");
    EXPECT_EQ(grid()->TextMatrix(grid()->Row(), 0), "1") << "Zebra stays current, now last";
    EXPECT_EQ(grid()->Row(), 4);
    EXPECT_EQ(edit(QStringLiteral("txtDesc(1)"))->text(), "Zebra");

    // The grid reads the time from this variable, taken by reference, so the test can let the
    // search text expire without waiting.
    qint64 now = 0;
    grid()->setClock([&] { return now; });
    // The model has no heading row, so its row 0 is grid row 1. The column of the current cell,
    // here 1, is the one that typing searches.
    grid()->setCurrentIndex(grid()->recordModel()->index(0, 1));
    grid()->setFocus();
    // "m" alone would fit Mango, which stands before Melon; the second letter has to be added to
    // the first to reach Melon.
    QTest::keyClicks(grid(), QStringLiteral("me"));
    EXPECT_EQ(grid()->TextMatrix(grid()->Row(), 1), "Melon");
    // Exactly the reset time, so the limit itself already counts as expired. Without the reset the
    // text would be "mez", which no description starts with.
    now += platform::FlexGrid::kSearchResetMs;
    QTest::keyClicks(grid(), QStringLiteral("z"));
    EXPECT_EQ(grid()->searchText(), "z") << "forgotten after 8 seconds";
    EXPECT_EQ(grid()->TextMatrix(grid()->Row(), 1), "Zebra");

    addProduct(QStringLiteral("5"), QStringLiteral("Fig"));
    // In Code14 order the products are 1, 2, 3, 5, 10. Had the description order been kept, apple
    // would still be in row 1.
    EXPECT_EQ(grid()->TextMatrix(1, 0), "1") << "an add re-reads the list in Code14 order";
}

TEST_F(ProductEditor, ADoubleClickOnAProductRowEditsAndOnTheHeadingDoesNot) {
    EditorsDatabase::addProduct(QStringLiteral("1"), QStringLiteral("One"));
    open();
    QHeaderView* heading = grid()->horizontalHeader();
    QTest::mouseDClick(heading->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button("btEdit")->text(), "&Edit");
    // visualRect() answers in viewport coordinates, which is why the double click goes to the
    // viewport. Model row 0 is the first product.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
                       grid()->visualRect(grid()->recordModel()->index(0, 0)).center());
    EXPECT_EQ(button("btEdit")->text(), "&Ok");
}

} // namespace
