// The free-key editor and its picker, driven offscreen through their named controls on a small
// database: rows bound to their keys through a sort, the register an edit goes to, and the picker's
// ways out.
#include "editors/keys/FreeKeys.h"
#include "editors/keys/KeysFormFixture.h"
#include "editors/keys/frFkeyEdit.h"
#include "editors/keys/frmFreeKeys.h"
#include "registers/RegSelect.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace {

using DB = KeysDatabase;
const QString kReg = QStringLiteral("000001");

// Register 1 has five keys whose codes are looked up in the function table of its type, 870. Both
// the functions and the keys go in out of name order, so an expected order in a test shows which
// sort produced it.
struct FreeKeysEditor : KeysFormFixture<frmFreeKeys>, ::testing::Test {
    FreeKeysEditor() {
        DB::setFunctions(QStringLiteral("FreeKeyFunction870"), {{257, "1     KEY"},
                                                                {258, "2     KEY"},
                                                                {2561, "TL/CASH"},
                                                                {1280, "SUB TOTAL"},
                                                                {65535, "INHIBIT"},
                                                                {24576, "CARD READ"}});
        addRegister(kReg, 870, QStringLiteral("Front"));
        DB::addFreeKey(kReg, 1, 2561);
        DB::addFreeKey(kReg, 2, 257);
        DB::addFreeKey(kReg, 3, 1280);
        DB::addFreeKey(kReg, 4, 258);
        DB::addFreeKey(kReg, 5, 4242); // no function of the model has this code
    }
    platform::FlexGrid* grid() const { return ctl<platform::FlexGrid>(QStringLiteral("vsFgFreeKeys")); }
    // One column of the data rows from top to bottom. Row 0 is the heading and is skipped.
    QStringList column(int col) const {
        QStringList out;
        for (int r = 1; r < grid()->Rows(); ++r)
            out << grid()->TextMatrix(r, col);
        return out;
    }
    void doubleClickRow(int row) { ::doubleClickRow(grid(), row); }
    void sortBy(int col) {
        // Emits the heading's signal in place of a real click, so no position on the heading has
        // to be worked out.
        grid()->horizontalHeader()->sectionClicked(col);
        QApplication::processEvents();
    }
};

// What the picker showed when it came up, and how it was left.
struct PickerSeen {
    QString key, function, highlighted;
    QStringList items;
};
// Must be called before the action that opens the picker. It records what the picker shows and
// then leaves it in the given way. `seen` is written to later, so it has to outlive the picker.
void answerPicker(PickerSeen& seen, const std::function<void(frFkeyEdit*)>& leave) {
    // `leave` is captured by value because the callers pass a lambda, which makes a temporary
    // std::function that is gone by the time the picker comes up.
    whenShown<frFkeyEdit>([&seen, leave](frFkeyEdit* p) {
        seen.key = p->lblCurrentKey->text();
        seen.function = p->lblCurrentFunction->text();
        // An item that is current but not selected is recorded as no highlight.
        seen.highlighted =
            p->lstKeyFunctions->currentItem() && p->lstKeyFunctions->currentItem()->isSelected()
                ? p->lstKeyFunctions->currentItem()->text()
                : QString();
        // The names are appended, so a PickerSeen used a second time still holds those of the
        // first.
        for (int i = 0; i < p->lstKeyFunctions->count(); ++i)
            seen.items << p->lstKeyFunctions->item(i)->text();
        // Last, since leaving closes the picker and its controls should be read before that.
        leave(p);
    });
}
// OK, and Cancel when OK left the picker open.
void ok(frFkeyEdit* p) {
    p->btOK->click();
    if (p->isVisible()) p->btCancel->click();
}
// Highlights the entry with exactly this name and confirms with Enter. The name must be in the
// list, as first() needs a match.
void choose(frFkeyEdit* p, const QString& function) {
    p->lstKeyFunctions->setCurrentItem(p->lstKeyFunctions->findItems(function, Qt::MatchExactly).first());
    QTest::keyClick(p->lstKeyFunctions, Qt::Key_Return);
}

TEST_F(FreeKeysEditor, ListsTheKeysInKeyOrderWithTheModelsNamesAndAnEmptyNameForAnUnknownCode) {
    open();
    EXPECT_EQ(combo("cbRegno")->currentText(), "000001 - Front");
    EXPECT_EQ(column(0), QStringList({"1", "2", "3", "4", "5"}));
    // Key 5 holds 4242, which the table doesn't know. It is still listed, with an empty name.
    EXPECT_EQ(column(1), QStringList({"TL/CASH", "1     KEY", "SUB TOTAL", "2     KEY", ""}));
    // The empty entry and the six functions, so that index 6 below is valid.
    ASSERT_GE(editors::keys::keyFunctionList.size(), 7);
    EXPECT_EQ(editors::keys::keyFunctionList[0], editors::keys::KeyFunctionEntry{})
        << "entry 0 is the empty entry";
    EXPECT_EQ(editors::keys::keyFunctionList[1].keyFunction, "1     KEY") << "entries from 1 in name order";
    EXPECT_EQ(editors::keys::keyFunctionList[6].keyFunction, "TL/CASH");
}

// After a sort the row number and the key number differ. The edit has to take the key from the row
// itself, or row 3 would change key 3.
TEST_F(FreeKeysEditor, AfterASortByFunctionTheThirdRowEditsItsOwnKeyAndWritesOnlyThatKeysValue) {
    DB::addRegister(QStringLiteral("000002"), 870);
    DB::addFreeKey(QStringLiteral("000002"), 1, 2561);
    open();
    sortBy(1);
    // By name: "", "1     KEY", "2     KEY", "SUB TOTAL", "TL/CASH": row 3 is key 4.
    ASSERT_EQ(grid()->TextMatrix(3, 0), "4");
    PickerSeen seen;
    answerPicker(seen, [](frFkeyEdit* p) { choose(p, "CARD READ"); });
    doubleClickRow(3);
    EXPECT_EQ(seen.key, "4");
    EXPECT_EQ(seen.function, "2     KEY");
    EXPECT_EQ(seen.highlighted, "2     KEY");
    EXPECT_EQ(seen.items.first(), "1     KEY") << "the empty entry is not listed";
    // Only key 4 has a new value, 24576 for CARD READ. The stored order is by key and doesn't
    // follow the sort of the grid.
    EXPECT_EQ(DB::freeKeys(kReg), QStringList({"1=2561", "2=257", "3=1280", "4=24576", "5=4242"}));
    EXPECT_EQ(DB::freeKeys("000002"), QStringList({"1=2561"}));
    EXPECT_EQ(grid()->TextMatrix(3, 1), "CARD READ");

    // The same key again: the picker now offers its new function as the current one.
    PickerSeen again;
    answerPicker(again, [](frFkeyEdit* p) { p->btCancel->click(); });
    doubleClickRow(3);
    EXPECT_EQ(again.function, "CARD READ");
}

TEST_F(FreeKeysEditor, CancelEscAndTheCloseBoxChangeNothingEvenAfterAnEarlierOk) {
    open();
    PickerSeen first;
    // An OK comes first so that a choice has already been handed back once. If a later Cancel took
    // up that old choice, key 2 would turn into INHIBIT.
    answerPicker(first, [](frFkeyEdit* p) { choose(p, "INHIBIT"); });
    doubleClickRow(1);
    ASSERT_EQ(DB::freeKeys(kReg).first(), "1=65535");

    const std::function<void(frFkeyEdit*)> exits[] = {
        [](frFkeyEdit* p) { p->btCancel->click(); },
        [](frFkeyEdit* p) { QTest::keyClick(p->lstKeyFunctions, Qt::Key_Escape); },
        [](frFkeyEdit* p) {
            p->lstKeyFunctions->setCurrentRow(0);
            p->close(); // the close box, with an entry highlighted
        }};
    for (const auto& leave : exits) {
        PickerSeen seen;
        answerPicker(seen, leave);
        doubleClickRow(2);
        // Index 1 is key 2, the row the picker was opened for.
        EXPECT_EQ(DB::freeKeys(kReg)[1], "2=257");
        EXPECT_EQ(grid()->TextMatrix(2, 1), "1     KEY");
    }
}

// OK with nothing highlighted hands back the empty entry: that is how a dealer clears a free key.
TEST_F(FreeKeysEditor, OkWithNothingHighlightedClearsTheKeyToKeyValueZero) {
    open();
    PickerSeen seen;
    answerPicker(seen, ok);
    doubleClickRow(5); // key 5's code has no name, so nothing is highlighted
    EXPECT_EQ(seen.highlighted, "");
    // The key stays in the table with value 0; it is not deleted.
    EXPECT_EQ(DB::freeKeys(kReg).last(), "5=0");
    EXPECT_EQ(grid()->TextMatrix(5, 1), "");
    EXPECT_TRUE(prompts.messages().isEmpty());

    // A key with a function, its highlight taken off: cleared the same way.
    answerPicker(seen, [](frFkeyEdit* p) {
        // This takes off the selection but leaves the current item in place, so OK has to go by
        // what is selected and not by what is current.
        p->lstKeyFunctions->clearSelection();
        ok(p);
    });
    doubleClickRow(1);
    EXPECT_EQ(DB::freeKeys(kReg).first(), "1=0");
    EXPECT_EQ(grid()->TextMatrix(1, 1), "");
}

TEST_F(FreeKeysEditor, TheRightClickMenuEditsTheRowUnderTheMouseAndNothingOnTheHeadingOrBelow) {
    open();
    auto* action = form->findChild<QAction*>(QStringLiteral("mnuEditFunction"));
    // The right click tells the form which row is meant. The menu it brings up is hidden again,
    // because the test triggers the action itself.
    const auto rightClick = [this](QPoint at) {
        QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, at);
        QApplication::processEvents();
        if (QWidget* menu = QApplication::activePopupWidget()) menu->hide();
    };
    rightClick(QPoint(5, grid()->viewport()->height() - 3)); // below the last row
    // Set up between the right click and the action. The flag is read after a wait, so that a
    // picker opening late would still be caught.
    const auto opened = leaveIfShown<frFkeyEdit>([](frFkeyEdit* p) { p->btCancel->click(); });
    action->trigger();
    QTest::qWait(400);
    EXPECT_FALSE(*opened) << "nothing to edit below the last row";

    PickerSeen seen;
    answerPicker(seen, [](frFkeyEdit* p) { choose(p, "SUB TOTAL"); });
    // Model row 1 is grid row 2 and so key 2.
    rightClick(grid()->visualRect(grid()->model()->index(1, 1)).center()); // row 2
    action->trigger();
    EXPECT_EQ(seen.key, "2");
    EXPECT_EQ(DB::freeKeys(kReg)[1], "2=1280");
}

// Picking a register normally loads its keys, but for type 0 the grid keeps the keys of the
// register before. An edit must then go to the register whose keys are on show and not to the one
// picked.
TEST_F(FreeKeysEditor, ARegisterWithoutKeysShowsTheNoDataTextAndATypeZeroRegisterLeavesTheKeysItsOwn) {
    addRegister(QStringLiteral("000002"), 870);
    addRegister(QStringLiteral("000003"), 0);
    DB::addFreeKey(QStringLiteral("000003"), 1, 257);
    open();
    pick(QStringLiteral("000002"));
    // With no keys the grid and its search help give way to the message, and picking register 1
    // below has to bring both back.
    EXPECT_FALSE(grid()->isVisible());
    EXPECT_FALSE(ctl<QLabel>("lblSearchHelp")->isVisible());
    EXPECT_TRUE(ctl<QLabel>("lblNoDatamessage")->isVisible());
    EXPECT_EQ(ctl<QLabel>("lblNoDatamessage")->text(),
              "There is no Free Key Data available to Edit for this ECR.");
    pick(kReg);
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_TRUE(ctl<QLabel>("lblSearchHelp")->isVisible());

    pick(QStringLiteral("000003"));
    // The program's current register has moved on to 000003 while the form still shows 000001, so
    // the two differ during the edit that follows.
    EXPECT_EQ(runstate::TlCt.regno, "000003");
    EXPECT_EQ(form->shownRegister(), kReg) << "the keys on show are still register 1's";
    PickerSeen seen;
    answerPicker(seen, [](frFkeyEdit* p) { choose(p, "TL/CASH"); });
    doubleClickRow(2);
    // Key 2 of the register on show gets 2561. Key 1 of 000003 keeps its 257, which shows that
    // nothing was written there.
    EXPECT_EQ(DB::freeKeys(kReg)[1], "2=2561");
    EXPECT_EQ(DB::freeKeys(QStringLiteral("000003")), QStringList({"1=257"}));
}

TEST_F(FreeKeysEditor, AModelWithoutAKeyFunctionTableListsItsKeysWithoutNames) {
    addRegister(QStringLiteral("000004"), 361);
    DB::addFreeKey(QStringLiteral("000004"), 7, 257);
    // The test is only worth something while the database has no function table for type 361, so
    // that is made sure of first.
    ASSERT_FALSE(db().tableExists(QStringLiteral("FreeKeyFunction361")));
    open();
    pick(QStringLiteral("000004"));
    EXPECT_EQ(column(0), QStringList({"7"}));
    EXPECT_EQ(column(1), QStringList({""}));
    PickerSeen seen;
    answerPicker(seen, ok);
    doubleClickRow(1);
    EXPECT_TRUE(seen.items.isEmpty());
    // With an empty list nothing can be highlighted, so OK clears key 7 to 0, as it does for a
    // list with no highlight.
    EXPECT_EQ(DB::freeKeys(QStringLiteral("000004")), QStringList({"7=0"})) << "OK on the empty list";
}

TEST_F(FreeKeysEditor, CloseRecordsTheRegisterAndTheCloseBoxDoesNot) {
    addRegister(QStringLiteral("000002"), 870);
    // Set before opening, because the form chooses its first register from it.
    registers::lastRegisterNumberUsed = QStringLiteral("000002");
    open();
    EXPECT_EQ(runstate::TlCt.regno, "000002") << "opens on the register used last";
    pick(kReg);
    form->close();
    // Register 1 was picked before the close box was used, but the value is still the one set at
    // the start.
    EXPECT_EQ(registers::lastRegisterNumberUsed, "000002");
    open();
    pick(kReg);
    // Escape acts as the Close button and records the register picked.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(registers::lastRegisterNumberUsed, kReg);
    EXPECT_FALSE(form->isVisible());
}

} // namespace

namespace {

TEST_F(FreeKeysEditor, AKeyDeletedSinceTheLoadIsEditedWithoutAnErrorAndWithoutAWrite) {
    open();
    // The row goes behind the form's back, after the grid was filled, so the grid still offers key
    // 2.
    DB::exec("DELETE FROM FreeKey WHERE RegisterNumber = ? AND KeyNumber = 2", {kReg});
    PickerSeen seen;
    answerPicker(seen, [](frFkeyEdit* p) { choose(p, "TL/CASH"); });
    doubleClickRow(2);
    EXPECT_EQ(grid()->TextMatrix(2, 1), "TL/CASH") << "the grid shows the choice until the next load";
    // The write finds no row for key 2 and adds none, so the other four keys are all that is
    // stored.
    EXPECT_EQ(DB::freeKeys(kReg), QStringList({"1=2561", "3=1280", "4=258", "5=4242"}));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

} // namespace
