// The two header dialogs, driven offscreen through their named controls.
#include "editors/condiments/CondimentsFixture.h"
#include "editors/condiments/frmAddEditCondos.h"
#include "editors/condiments/frmAddEditMenus.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/EditState.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tests compare messages as whole strings, so the two spaces between the sentences matter.
const QString kNotANumber =
    QStringLiteral("Only a number can be entered here.  The entry keeps the value it had.");

// editState is a global that outlives a test, so the destructor puts it back to 0 and a later test
// does not start in a leftover mode.
struct HeaderDialogs : ::testing::Test, CondimentsDatabase {
    ~HeaderDialogs() override { registers::editState = 0; }

    // Counts the beeps since the last prompts.clear(). A beep is recorded without a message text,
    // so lastMessage() alone would not reveal it.
    int beeps() const {
        int n = 0;
        for (const auto& a : prompts.asked())
            n += a.kind == platform::ScriptedPrompter::Kind::Beep;
        return n;
    }
    // The dialog is shown with show() and not run with exec(), so control returns and the test can
    // drive it. Waiting for exposure and then processing events lets the first focus settle before
    // it is checked.
    template <class D> static void show(D& dialog) {
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
        QApplication::processEvents();
    }
    // Taking the focus makes the box left behind run its own test, and the events are processed
    // before any key is sent. The old text is removed by a key of its own because keyClicks with
    // an empty text would change nothing. The keys go to `box` directly, even if a refusal has
    // moved the focus elsewhere.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    static void click(QPushButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
};

} // namespace

// Ok has three outcomes. Nothing or letters only beep, a number that is not a whole one from 1 to
// 99 beeps and shows the range message, and a valid number closes the dialog. So 2.5 is refused
// although it lies between the limits.
TEST_F(HeaderDialogs, TheTableNumberTestOnOk) {
    struct Case {
        const char* typed;
        bool closes;
        const char* message; // "" none
        int beeps;
    } cases[] = {
        {"", false, "", 1},
        {"abc", false, "", 1},
        {"0", false, "Valid Condiment Table Numbers are between 1 and 99.  Please enter a valid number.", 1},
        {"100", false, "Valid Condiment Table Numbers are between 1 and 99.  Please enter a valid number.",
         1},
        {"-3", false, "Valid Condiment Table Numbers are between 1 and 99.  Please enter a valid number.", 1},
        {"2.5", false, "Valid Condiment Table Numbers are between 1 and 99.  Please enter a valid number.",
         1},
        {" 7 ", true, "", 0},
        {"99", true, "", 0},
    };
    for (const Case& c : cases) {
        prompts.clear();
        // The mode is set before the dialog is built, since its title and the box that gets the
        // first focus depend on it.
        registers::editState = registers::editAdding;
        CondoTableHeader owner;
        // A marker value: it has to survive a refused Ok, which shows that the owner is written
        // only when the dialog accepts.
        owner.CondoTableNum = "old";
        frmAddEditCondos dialog(owner);
        show(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Add Condiment Table");
        EXPECT_EQ(QApplication::focusWidget(), dialog.MaskEdBoxTable) << c.typed;
        type(dialog.MaskEdBoxTable, QString::fromLatin1(c.typed));
        click(dialog.btOk);
        EXPECT_EQ(dialog.isVisible(), !c.closes) << c.typed;
        EXPECT_EQ(prompts.lastMessage(), QString::fromLatin1(c.message)) << c.typed;
        EXPECT_EQ(beeps(), c.beeps) << c.typed;
        if (c.closes) {
            EXPECT_EQ(owner.CondoTableNum, QString::fromLatin1(c.typed)) << "as typed, blanks included";
            EXPECT_EQ(owner.CondoNextTable, "") << "a link never entered comes back empty";
            EXPECT_FALSE(owner.bAddEditCondoCancelled);
        } else {
            EXPECT_EQ(owner.CondoTableNum, "old");
            EXPECT_EQ(QApplication::focusWidget(), dialog.MaskEdBoxTable);
        }
    }
}

TEST_F(HeaderDialogs, TheNextLinkTestOnLeavingAndOnOk) {
    registers::editState = registers::editAdding;
    CondoTableHeader owner;
    frmAddEditCondos dialog(owner);
    show(dialog);
    // A valid table number, so that only the link can hold Ok back.
    type(dialog.MaskEdBoxTable, "5");
    type(dialog.MaskEdBoxNextTable, "xy");
    QTest::keyClick(dialog.MaskEdBoxNextTable, Qt::Key_Tab);
    EXPECT_TRUE(prompts.messages().isEmpty()) << "letters become 0 without a word";
    EXPECT_EQ(dialog.MaskEdBoxNextTable->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtDescription) << "the focus moves on";
    type(dialog.MaskEdBoxNextTable, "");
    QTest::keyClick(dialog.MaskEdBoxNextTable, Qt::Key_Tab);
    EXPECT_EQ(dialog.MaskEdBoxNextTable->text(), "0") << "an empty link reads 0";
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtDescription);

    // A number out of range is treated differently from letters: it stays in the box, the focus
    // comes back and the text is selected, so the next typing replaces it.
    type(dialog.MaskEdBoxNextTable, "150");
    QTest::keyClick(dialog.MaskEdBoxNextTable, Qt::Key_Tab);
    EXPECT_EQ(prompts.lastMessage(), "Next Table Links are between 0 and 99.  Please enter a valid number.");
    EXPECT_EQ(QApplication::focusWidget(), dialog.MaskEdBoxNextTable);
    EXPECT_EQ(dialog.MaskEdBoxNextTable->selectedText(), "150");

    // Clearing the record makes sure the next message comes from Ok and is not the one from
    // leaving the box.
    prompts.clear();
    QTest::keyClick(dialog.MaskEdBoxNextTable, Qt::Key_Return); // Ok by Enter, without leaving the box
    EXPECT_TRUE(dialog.isVisible()) << "Ok also tests a link that holds a number";
    EXPECT_EQ(prompts.lastMessage(), "Next Table Links are between 0 and 99.  Please enter a valid number.");
    type(dialog.MaskEdBoxNextTable, "12");
    QTest::keyClick(dialog.MaskEdBoxNextTable, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(owner.CondoNextTable, "12");
}

// A link typed as letters and confirmed at once: refused with a word, and the stored link kept.
TEST_F(HeaderDialogs, LettersAsTheNextLinkOfAStoredTableAreRefusedAndTheLinkKept) {
    // Editing a stored table and pressing Enter inside the box takes another path than the Tab
    // above. The letters are not turned into 0: the box gets back the 3 it held before, and Ok is
    // abandoned.
    registers::editState = registers::editEditing;
    CondoTableHeader owner;
    owner.CondoNextTable = "old";
    frmAddEditCondos dialog(owner);
    dialog.MaskEdBoxTable->setText("5");
    dialog.MaskEdBoxNextTable->setText("3");
    dialog.txtDescription->setText("Sauces");
    show(dialog);
    type(dialog.MaskEdBoxNextTable, "xyz");
    QTest::keyClick(dialog.MaskEdBoxNextTable, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompts.lastMessage(), kNotANumber);
    EXPECT_EQ(dialog.MaskEdBoxNextTable->text(), "3");
    EXPECT_EQ(dialog.MaskEdBoxNextTable->selectedText(), "3");
    EXPECT_EQ(owner.CondoNextTable, "old");
    // The same key now succeeds, because the restored 3 is a valid link. Only at this point does
    // the owner's "old" give way.
    QTest::keyClick(dialog.MaskEdBoxNextTable, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(owner.CondoNextTable, "3");
}

// The number box is disabled while editing, yet Ok checks its content. A stored 120 therefore
// blocks Ok and cannot be corrected here, which leaves Cancel as the way out. The focus starts in
// the link box, the one that is still enabled.
TEST_F(HeaderDialogs, EditingLocksTheNumberAndTheMcB870LocksTheDescription) {
    registers::editState = registers::editEditing;
    CondoTableHeader owner;
    owner.bIs870Condo = true;
    frmAddEditCondos dialog(owner);
    dialog.MaskEdBoxTable->setText("120"); // a stored number outside 1..99
    dialog.MaskEdBoxNextTable->setText("3");
    dialog.txtDescription->setText("Stored");
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Edit Condiment Table");
    EXPECT_FALSE(dialog.MaskEdBoxTable->isEnabled());
    EXPECT_FALSE(dialog.txtDescription->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), dialog.MaskEdBoxNextTable);
    click(dialog.btOk);
    EXPECT_TRUE(dialog.isVisible()) << "the locked number is still tested";
    EXPECT_EQ(prompts.lastMessage(),
              "Valid Condiment Table Numbers are between 1 and 99.  Please enter a valid number.");
    prompts.clear();
    // The key goes to whichever widget has the focus, so this also shows that Escape reaches the
    // dialog from inside a box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(owner.bAddEditCondoCancelled);
    EXPECT_TRUE(prompts.messages().isEmpty()) << "Cancel asks nothing";
}

// A tie goes to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. This differs from the
// condiment dialog, which refuses 2.5. 0.4 would round to 0, which is below the lowest menu
// number.
TEST_F(HeaderDialogs, TheMenuNumberIsRoundedHalfToEven) {
    struct Case {
        const char* typed;
        int number; // -1: refused with the range message
    } cases[] = {{"0", -1},  {"51", -1}, {"-2", -1}, {"0.4", -1},
                 {"50", 50}, {"2.5", 2}, {"3.5", 4}, {" 7 ", 7}};
    for (const Case& c : cases) {
        prompts.clear();
        registers::editState = registers::editAdding;
        PluMenuHeader owner;
        frmAddEditMenus dialog(owner);
        show(dialog);
        EXPECT_EQ(QApplication::focusWidget(), dialog.MaskEdBoxMenu);
        type(dialog.MaskEdBoxMenu, QString::fromLatin1(c.typed));
        // Typing here first takes the focus from the number box, and that runs its range test.
        // After a refusal the focus is back on the number although the description has received
        // its text.
        type(dialog.txtDescription, "Mains");
        if (c.number < 0) {
            EXPECT_EQ(prompts.lastMessage(),
                      "Valid PLU Menu Numbers are between 1 and 50.  Please enter a valid number.")
                << c.typed << ": leaving the box runs the test";
            EXPECT_EQ(QApplication::focusWidget(), dialog.MaskEdBoxMenu);
        }
        // Ok has to repeat the test: a refused number still stands in its box, and the dialog must
        // not close with it.
        click(dialog.btOk);
        EXPECT_EQ(dialog.isVisible(), c.number < 0) << c.typed;
        if (c.number >= 0) {
            EXPECT_EQ(owner.MenuNumToAdd, c.number) << c.typed;
            EXPECT_EQ(owner.MenuDescToAdd, "Mains");
            EXPECT_FALSE(owner.bAddEditPluMenuCancelled);
        }
    }
}

TEST_F(HeaderDialogs, AnEmptyMenuNumberBeepsAndTheCloseBoxIsCancel) {
    registers::editState = registers::editAdding;
    PluMenuHeader owner;
    // A marker that must still be there after the beep and after the close, since neither may
    // write to the owner.
    owner.MenuNumToAdd = 9;
    frmAddEditMenus dialog(owner);
    show(dialog);
    click(dialog.btOk);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(beeps(), 1);
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(owner.bAddEditPluMenuCancelled);
    EXPECT_EQ(owner.MenuNumToAdd, 9);

    registers::editState = registers::editEditing;
    PluMenuHeader edited;
    frmAddEditMenus edit(edited);
    // 77 is above the limit of 50 but is accepted and handed back, unlike the condiment dialog,
    // where a locked number out of range stops Ok.
    edit.MaskEdBoxMenu->setText("77"); // never tested while editing
    edit.txtDescription->setText("Old");
    show(edit);
    EXPECT_EQ(edit.windowTitle(), "Edit PLU Menu");
    EXPECT_EQ(QApplication::focusWidget(), edit.txtDescription);
    type(edit.txtDescription, "New");
    click(edit.btOk);
    EXPECT_FALSE(edit.isVisible());
    EXPECT_EQ(edited.MenuNumToAdd, 77);
    EXPECT_EQ(edited.MenuDescToAdd, "New");
}
