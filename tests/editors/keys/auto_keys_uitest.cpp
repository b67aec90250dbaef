// The auto-key editor and its key-function picker, driven offscreen through their named controls on a
// small database: the quick-edit keys, the closing of gaps at Ok, the picker's groups, search and ways
// out, and the states around an edit.
#include "editors/keys/AutoKeys.h"
#include "editors/keys/KeysFormFixture.h"
#include "editors/keys/frAutoKeys.h"
#include "editors/keys/frmKeyFunction.h"
#include "registers/RegSelect.h"
#include "support/Screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

using DB = KeysDatabase;
const QString kReg = QStringLiteral("000001");

// Gives prefix1 to prefix25 as a comma-separated column list. It serves the Layout columns as well
// as the SKSN ones.
QString sksnColumns(const QString& prefix) {
    QStringList c;
    for (int i = 1; i <= 25; ++i)
        c << prefix + QString::number(i);
    return c.join(", ");
}

// Stores one auto key straight into the table. A short list of codes is filled up with 65535, the
// inhibit code, so a test names just the leading steps. RegType is 370 whatever the register's own
// type.
void addAutoKey(const QString& reg, int key, QList<int> codes) {
    while (codes.size() < 25)
        codes << 65535;
    platform::dao::Params row{reg, 370, key};
    QStringList marks{"?", "?", "?"};
    for (int i = 0; i < 25; ++i)
        row << codes[i];
    // All the codes come before all the layouts, matching the column order of the INSERT. Layouts
    // run from 100 to 124, so they can't be mistaken for step numbers. Each pass adds two marks,
    // one for a code and one for a layout, though the values went in by separate loops.
    for (int i = 0; i < 25; ++i) {
        row << 100 + i;
        marks << "?"
              << "?";
    }
    DB::exec("INSERT INTO tblAutoKey (RegisterNumber, RegType, KeyNumber, " + sksnColumns("SKSN") + ", " +
                 sksnColumns("Layout") + ") VALUES (" + marks.join(", ") + ")",
             row);
}

// Reads the codes from the table itself and not through the form, so a test sees what was really
// saved. Without a matching row the list comes back empty, so callers that use first() need the
// row to exist.
QList<int> storedCodes(const QString& reg, int key) {
    QList<int> out;
    platform::dao::Recordset rs = DB::db().OpenRecordset(
        "SELECT " + sksnColumns("SKSN") + " FROM tblAutoKey WHERE RegisterNumber = ? AND KeyNumber = ?",
        {reg, key});
    for (int i = 0; i < 25 && !rs.eof(); ++i)
        out << rs.value(i).toInt();
    return out;
}

// The constructor fills the database and leaves the form closed; each test calls open() itself,
// after adding any further registers, so that the form loads them.
struct AutoKeysEditor : KeysFormFixture<frAutoKeys>, ::testing::Test {
    AutoKeysEditor() {
        // setFunctions derives the group from the high byte of the code: 1537 / 256 = 6 puts
        // TL/CASH among the tender keys, and 24576 / 256 = 96 puts CARD READ in the smart-card
        // group.
        DB::setFunctions("FreeKeyFunction370", {{257, "1     KEY"},
                                                {258, "2     KEY"},
                                                {266, "00"},
                                                {1537, "TL/CASH"},
                                                {1538, "CHECK"},
                                                {1539, "CHARGE 10%"},
                                                {1280, "SUB TOTAL"},
                                                {65535, "INHIBIT"},
                                                {24576, "CARD READ"}});
        DB::setGroups("SKGs", {{1, "Numeric Keys"},
                               {6, "Tender Keys"},
                               {5, "Subtotal"},
                               {255, "Inhibit"},
                               {96, "Smart Card", true}});
        addRegister(kReg, 370, "Front");
        // Auto key 1 has gaps at steps 2 and 4 for the test of Ok; auto key 4 has none and shows
        // whether a save touches its neighbour.
        addAutoKey(kReg, 1, {257, 65535, 1537, 65535, 266});
        addAutoKey(kReg, 4, {1537, 258});
    }
    QPushButton* key(int i) const { return button(QString("cmdKey(%1)").arg(i)); }
    QStringList captions(int n) const {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << key(i)->text();
        return out;
    }
    // The keys are disabled until Edit is clicked, so this needs an edit under way. Events are
    // processed afterwards so that the focus has settled before a test looks at it.
    void typeOn(int i, const QString& text) {
        key(i)->setFocus();
        QTest::keyClicks(key(i), text);
        QApplication::processEvents();
    }
};

TEST_F(AutoKeysEditor, OkClosesTheGapsAndWritesTheTwentyFiveCodesAlone) {
    open();
    EXPECT_EQ(captions(5), QStringList({"1     KEY", "INHIBIT", "TL/CASH", "INHIBIT", "00"}));
    EXPECT_FALSE(key(1)->isEnabled());
    click(button("btEdit"));
    EXPECT_EQ(button("btEdit")->text(), "&Ok");
    EXPECT_FALSE(combo("cbRegno")->isEnabled());
    EXPECT_FALSE(combo("cboAutoKeyNum")->isEnabled());
    EXPECT_TRUE(key(1)->hasFocus());
    EXPECT_EQ(colour(key(1)), registers::duzuzYellow);
    // Replaces the 00 at step 5 with X, whose code 1024 is not among the functions set up for this
    // model. The quick-edit keys do not depend on that table.
    typeOn(5, "x");
    EXPECT_EQ(key(5)->text(), "X");
    EXPECT_TRUE(key(6)->hasFocus()) << "a quick-edit key moves on to the next keystroke";
    EXPECT_EQ(colour(key(5)), registers::duzuzWhite);
    typeOn(25, "t");
    EXPECT_EQ(key(25)->text(), "TL/CASH");
    EXPECT_TRUE(key(1)->hasFocus()) << "after the last keystroke the first";
    typeOn(7, "Q");
    EXPECT_TRUE(key(7)->hasFocus()) << "an unlisted character changes nothing";
    EXPECT_EQ(key(7)->text(), "INHIBIT");
    testsupport::saveShot(form.get(), "frAutoKeys-editing");

    // The same button now reads Ok, so this click saves. Steps 1, 3, 5 and 25 hold 257, 1537, 1024
    // and 1537; with the gaps closed they become steps 1 to 4 and the rest is 65535.
    click(button("btEdit"));
    QList<int> expected{257, 1537, 1024, 1537};
    while (expected.size() < 25)
        expected << 65535;
    EXPECT_EQ(storedCodes(kReg, 1), expected);
    EXPECT_EQ(captions(5), QStringList({"1     KEY", "TL/CASH", "X", "TL/CASH", "INHIBIT"}));
    // Layouts stay with their step when the codes move forward: the last one is still 100 + 24 =
    // 124, although its code has gone to step 4.
    EXPECT_EQ(
        value("SELECT Layout25 FROM tblAutoKey WHERE RegisterNumber = ? AND KeyNumber = 1", {kReg}).toInt(),
        124);
    EXPECT_EQ(
        value("SELECT RegType FROM tblAutoKey WHERE RegisterNumber = ? AND KeyNumber = 1", {kReg}).toInt(),
        370);
    EXPECT_EQ(storedCodes(kReg, 4).mid(0, 2), QList<int>({1537, 258}));
    EXPECT_FALSE(key(1)->isEnabled());
    EXPECT_EQ(button("btEdit")->text(), "&Edit");
    EXPECT_TRUE(combo("cboAutoKeyNum")->isEnabled());
    // Going to the other auto key and back makes the form read the row again. Before that, step 3
    // still showed the caption X from the keystroke typed.
    combo("cboAutoKeyNum")->setCurrentIndex(1);
    combo("cboAutoKeyNum")->setCurrentIndex(0);
    EXPECT_EQ(key(3)->text(), "0x0400") << "1024 is no function of this model: read back, it shows its code";
}

TEST_F(AutoKeysEditor, ThePickerOpensOnTheKeysGroupAndHandsBackTheChosenKey) {
    open();
    combo("cboAutoKeyNum")->setCurrentIndex(1); // auto key 4: 1537 first
    click(button("btEdit"));
    QStringList groups, keysShown;
    QString group, selected;
    // Set up before the click that opens the picker, because the picker is worked while that click
    // is still being handled. What it shows is copied into the locals above and checked once the
    // click returns.
    whenShown<frmKeyFunction>([&](frmKeyFunction* p) {
        for (int i = 0; i < p->List1->count(); ++i)
            groups << p->List1->item(i)->text();
        group = p->List1->currentItem() ? p->List1->currentItem()->text() : QString();
        for (int i = 0; i < p->List2->count(); ++i)
            keysShown << p->List2->item(i)->text();
        selected = p->List2->currentItem() ? p->List2->currentItem()->text() : QString();
        p->List2->setCurrentRow(p->List2->row(p->List2->findItems("CHECK", Qt::MatchExactly).first()));
        p->btOK->click();
    });
    click(key(1));
    EXPECT_EQ(groups, QStringList({"Inhibit", "Numeric Keys", "Subtotal", "Tender Keys"}))
        << "by description, without the smart-card group";
    // Key 1 holds 1537, whose group is 6, so the picker opens on Tender Keys with TL/CASH
    // selected. The list shows that group's three functions by name, not by code.
    EXPECT_EQ(group, "Tender Keys");
    EXPECT_EQ(keysShown, QStringList({"CHARGE 10%", "CHECK", "TL/CASH"}));
    EXPECT_EQ(selected, "TL/CASH");
    EXPECT_EQ(key(1)->text(), "CHECK");
    EXPECT_TRUE(key(2)->hasFocus());

    whenShown<frmKeyFunction>([](frmKeyFunction* p) { p->btCancel->click(); });
    click(key(2));
    EXPECT_EQ(key(2)->text(), "2     KEY");
    EXPECT_TRUE(key(2)->hasFocus()) << "a cancelled picker leaves the focus where it was";
    click(button("btEdit"));
    // The picked CHECK is stored as 1538, and the step whose picker was cancelled keeps 258.
    EXPECT_EQ(storedCodes(kReg, 4).mid(0, 2), QList<int>({1538, 258}));
}

// The picker's captions mark a letter, shown underlined and not as an ampersand: Alt and the letter
// move the focus to the caption's list or box.
TEST_F(AutoKeysEditor, ThePickersCaptionsAreMnemonicsOfTheirControls) {
    open();
    click(button("btEdit"));
    QList<QWidget*> reached;
    whenShown<frmKeyFunction>([&](frmKeyFunction* p) {
        // The cast in the first pair settles the element type of the list, so that the other two
        // controls convert to QWidget pointers.
        for (const auto& [caption, control] : {std::pair{"lblGroup", static_cast<QWidget*>(p->List1)},
                                               {"lblList", p->List2},
                                               {"lblSearch", p->tbSearch}})
            EXPECT_EQ(p->findChild<QLabel*>(caption)->buddy(), control) << caption;
        // Each letter leads to a different control from the one before, so a shortcut that did
        // nothing would leave a repeated entry in the list.
        for (Qt::Key key : {Qt::Key_L, Qt::Key_S, Qt::Key_G}) {
            QTest::keyClick(p, key, Qt::AltModifier);
            reached << QApplication::focusWidget();
        }
        EXPECT_EQ(reached, (QList<QWidget*>{p->List2, p->tbSearch, p->List1}));
        p->btCancel->click();
    });
    click(key(1));
    // Guards against the handler not having run at all, in which case the checks inside it would
    // have been skipped without a failure.
    EXPECT_EQ(reached.size(), 3);
}

TEST_F(AutoKeysEditor, ThePickersSearchIsLiteralAndOkWithoutAKeyIsRefused) {
    open();
    click(button("btEdit"));
    QStringList found, backToGroup;
    QString refusal;
    bool stillOpen = false;
    whenShown<frmKeyFunction>([&](frmKeyFunction* p) {
        QTest::keyClicks(p->tbSearch, "'");
        EXPECT_EQ(p->tbSearch->text(), "") << "the apostrophe is refused";
        // As a wildcard the percent sign would match every function; taken literally it finds just
        // CHARGE 10%.
        QTest::keyClicks(p->tbSearch, "%");
        for (int i = 0; i < p->List2->count(); ++i)
            found << p->List2->item(i)->text();
        // The group list is hidden while there is search text and returns once the box is cleared,
        // along with the keys of the group that was open before.
        EXPECT_FALSE(p->List1->isVisible());
        // Both the selection and the current row are cleared, so Ok finds no key whichever of the
        // two it looks at.
        p->List2->clearSelection();
        p->List2->setCurrentRow(-1);
        p->btOK->click();
        // Read while the picker is still open, to show that the refusal comes from Ok and not from
        // the closing further down.
        refusal = lastMessage();
        stillOpen = p->isVisible();
        p->tbSearch->clear();
        EXPECT_TRUE(p->List1->isVisible());
        for (int i = 0; i < p->List2->count(); ++i)
            backToGroup << p->List2->item(i)->text();
        p->close(); // the close box counts as Cancel
    });
    click(key(2)); // INHIBIT: group 255
    EXPECT_EQ(found, QStringList({"CHARGE 10%"}));
    EXPECT_EQ(refusal, "You must select a key from the Key List");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(backToGroup, QStringList({"INHIBIT"}));
    EXPECT_EQ(key(2)->text(), "INHIBIT");
    EXPECT_EQ(prompts.asked().last().kind, platform::ScriptedPrompter::Kind::MsgBox);
}

TEST_F(AutoKeysEditor, AModelWithoutKeyGroupsListsNoGroupsButStillSearches) {
    addRegister("000002", 362);
    // The table must exist before setFunctions, which starts by deleting its rows.
    DB::exec(
        "CREATE TABLE FreeKeyFunction362 (RegType SMALLINT, KeyFunction TEXT(255), KeyValue LONG, SKG LONG)");
    DB::setFunctions("FreeKeyFunction362", {{2561, "TL/CASH"}, {65535, "INHIBIT"}});
    addAutoKey("000002", 1, {2561});
    open();
    pick("000002");
    click(button("btEdit"));
    // T has no code on a 362, so the step keeps its caption and the focus does not move on, just
    // as with an unlisted character.
    typeOn(2, "T");
    EXPECT_EQ(key(2)->text(), "INHIBIT") << "no TL/CASH code is known for this model";
    EXPECT_TRUE(key(2)->hasFocus());
    // Starts at -1 so that the 0 expected below can come only from the picker's own empty list.
    int groups = -1;
    QStringList found;
    whenShown<frmKeyFunction>([&](frmKeyFunction* p) {
        groups = p->List1->count();
        // Lower case on purpose: the search has to find TL/CASH regardless of case.
        QTest::keyClicks(p->tbSearch, "tl");
        for (int i = 0; i < p->List2->count(); ++i)
            found << p->List2->item(i)->text();
        p->List2->setCurrentRow(0);
        p->btOK->click();
    });
    click(key(2));
    EXPECT_EQ(groups, 0);
    EXPECT_EQ(found, QStringList({"TL/CASH"}));
    EXPECT_EQ(key(2)->text(), "TL/CASH");
}

// The second register gets no auto key rows. Picking it must empty the form, and picking the first
// again must bring back Edit and both of its auto keys, so the blank state does not stick.
TEST_F(AutoKeysEditor, NoDataBlanksTheKeysAndEditWaitsForAnAutoKey) {
    addRegister("000002", 370);
    open();
    pick("000002");
    EXPECT_EQ(captions(3), QStringList({"", "", ""}));
    EXPECT_FALSE(button("btEdit")->isEnabled());
    EXPECT_FALSE(combo("cboAutoKeyNum")->isEnabled());
    EXPECT_TRUE(ctl<QLabel>("lblNoData")->text().startsWith("There is no Auto Key data for this ECR."));
    pick(kReg);
    EXPECT_TRUE(button("btEdit")->isEnabled());
    EXPECT_EQ(combo("cboAutoKeyNum")->count(), 2);
}

// The edit is dropped both on screen and in the table, and the list of auto keys still holds both
// entries, not just the one being edited.
TEST_F(AutoKeysEditor, CancelBringsTheStoredCodesBackAndKeepsTheWholeList) {
    open();
    click(button("btEdit"));
    typeOn(1, "9");
    click(button("btCancel"));
    EXPECT_EQ(key(1)->text(), "1     KEY");
    EXPECT_EQ(storedCodes(kReg, 1).first(), 257);
    EXPECT_EQ(combo("cboAutoKeyNum")->count(), 2);
    EXPECT_TRUE(combo("cboAutoKeyNum")->isEnabled());
    EXPECT_FALSE(key(1)->isEnabled());
    EXPECT_EQ(registers::editState, registers::editBrowsing);
}

TEST_F(AutoKeysEditor, ClosingWhileEditingAsksAndNoKeepsTheEdit) {
    // This variable is global and outlives the form, so it is emptied first; the last check relies
    // on finding it still empty.
    registers::lastRegisterNumberUsed.clear();
    open();
    click(button("btEdit"));
    typeOn(1, "2");
    // The answer is queued before close(), which asks its question at once. No keeps the form open
    // with the typed 2 in place; Yes closes it and leaves the stored 257 alone.
    prompts.answerMsg(platform::vbNo);
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(lastMessage(), "You have pending edits.  Do you want to abandon them?");
    EXPECT_EQ(key(1)->text(), "2     KEY");
    prompts.answerMsg(platform::vbYes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(storedCodes(kReg, 1).first(), 257);
    EXPECT_EQ(registers::lastRegisterNumberUsed, "") << "the close box does not record the register";
}

TEST_F(AutoKeysEditor, CloseAndEscRecordTheRegisterShown) {
    addRegister("000002", 370, "Back");
    registers::lastRegisterNumberUsed = "000002";
    open();
    EXPECT_EQ(combo("cbRegno")->currentText(), "000002 - Back") << "opens on the register used last";
    pick(kReg);
    click(button("btClose"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(registers::lastRegisterNumberUsed, kReg);
    // The form opens again on the register just recorded, 000001, so picking 000002 is a real
    // change and Esc has something new to record.
    open();
    pick("000002");
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(registers::lastRegisterNumberUsed, "000002");
    registers::lastRegisterNumberUsed.clear(); // the editors of the next tests open on their first register
}

} // namespace
