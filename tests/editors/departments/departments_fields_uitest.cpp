// The department editor's row mapping, entry checks and focus colouring, as tables of cases, offscreen.
#include "editors/departments/DepartmentsFixture.h"

#include "editors/common/gui/EntryFocus.h"

#include <QImage>
#include <QTabBar>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The expected messages are compared as whole strings, so a change of wording in the editor, down
// to the double spaces, has to be made here too. This one covers entries that are not whole
// numbers as well as empty ones.
const QString kNumberBlank = QStringLiteral(
    "The Department Number cannot be blank or contain non-numeric characters.  Please enter a valid "
    "Department Number between 1 and 99.");
const QString kNumberRange = QStringLiteral("Please enter a valid Department Number between 1 and 99.");
const QString kGroupBlank =
    QStringLiteral("The Department Group cannot be left blank.  Valid Department Groups for Standard ECR's "
                   "are between 1 and "
                   "10.  Availability of Groups 11 to 18 depend on ECR initialisation.");
// The limit here is 18, as groups 11 to 18 are accepted although the blank message ties them to
// the ECR's initialisation.
const QString kGroupRange = QStringLiteral("Please enter a valid Department Group between 1 and 18.");

class DepartmentFields : public ::testing::Test, public DepartmentsFixture {};

// One stored value per case: what the form shows, and what an unchanged save writes back.
TEST_F(DepartmentFields, StoredValuesShowAndSaveByTheirRules) {
    // A case is run in two halves: shows looks at the form right after the load, then savedColumn
    // is read from the table after a save without changes and must equal saved.
    struct Case {
        const char* column;
        QVariant stored;
        // The check is given the fixture as an argument because the table of cases is built before
        // the form it looks at is opened.
        std::function<void(DepartmentFields&)> shows;
        const char* savedColumn;
        QVariant saved;
    };
    const auto shownText = [](const char* box, const char* text, const char* formatted = nullptr) {
        // The captures are copies because the returned check runs later, in the loop over the
        // cases, when the arguments of this call are gone.
        return [=](DepartmentFields& t) {
            EXPECT_EQ(t.box(box)->text(), text);
            // A box holds two texts: the one to edit and the one laid out for reading, such as
            // "005" and "0.05" for 5 points. The second is compared where a case gives it.
            if (formatted) {
                EXPECT_EQ(t.box(box)->formattedText(), QString::fromUtf8(formatted));
            }
        };
    };
    const auto selected = [](const char* combo, const char* item) {
        return [=](DepartmentFields& t) { EXPECT_EQ(t.combo(combo)->currentText(), item); };
    };
    const auto ticked = [](QStringList boxes) {
        // Two string lists are equal when their order is equal too, so the names are sorted before
        // they are compared with the ticked boxes.
        boxes.sort();
        return [=](DepartmentFields& t) { EXPECT_EQ(t.checkedBoxes(), boxes); };
    };
    // Tax values are bit sums: 5 is 1 + 4 and ticks boxes 0 and 2, while 64 is bit 6, above the
    // six boxes, so it ticks none and is still saved as 64. PointsX counts hundredths, so 999
    // reads 9.99. A null is shown as a default or a blank, and the save replaces it: 11 for the
    // key colour, 0 for points and halo.
    const Case cases[] = {
        // A stored value that no item or box can show stays as stored, shown by its number.
        {"KeyAttribute", 0, selected("cboKeyAttribute", "0"), "KeyAttribute", 0},
        {"KeyAttribute", 17, selected("cboKeyAttribute", "17"), "KeyAttribute", 17},
        {"KeyAttribute", QVariant(), selected("cboKeyAttribute", "Light Cyan"), "KeyAttribute", 11},
        {"KeyAttribute", 4, selected("cboKeyAttribute", "Red"), "KeyAttribute", 4},
        {"ProgramTax", 5, ticked({"chkTaxable(0)", "chkTaxable(2)"}), "ProgramTax", 5},
        {"ProgramTax", 64, ticked({}), "ProgramTax", 64},
        {"PointsX", 5, shownText("mebPointsX", "005", "0.05"), "PointsX", 5},
        {"PointsX", 999, shownText("mebPointsX", "999", "9.99"), "PointsX", 999},
        {"PointsX", 1500, shownText("mebPointsX", "1500"), "PointsX", 1500},
        {"PointsX", QVariant(), shownText("mebPointsX", ""), "PointsX", 0},
        {"ProgramSICS", 3, selected("cboSICS", "3"), "ProgramSICS", 3},
        {"ProgramSICS", 2, selected("cboSICS", "SIF"), "ProgramSICS", 2},
        {"CommissionNo", 56, selected("cboCommissionGroup", "56"), "CommissionNo", 56},
        {"TareTableTareNo", 11, selected("cboTareTableNo", "11"), "TareTableTareNo", 11},
        {"ProgramAmountEntry", 5, selected("cboDeptEntryType", "5"), "ProgramAmountEntry", 5},
        {"Group", 25, shownText("mebGroup", "25"), "Group", 25},
        {"PromoGroup", 12, shownText("mebPromoGroup", "12"), "PromoGroup", 12},
        {"Price", 2.5, shownText("mebPrice", "2.5", "£2.50"), "Price", 2.5},
        {"Halo", QVariant(), shownText("mebHalo", "0"), "Halo", 0},
        {"GamingAllowRedeem", -1, ticked({"chkAllowRedeem"}), "GamingAllowRedeem", -1},
        {"ProgramPrintOnClerkReport", 1, ticked({"chkPrintOnClkReport"}), "ProgramPrintOnClerkReport", 1},
        // A minus department in group 5 shows as stored; the group check clears Minus before the save.
        {"Discount", -1, ticked({"chkMinus"}), "Discount", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.stored.toString().toStdString());
        // A new row for each case keeps a value saved by one case from reaching the next.
        exec(QStringLiteral("DELETE FROM tblDepartments"));
        addDepartment(5, QStringLiteral("Five"), 5);
        // A column name cannot be bound as a parameter, so it is put into the statement text, in
        // brackets because one of the columns is called Group. The value itself is bound, which
        // lets a null QVariant store NULL.
        exec(QStringLiteral("UPDATE tblDepartments SET [%1] = ?").arg(QString::fromLatin1(c.column)),
             {c.stored});
        open();
        c.shows(*this);
        // The first click opens the edit and the second, on the same button now reading Ok, saves
        // it with nothing changed.
        click(button("btEdit"));
        click(button("btEdit"));
        // The caption is back to Edit only if no entry check refused the save; otherwise the
        // messages shown are printed to tell which one did.
        EXPECT_EQ(button("btEdit")->text(), "&Edit") << messages().join(" | ").toStdString();
        EXPECT_EQ(
            value(QStringLiteral("SELECT [%1] FROM tblDepartments").arg(QString::fromLatin1(c.savedColumn))),
            c.saved);
        // The form is destroyed before the next round empties the table, so the next open() starts
        // with a new form on the new row.
        form.reset();
    }
}

// The tax bits above the six boxes stay through a save and a second one, also when a box changes.
TEST_F(DepartmentFields, TaxBitsNoBoxShowsStayThroughEverySave) {
    addDepartment(5, QStringLiteral("Five"));
    addDepartment(6, QStringLiteral("Six"));
    exec(QStringLiteral("UPDATE tblDepartments SET ProgramTax = 69 WHERE DeptNum = 6")); // bits 0, 2 and 6
    open();
    for (int save = 0; save < 2; ++save) {
        // Row 2 is chosen in every round because it is the last row, and saving it moves the
        // selection back to row 1.
        grid()->setRow(2);
        click(button("btEdit"));
        click(button("btEdit"));
        // 69 is 64 + 4 + 1. Rebuilding the value from the boxes alone would give 5, so the save
        // has to carry bit 6 over from the stored value.
        EXPECT_EQ(value(QStringLiteral("SELECT ProgramTax FROM tblDepartments WHERE DeptNum = 6")).toInt(),
                  69);
    }
    grid()->setRow(2);
    click(button("btEdit"));
    // Box 1 stands for bit 1, worth 2, so 69 becomes 71: the ticked box is added and bit 6 still
    // stays.
    ctl<QCheckBox>(QStringLiteral("chkTaxable(1)"))->setChecked(true);
    click(button("btEdit"));
    EXPECT_EQ(value(QStringLiteral("SELECT ProgramTax FROM tblDepartments WHERE DeptNum = 6")).toInt(), 71);
}

// The first character a box shows at its left edge: 0 when it shows the start of its text.
int firstCharacterShown(QLineEdit* box) {
    box->repaint(); // the box works out which part of its text shows as it paints
    // The point lies four pixels inside the left edge, at half the height, so it falls on the
    // first visible character. A box scrolled to the end of its text gives a higher position.
    return box->cursorPositionAt(QPoint(box->contentsRect().left() + 4, box->height() / 2));
}

// A text the editor puts into a box shows from its start, however long: the display description on an
// empty table (the text the box is made with), and both descriptions of a department as it loads.
TEST_F(DepartmentFields, ABoxTheEditorFillsShowsTheStartOfItsText) {
    open();
    QLineEdit* display = edit(QStringLiteral("txtDispDesc"));
    // The text has to be wider than its box, or its start would show in any case and the check
    // after it would prove nothing.
    ASSERT_GT(display->fontMetrics().horizontalAdvance(display->text()), display->width());
    EXPECT_EQ(firstCharacterShown(display), 0) << "the end showed: " << display->text().toStdString();

    addDepartment(1, QStringLiteral("One"));
    // Twenty wide letters make sure that this description overflows its box as well.
    addDepartment(2, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    exec(QStringLiteral("UPDATE tblDepartments SET DEPTDispDesc = ? WHERE DeptNum = 2"),
         {QStringLiteral("A display description far longer than its box")});
    // The form opened on the empty table does not know the new rows, so it is opened again to read
    // them.
    open();
    grid()->setRow(2);
    QApplication::processEvents();
    for (QLineEdit* box : {edit(QStringLiteral("txtDesc")), edit(QStringLiteral("txtDispDesc"))}) {
        ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width())
            << box->objectName().toStdString();
        EXPECT_EQ(firstCharacterShown(box), 0) << box->objectName().toStdString();
    }
}

// A price typed as something that is no number is refused with a word; the stored price comes back.
TEST_F(DepartmentFields, APriceThatIsNoNumberIsRefusedAndTheStoredOneKept) {
    addDepartment(5, QStringLiteral("Five"));
    exec(QStringLiteral("UPDATE tblDepartments SET Price = 2.5"));
    open();
    click(button("btEdit"));
    // Setting the text from code skips the check made on leaving the box, so the lone minus sign
    // is met by the save.
    box("mebPrice")->setText(QStringLiteral("-"));
    prompts.clear();
    click(button("btEdit"));
    EXPECT_EQ(lastMessage(), "Only a number can be entered here.  The entry keeps the value it had.");
    EXPECT_EQ(button("btEdit")->text(), "&Ok");
    // The refusal puts the stored price back, keeps the edit open and returns the focus to the
    // box. The next Ok therefore saves 2.5 with nothing typed.
    EXPECT_EQ(box("mebPrice")->text(), "2.5");
    EXPECT_EQ(QApplication::focusWidget(), box("mebPrice"));
    click(button("btEdit"));
    EXPECT_EQ(button("btEdit")->text(), "&Edit");
    EXPECT_EQ(value(QStringLiteral("SELECT Price FROM tblDepartments")).toDouble(), 2.5);
}

TEST_F(DepartmentFields, NumberEntriesAtTheirLimits) {
    addDepartment(7, QStringLiteral("Seven"));
    open();
    struct Case {
        const char* typed;
        QString message; // empty: accepted
    };
    // The limits 1 and 99 are tried from both sides. "1e1" is refused although it could be read as
    // 10, so the form of the entry counts and not just its value. "07" is compared as 7 but quoted
    // as typed, and the blanks round " 8 " are ignored.
    const Case cases[] = {
        {"0", kNumberRange},
        {"100", kNumberRange},
        {"-5", kNumberRange},
        {"", kNumberBlank},
        {"ab", kNumberBlank},
        {"7.6", kNumberBlank}, // a number, but no whole one: it would be stored as 7.6
        {"1e1", kNumberBlank},
        {"7", QStringLiteral("Department Number 7 already exists.")},
        {"07", QStringLiteral("Department Number 07 already exists.")},
        {" 8 ", QString()},
        {"99", QString()},
        {"1", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        startAdd();
        QTest::keyClicks(box("mebCode"), QString::fromLatin1(c.typed));
        click(edit("txtDesc")); // leaving the box runs its check
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages().isEmpty()) << messages().join(" | ").toStdString();
            EXPECT_EQ(QApplication::focusWidget(), edit("txtDesc"));
        } else {
            EXPECT_EQ(lastMessage(), c.message);
            EXPECT_EQ(prompts.messages().last().title, "Entry Error");
            // A refused entry keeps the focus and is selected as a whole, so the next key typed
            // replaces it.
            EXPECT_EQ(QApplication::focusWidget(), box("mebCode")) << "the focus stays";
            EXPECT_EQ(box("mebCode")->selectedText(), box("mebCode")->text()) << "the whole entry selected";
            EXPECT_EQ(colour(edit("txtDesc")), registers::duzuzWhite) << "no colour changes on a refusal";
        }
        // Each round ends in a cancel, so the accepted numbers are not stored either, and
        // department 7 is still the only one after the loop.
        click(button("btCancel"));
    }
    EXPECT_EQ(numbers(), QStringList{"7"});

    // Saved as the whole number, whatever blanks were typed.
    startAdd();
    QTest::keyClicks(box("mebCode"), QStringLiteral(" 8 "));
    type(edit("txtDesc"), QStringLiteral("Eight"));
    click(button("btAdd"));
    EXPECT_EQ(numbers(), (QStringList{"7", "8"}));
}

TEST_F(DepartmentFields, TheGroupCheckKeepsMinusInStep) {
    addDepartment(5, QStringLiteral("Five"), 5);
    open();
    struct Case {
        const char* typed;
        bool minusBefore;
        bool minusAfter;
        const char* shown;
        QString message;
    };
    // Group 0 and a ticked Minus belong together. Typing 0 ticks the box; 10 is turned into 0 and
    // ticks it too; 7 and 18 clear it. A refused entry, blank or above 18, leaves the box as it
    // was, so 19 keeps the tick it started with.
    const Case cases[] = {
        {"", false, false, "", kGroupBlank},
        {"0", false, true, "0", {}},
        {"10", false, true, "0", {}},
        {"7", true, false, "7", {}},
        {"18", true, false, "18", {}},
        {"19", true, false, "19", kGroupRange},
        {"99", false, false, "99", kGroupRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        click(button("btEdit"));
        // Ticking from code does not run the rule for the user's click, so the group stays alone
        // and the box can start out of step with it.
        check("chkMinus")->setChecked(c.minusBefore);
        type(box("mebGroup"), QString::fromLatin1(c.typed));
        prompts.clear();
        // Clicking into the description leaves the group box, which is what runs its check.
        click(edit("txtDesc"));
        EXPECT_EQ(check("chkMinus")->isChecked(), c.minusAfter);
        EXPECT_EQ(box("mebGroup")->text(), c.shown);
        if (c.message.isEmpty())
            EXPECT_TRUE(prompts.messages().isEmpty());
        else
            EXPECT_EQ(lastMessage(), c.message);
        // Cancel loads department 5 again with its stored group, so the next round starts from the
        // same state, also after a refusal.
        click(button("btCancel"));
    }
}

TEST_F(DepartmentFields, TheMinusBoxRuleRunsOnTheUsersClickOnly) {
    addDepartment(5, QStringLiteral("Minus"), 0);
    addDepartment(6, QStringLiteral("Plain"), 6);
    exec(QStringLiteral("UPDATE tblDepartments SET Discount = -1 WHERE DeptNum = 5"));
    open();
    EXPECT_TRUE(check("chkMinus")->isChecked());
    // Loading department 6 turns the tick off from code. If that ran the click rule, the group
    // would become 1 instead of the stored 6.
    grid()->setRow(2);
    EXPECT_FALSE(check("chkMinus")->isChecked());
    EXPECT_EQ(box("mebGroup")->text(), "6") << "loading clears the box without touching the group";

    click(button("btEdit"));
    // Ticking Minus puts the group to 0, whatever it was.
    click(check("chkMinus"));
    EXPECT_EQ(box("mebGroup")->text(), "0");
    // Unticking puts the group to 1 and not back to the 6 it had, since the earlier group is not
    // kept. The focus goes to the group box with the 1 selected, so the right number can be typed
    // over it.
    click(check("chkMinus"));
    EXPECT_EQ(box("mebGroup")->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), box("mebGroup"));
    EXPECT_EQ(box("mebGroup")->selectedText(), "1");
}

TEST_F(DepartmentFields, ValidateEntriesStopsAtTheFirstRefusal) {
    open();
    startAdd();
    QTest::keyClicks(box("mebCode"), QStringLiteral("4"));
    type(edit("txtDesc"), QStringLiteral("Four"));
    // Set by the program, so no leave check runs: ValidateEntries meets both.
    box("mebGroup")->setText(QStringLiteral("30"));
    box("mebPromoGroup")->setText(QStringLiteral("3"));
    box("mebPointsX")->setText(QString());
    prompts.clear();
    click(button("btAdd"));
    EXPECT_EQ(messages(), QStringList{kGroupRange}) << "only the group's message";
    EXPECT_EQ(QApplication::focusWidget(), box("mebGroup"));
    EXPECT_EQ(button("btAdd")->text(), "&Ok");

    // With the group put right, the next save gets as far as the promotion group and is refused
    // there.
    type(box("mebGroup"), QStringLiteral("3"));
    prompts.clear();
    click(button("btAdd"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "Promotion Groups are either 0, 1 or 2.  Please enter a valid number.")});
    box("mebPromoGroup")->setText(QString()); // empty: becomes 0 without a word
    prompts.clear();
    click(button("btAdd"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT PromoGroup FROM tblDepartments WHERE DeptNum = 4")).toInt(), 0);
    // The points box has been empty since the start of this add. Like the promotion group it is
    // stored as 0, without a message.
    EXPECT_EQ(value(QStringLiteral("SELECT PointsX FROM tblDepartments WHERE DeptNum = 4")).toInt(), 0);

    // The description: a blank is a description, an empty one is refused without selecting anything.
    startAdd();
    QTest::keyClicks(box("mebCode"), QStringLiteral("6"));
    click(button("btAdd"));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral(
                  "The Department Description cannot be left blank. Please enter a Description up to 16 "
                  "characters.")});
    EXPECT_EQ(QApplication::focusWidget(), edit("txtDesc"));
    // The refusal has left the focus in the description, so the blank goes straight in. It counts
    // as a description and is stored as it is, not trimmed to nothing.
    QTest::keyClicks(edit("txtDesc"), QStringLiteral(" "));
    click(button("btAdd"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT DEPTDescription FROM tblDepartments WHERE DeptNum = 6")).toString(),
        " ");
}

TEST_F(DepartmentFields, CancelRunsNoCheckAndPaintsNothing) {
    addDepartment(5, QStringLiteral("Five"));
    open();
    startAdd();
    QTest::keyClicks(box("mebCode"), QStringLiteral("5")); // taken: the check would refuse it
    // Clicking Cancel takes the focus out of the number box, which would otherwise run the check.
    // That check has to be skipped here, or a user with a refused number could not get out of the
    // add.
    click(button("btCancel"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(button("btAdd")->text(), "&Add");
    EXPECT_EQ(box("mebCode")->text(), "5");
    // The 5 in the number box equals what was typed, so the description is what proves that the
    // stored department was loaded again.
    EXPECT_EQ(edit("txtDesc")->text(), "Five");
}

TEST_F(DepartmentFields, FocusColouringAndTheTabHandOff) {
    addDepartment(5, QStringLiteral("Five"));
    open();
    QTabBar* bar = tabs()->tabBar();
    // A real click on the strip is used, because setCurrentIndex would change the page without
    // giving the strip the focus.
    const auto clickTab = [bar](int index) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QTest::qWait(0); // the hand-off runs once the page has changed
        QApplication::processEvents();
    };
    // Browsing: a click on a tab leaves the focus on the strip and paints nothing.
    clickTab(1);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), bar);
    EXPECT_EQ(colour(check("chkTaxable(0)")), editors::EntryFocus::buttonFace());

    // The first page is brought back so that the next click on tab 1 really changes the page; with
    // that page already in front nothing would change.
    tabs()->setCurrentIndex(0);
    click(button("btEdit"));
    EXPECT_EQ(QApplication::focusWidget(), box("mebPrice"));
    EXPECT_EQ(colour(box("mebPrice")), registers::duzuzYellow);
    // Entering a filled text box during an edit selects its text, ready to be typed over.
    EXPECT_EQ(box("mebPrice")->selectedText(), box("mebPrice")->text());
    clickTab(1);
    // While editing, the focus does not stay on the strip as it did while browsing; it goes on to
    // an entry of the new page.
    EXPECT_EQ(QApplication::focusWidget(), check("chkTaxable(0)")) << "\"Tables\" hands on to Taxable 1";
    EXPECT_EQ(colour(check("chkTaxable(0)")), registers::duzuzYellow);
    EXPECT_EQ(colour(box("mebPrice")), registers::duzuzWhite);
    EXPECT_EQ(colour(check("chkTaxable(1)")), editors::EntryFocus::buttonFace())
        << "only the member with the focus";

    clickTab(2);
    EXPECT_EQ(QApplication::focusWidget(), combo("cboKP(1)"));
    // The colour a control returns to depends on its kind: white for a text box, button face for a
    // check box.
    EXPECT_EQ(colour(check("chkTaxable(0)")), editors::EntryFocus::buttonFace())
        << "back to button face, not white";
    EXPECT_NE(colour(combo("cboKP(1)")), registers::duzuzYellow) << "combos are not painted";

    // The code box while adding: yellow with nothing selected, white again on leaving.
    click(button("btCancel"));
    click(button("btAdd"));
    EXPECT_EQ(colour(box("mebCode")), registers::duzuzYellow);
    EXPECT_TRUE(box("mebCode")->selectedText().isEmpty());
    QTest::keyClicks(box("mebCode"), QStringLiteral("6"));
    // Tab leaves the box the way a user would. Number 6 is free, so the check lets the focus go
    // on, and the two boxes swap colours.
    QTest::keyClick(box("mebCode"), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit("txtDesc"));
    EXPECT_EQ(colour(box("mebCode")), registers::duzuzWhite);
    EXPECT_EQ(colour(edit("txtDesc")), registers::duzuzYellow);
}

TEST_F(DepartmentFields, TheKeyColourComboShowsItsColourAndAnOpenedListIsReadable) {
    addDepartment(5, QStringLiteral("Five"));
    exec(QStringLiteral("UPDATE tblDepartments SET KeyAttribute = 4"));
    open();
    QComboBox* cb = combo("cboKeyAttribute");
    // Stored value 4 is Red. Background and text both take the colour, so the closed box is a
    // patch of red with no caption to be seen.
    EXPECT_EQ(cb->palette().color(QPalette::Button), QColor(255, 0, 0));
    EXPECT_EQ(cb->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    click(button("btEdit"));
    cb->showPopup();
    // With the list open the palette turns to black on white, since items in the colour of their
    // background could not be read.
    EXPECT_EQ(cb->palette().color(QPalette::Button), QColor(Qt::white));
    EXPECT_EQ(cb->palette().color(QPalette::ButtonText), QColor(Qt::black));
    cb->hidePopup();
    cb->setCurrentIndex(1);
    EXPECT_EQ(cb->palette().color(QPalette::Button), QColor(0, 255, 0)) << "a choice paints its colour";

    // The closed box is a plain field of the colour: no shading, no caption in another shade.
    cb->setCurrentIndex(10);
    const QImage shown = cb->grab().toImage();
    const int middle = shown.height() / 2;
    // The pixels are read along the middle, from an eighth to half of the width, away from the
    // frame on the left and the arrow on the right. A caption in another shade would cross this
    // stretch and show up as a different pixel.
    for (int x = shown.width() / 8; x < shown.width() / 2; ++x)
        ASSERT_EQ(QColor(shown.pixel(x, middle)), QColor(0x80, 0xFF, 0xFF)) << "Light Cyan at x " << x;
}

} // namespace
