// The condiment-table and PLU-menu editors with their dialogs and the picker, driven offscreen through
// their named controls on a small database.
#include "editors/EditorFormFixture.h"
#include "editors/ModalWindows.h"
#include "editors/condiments/CondimentsFixture.h"
#include "editors/condiments/SlotBlocks.h"
#include "editors/condiments/frmAddEditCondos.h"
#include "editors/condiments/frmAddEditMenus.h"
#include "editors/condiments/frmCondiments.h"
#include "editors/condiments/frmPluLookup.h"
#include "editors/condiments/frmPluMenus.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/EditState.h"
#include "registers/RegSelect.h"
#include "runstate/comms_t.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace editors::condiments;

namespace {

const QString kReg = QStringLiteral("000001");
// Short alias so that expected slot lists stay readable; an `E` in a list stands for one stored
// but unfilled slot.
const QString E = kEmptySlot;

// The click is delivered synchronously, so when it opens a modal dialog this call returns only
// after that dialog has closed. Anything that must happen inside the dialog therefore has to be
// armed with `whenShown` before the click.
void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
}

// Aims three pixels above the viewport's bottom edge. That spot is empty only while the rows don't
// fill the grid, so use it on grids with few rows.
void doubleClickBelowRows(platform::FlexGrid* grid) {
    const QPoint below(5, grid->viewport()->height() - 3);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, below);
    QApplication::processEvents();
}

// Replaces the box's content through real key events, so the box's own input handling sees every
// character. Empty `text` sends nothing after the Backspace, which is how callers leave a field
// blank.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Picks the picker's rows whose first column reads each of `values`, then closes it.
void pickAndClose(QStringList values) {
    // This only arms the handler, and the caller's next click or double-click opens the picker.
    // `values` is captured by copy because the handler runs after this function has returned.
    whenShown<frmPluLookup>([values](frmPluLookup* picker) {
        for (const QString& v : values) {
            // The heading occupies row 0, so a usable match is above it. The check doesn't stop
            // the handler, which goes on and still gets to close the picker after a failed lookup.
            const int row = picker->vsFgPluLookup->FindRow(v, 1, 0);
            EXPECT_GT(row, 0) << v.toStdString();
            doubleClickRow(picker->vsFgPluLookup, row);
        }
        // When the picker was opened to replace a single slot it closes itself after one pick, and
        // there is no Close button left to press.
        if (picker->isVisible()) click(picker->cmdClose);
    });
}

// Each test starts with two registers of type 360, their file directories and three products. It
// adds its own slot rows, sets `lastRegisterNumberUsed` if it needs a particular register, and
// then calls `open`, before which both form pointers are null. Dialog handlers and prompt answers
// are queued before the click that needs them. Results are checked both in the grids and in the
// database, since the two could disagree.
struct SlotEditors : ::testing::Test, CondimentsDatabase {
    std::unique_ptr<frmCondiments> condiments;
    std::unique_ptr<frmPluMenus> menus;

    SlotEditors() {
        // These values are global or static and outlive the forms and the tests that set them.
        // Without the reset, one test's last-added slot or register would steer the row or
        // register selected in the next.
        registers::editState = 0;
        frmCondiments::LastCondoPluAdded.clear();
        frmPluMenus::LastMenuPluAdded.clear();
        registers::lastRegisterNumberUsed.clear();
        runstate::TlCt.pluCodeDigits = 14;
        addRegister(kReg, 360, "Bar");
        addRegister("000002", 360, "Cafe");
        for (const QString& r : {kReg, QStringLiteral("000002")}) {
            // The editors depend on the entry for file 17: registers that lack it get a slot count
            // of 0 and can't add tables or menus, which later tests arrange by leaving it out.
            addFds(r, 17, 7, {10});
            addFds(r, 20, 0, {29});  // (29 - 1) / 7: 4 slots
            addFds(r, 171, 0, {35}); // 35 / 7: 5 slots
        }
        addProduct("123", "Chips");
        addProduct("456", "Peas");
        addProduct("789", "Gravy");
    }
    // The body runs before the members and bases are destroyed, so the forms are hidden and then
    // deleted while the database fixture still exists.
    ~SlotEditors() override {
        if (condiments) condiments->hide();
        if (menus) menus->hide();
        registers::editState = 0;
    }
    // Builds a new form on every call. If `form` already holds one, the old form is destroyed only
    // after the new one is constructed, so whatever carries over between showings must live
    // outside the form object. The result of the exposure wait is discarded, so a timeout there
    // doesn't fail the test by itself.
    template <class F> void open(std::unique_ptr<F>& form) {
        form = std::make_unique<F>();
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        QApplication::processEvents();
    }
    // Text of one column from row 1 down, leaving out the heading in row 0. A grid without data
    // rows gives an empty list.
    static QStringList rows(platform::FlexGrid* grid, int column) {
        QStringList out;
        for (int r = 1; r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, column);
        return out;
    }
    // Reads the stored codes of one table from the database instead of the grid, so a test notices
    // an editor that updates its display but not its rows. The list has one entry per stored slot.
    QStringList condimentCodes(int table, const QString& reg = kReg) {
        return SlotBlocks(db(), condimentSlots()).codes(reg, table);
    }
    QStringList menuCodes(int menu, const QString& reg = kReg) {
        return SlotBlocks(db(), menuSlots()).codes(reg, menu);
    }
    // Arms the dialog handler and then presses Add, so on return the dialog is closed and the
    // outcome can be checked. It works only while Add refers to tables, not after a click into the
    // slot grid. The values are copied into the handler, and a refused number shows up in
    // `prompts`.
    void addCondimentTable(const QString& number, const QString& link, const QString& description) {
        whenShown<frmAddEditCondos>([=](frmAddEditCondos* d) {
            typeInto(d->MaskEdBoxTable, number);
            typeInto(d->MaskEdBoxNextTable, link);
            typeInto(d->txtDescription, description);
            click(d->btOk);
        });
        click(condiments->btAdd);
    }
    // Add on the menu list: the menu's number and, when given, its description.
    void addMenu(const QString& number, const QString& description = {}) {
        whenShown<frmAddEditMenus>([=](frmAddEditMenus* d) {
            typeInto(d->MaskEdBoxMenu, number);
            // Without a description the box isn't touched at all, so it keeps what the dialog put
            // there; typing an empty string would clear it.
            if (!description.isEmpty()) typeInto(d->txtDescription, description);
            click(d->btOk);
        });
        click(menus->btAdd);
    }
};

} // namespace

// Runs one editing session from start to end, and each block relies on the rows and the selection
// the block before it left behind. Inserting or reordering steps changes the row numbers used
// further down.
TEST_F(SlotEditors, TheCondimentEditorAddsTablesAndFillsAndEmptiesTheirSlots) {
    registers::lastRegisterNumberUsed = "000002";
    open(condiments);
    EXPECT_EQ(condiments->cbRegno->currentText(), "000002") << "the last register used";
    EXPECT_EQ(condiments->lblRegisterName->text(), "Cafe");
    EXPECT_EQ(condiments->slotCount(), 4);
    // Moves from the preselected 000002 to the first combo entry, 000001. The remaining steps work
    // on that register, and the final check expects it to be the one recorded.
    condiments->cbRegno->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(runstate::TlCt.regno, kReg);
    EXPECT_EQ(condiments->btAdd->text(), "&Add Table");
    EXPECT_FALSE(condiments->btEdit->isEnabled()) << "no tables yet";

    addCondimentTable("5", "9", "Sauces");
    // Adding a table writes all its slots at once, here four empty ones, matching the slot count
    // of 4 from the directory entry.
    EXPECT_EQ(condimentCodes(5), QStringList(4, E));
    EXPECT_EQ(rows(condiments->vsFgCondTables, 0), QStringList{"5"});
    EXPECT_EQ(rows(condiments->vsFgCondTables, 2), QStringList{"Sauces"});
    EXPECT_EQ(rows(condiments->vsFgCondPlus, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_TRUE(condiments->btEdit->isEnabled());

    addCondimentTable("2", "", "Dips");
    // The grid is ordered by table number, not by time of adding, so table 2 lands above table 5.
    // Later steps count on table 2 being row 1.
    EXPECT_EQ(rows(condiments->vsFgCondTables, 0), (QStringList{"2", "5"}));
    EXPECT_EQ(condiments->vsFgCondTables->TextMatrix(condiments->vsFgCondTables->Row(), 0), "2")
        << "the new table selected";
    // A blank link reads back as 0. `toInt` would also turn a NULL into 0, so this doesn't tell
    // the two apart.
    EXPECT_EQ(value("SELECT CondoLink FROM CondimentTables WHERE CondoTable = 2 AND CondoPluSeq = 1").toInt(),
              0);

    addCondimentTable("5", "", "Again");
    EXPECT_EQ(prompts.lastMessage(), "Condiment Table 5 already exists.");
    EXPECT_EQ(prompts.messages().last().title, "Add Table Result");
    // The refused add moves the selection from table 2 to the existing table 5, and the slot steps
    // that follow work on table 5 because of it.
    EXPECT_EQ(condiments->vsFgCondTables->TextMatrix(condiments->vsFgCondTables->Row(), 0), "5");
    EXPECT_EQ(condimentCodes(5), QStringList(4, E)) << "nothing written";

    // Slot mode: fill table 5 by picker double-clicks.
    click(condiments->vsFgCondPlus->viewport());
    // Clicking into the slot grid is what switches the buttons: Add now adds PLUs to the current
    // table, and Edit is hidden because it serves tables only.
    EXPECT_EQ(condiments->btAdd->text(), "&Add PLU");
    EXPECT_FALSE(condiments->btEdit->isVisible());
    pickAndClose({"123", "456"});
    click(condiments->btAdd);
    // Picks go into the free slots in order: 123 into slot 1, 456 into slot 2, while slots 3 and 4
    // stay empty.
    EXPECT_EQ(condimentCodes(5), (QStringList{pluSlotCode("123"), pluSlotCode("456"), E, E}));
    EXPECT_EQ(condiments->LastCondoPluAdded, pluSlotCode("456"));
    EXPECT_EQ(condiments->vsFgCondPlus->TextMatrix(condiments->vsFgCondPlus->Row(), 1), pluSlotCode("456"));
    EXPECT_EQ(rows(condiments->vsFgCondPlus, 2), (QStringList{"Chips", "Peas", "", ""}));

    // Replace slot 1 by a double-click on it.
    pickAndClose({"789"});
    doubleClickRow(condiments->vsFgCondPlus, 1);
    EXPECT_EQ(condimentCodes(5), (QStringList{pluSlotCode("789"), pluSlotCode("456"), E, E}));
    EXPECT_EQ(registers::editState, 0);

    // Delete the PLU of slot 1: the question shows the last six characters; the header stays on slot 1.
    click(condiments->vsFgCondPlus->viewport());
    // The row is set after the click, because a click in the middle of the viewport may move the
    // current row itself.
    condiments->vsFgCondPlus->setRow(1);
    // The answer has to be queued first, since the question is asked and answered while the click
    // on Delete is still running.
    prompts.answerMsg(platform::vbYes);
    click(condiments->btDelete);
    EXPECT_EQ(prompts.lastMessage(), "Please confirm that you wish to delete the current PLU [000789].");
    // The later codes move up, so used slots stay contiguous: 789, 456, E, E becomes 456, E, E, E.
    // The number of stored slots remains four.
    EXPECT_EQ(condimentCodes(5), (QStringList{pluSlotCode("456"), E, E, E}));
    // The table's description is stored with sequence 1. Closing the gap must therefore move the
    // codes alone; moving or deleting whole rows would lose "Sauces".
    EXPECT_EQ(
        value("SELECT CondoDesc FROM CondimentTables WHERE CondoTable = 5 AND CondoPluSeq = 1").toString(),
        "Sauces");
    // Slot 3 is already empty, so Delete only reports that. No question is asked, and no answer is
    // queued for one.
    condiments->vsFgCondPlus->setRow(3);
    click(condiments->btDelete);
    EXPECT_EQ(prompts.lastMessage(), "Condiment PLU 3 has already been deleted.");

    // Delete table 2 from the tables grid.
    click(condiments->vsFgCondTables->viewport());
    condiments->vsFgCondTables->setRow(1);
    prompts.answerMsg(platform::vbYes);
    click(condiments->btDelete);
    EXPECT_EQ(prompts.lastMessage(),
              "Please confirm that you wish to delete the current Condiment Table [2].");
    EXPECT_EQ(rows(condiments->vsFgCondTables, 0), QStringList{"5"});

    // Escape has to act like the Close button here. Closing through the window's close box records
    // no register, as the next test shows.
    QTest::keyClick(condiments.get(), Qt::Key_Escape);
    EXPECT_FALSE(condiments->isVisible());
    EXPECT_EQ(registers::lastRegisterNumberUsed, kReg) << "Close (Esc) records the register";
}

TEST_F(SlotEditors, AddTableNeedsTheDirectoryAndTheCloseBoxRecordsNothing) {
    addRegister("000003", 360);
    addFds("000003", 20, 0, {29}); // no PLU file
    registers::lastRegisterNumberUsed = "000003";
    open(condiments);
    EXPECT_EQ(condiments->slotCount(), 0);
    click(condiments->btAdd);
    EXPECT_TRUE(
        prompts.lastMessage().startsWith("Sorry, there has been no File Data Structure (FDS) retrieved"));
    EXPECT_EQ(prompts.messages().last().title, "Adding Condiment Table");
    EXPECT_FALSE(SlotBlocks(db(), condimentSlots()).anyRows("000003"));
    // A marker that is neither the open register nor any seeded one. Had the close box recorded
    // the register, the value would have changed to 000003.
    registers::lastRegisterNumberUsed = "999999";
    condiments->close();
    EXPECT_EQ(registers::lastRegisterNumberUsed, "999999");
}

TEST_F(SlotEditors, DoubleClicksOnTheTablesGrid) {
    open(condiments);
    // The grid is still empty, so the double-click meets no row and must open the dialog for
    // adding. Cancelling has to bring `editState` back to 0 as well.
    whenShown<frmAddEditCondos>([](frmAddEditCondos* d) {
        EXPECT_EQ(d->windowTitle(), "Add Condiment Table");
        click(d->btCancel);
    });
    doubleClickBelowRows(condiments->vsFgCondTables);
    EXPECT_EQ(registers::editState, 0);
    addCondimentTable("3", "1", "Hot");
    whenShown<frmAddEditCondos>([](frmAddEditCondos* d) {
        EXPECT_EQ(d->windowTitle(), "Edit Condiment Table");
        EXPECT_EQ(d->MaskEdBoxTable->text(), "3");
        typeInto(d->txtDescription, "Hotter");
        click(d->btOk);
    });
    doubleClickRow(condiments->vsFgCondTables, 1);
    EXPECT_EQ(rows(condiments->vsFgCondTables, 2), QStringList{"Hotter"});
}

// Enter presses Edit until an edit is confirmed; a cancelled edit leaves it so.
TEST_F(SlotEditors, AConfirmedEditLeavesEnterPressingNothing) {
    open(condiments);
    addCondimentTable("3", "1", "Hot");
    // Focus is put on the tables grid before each Return, so the key reaches the form from the
    // same place every time and what it does depends only on the form's default button.
    const auto enterOnTables = [this] {
        condiments->vsFgCondTables->setFocus();
        QApplication::processEvents();
        QTest::keyClick(condiments->vsFgCondTables, Qt::Key_Return);
        QApplication::processEvents();
    };
    whenShown<frmAddEditCondos>([](frmAddEditCondos* d) { click(d->btCancel); });
    enterOnTables();
    EXPECT_EQ(condiments->defaultButton(), condiments->btEdit);
    whenShown<frmAddEditCondos>([](frmAddEditCondos* d) {
        EXPECT_EQ(d->windowTitle(), "Edit Condiment Table");
        typeInto(d->txtDescription, "Hotter");
        click(d->btOk);
    });
    enterOnTables();
    EXPECT_EQ(rows(condiments->vsFgCondTables, 2), QStringList{"Hotter"});
    // No dialog is expected this time. The handler is there to cancel one that opens anyway, which
    // would otherwise block the test in its modal loop; the returned flag records whether that
    // happened.
    const auto opened = leaveIfShown<frmAddEditCondos>([](frmAddEditCondos* d) { click(d->btCancel); });
    enterOnTables();
    // Allows time for a late dialog before the flag is read, as an immediate check could pass too
    // early.
    QTest::qWait(400);
    EXPECT_FALSE(*opened) << "no Enter button after the confirmed edit";
    condiments->hide();

    addSlot("PluMenuPreset", kReg, 2, 1, E, "Mains");
    open(menus);
    whenShown<frmAddEditMenus>([](frmAddEditMenus* d) {
        typeInto(d->txtDescription, "Starters");
        click(d->btOk);
    });
    click(menus->btEdit);
    EXPECT_EQ(rows(menus->vsFgMenus, 1), QStringList{"Starters"});
    // The menu editor follows the same rule: after a confirmed edit no button answers Enter.
    EXPECT_EQ(menus->defaultButton(), nullptr);
}

// What the picker placed last is both editors' last-added entry, kept from one showing to the next: an
// Add that places nothing selects its slot row.
TEST_F(SlotEditors, ThePickersLastItemIsKeptForBothEditors) {
    // The table is stored with three slots although the directory allows four. The editor works
    // with the rows that exist, so the expected list below has three entries.
    addSlot("CondimentTables", kReg, 1, 1, E, "Dips");
    addSlot("CondimentTables", kReg, 1, 2, E);
    addSlot("CondimentTables", kReg, 1, 3, E);
    open(condiments);
    click(condiments->vsFgCondPlus->viewport());
    pickAndClose({"123", "456"});
    click(condiments->btAdd);
    EXPECT_EQ(condimentCodes(1), (QStringList{pluSlotCode("123"), pluSlotCode("456"), E}));
    condiments->hide();

    open(condiments);
    click(condiments->vsFgCondPlus->viewport());
    // An empty list closes the picker without a pick, so the row selected afterwards can come only
    // from the remembered code. That code is 456, which sits in slot 2.
    pickAndClose({});
    click(condiments->btAdd);
    EXPECT_EQ(condiments->vsFgCondPlus->Row(), 2) << "the slot placed last in the earlier showing";
    condiments->hide();

    // The menu holds the same two codes in the same order, so the code remembered from the
    // condiment picker, 456, is found in slot 2 here too. No menu pick has been made in this test.
    addSlot("PluMenuPreset", kReg, 2, 1, pluSlotCode("123"), "Mains");
    addSlot("PluMenuPreset", kReg, 2, 2, pluSlotCode("456"));
    addSlot("PluMenuPreset", kReg, 2, 3, E);
    open(menus);
    click(menus->vsFgMenuLinks->viewport());
    pickAndClose({});
    click(menus->btAdd);
    EXPECT_EQ(menus->vsFgMenuLinks->Row(), 2) << "the PLU the condiment picker placed last";
}

// The editor and its picker work on the register chosen in the editor, whatever the comms record names
// meanwhile.
TEST_F(SlotEditors, ThePickerFillsTheEditorsRegister) {
    open(condiments);
    condiments->cbRegno->setCurrentIndex(0);
    QApplication::processEvents();
    addCondimentTable("5", "", "Sauces");
    // Changed behind the open editor's back, while its combo still shows 000001. Code that took
    // the register from the comms record at this point would write to 000002, which the last check
    // rules out.
    runstate::TlCt.regno = QStringLiteral("000002");
    click(condiments->vsFgCondPlus->viewport());
    pickAndClose({"123"});
    click(condiments->btAdd);
    EXPECT_EQ(condimentCodes(5), (QStringList{pluSlotCode("123"), E, E, E}));
    EXPECT_FALSE(SlotBlocks(db(), condimentSlots()).anyRows("000002"));
}

// Add and Edit work on the grid their captions name, whatever the captions' wording.
TEST_F(SlotEditors, RewordedCaptionsChangeNothing) {
    open(condiments);
    // Add and Edit serve either the tables or the slots depending on the active grid. A handler
    // that chose by comparing the button's text would take the wrong branch after this change.
    condiments->btAdd->setText(QStringLiteral("&New Table"));
    addCondimentTable("3", "1", "Hot");
    EXPECT_EQ(rows(condiments->vsFgCondTables, 0), QStringList{"3"});
    condiments->btEdit->setText(QStringLiteral("&Change"));
    whenShown<frmAddEditCondos>([](frmAddEditCondos* d) {
        typeInto(d->txtDescription, "Hotter");
        click(d->btOk);
    });
    click(condiments->btEdit);
    EXPECT_EQ(rows(condiments->vsFgCondTables, 2), QStringList{"Hotter"});
}

TEST_F(SlotEditors, ModelsThatKeepTheirTablesHaveTheButtonsDisabled) {
    addRegister("000130", 130);
    addFds("000130", 20, 0, {29});
    addFds("000130", 171, 0, {35});
    // One stored slot is enough for the double-click below to have a target, and it is why the
    // expected code list has a single entry.
    addSlot("PluMenuPreset", "000130", 1, 1, E, "Only");
    registers::lastRegisterNumberUsed = "000130";
    open(condiments);
    EXPECT_FALSE(condiments->btAdd->isEnabled());
    EXPECT_FALSE(condiments->btDelete->isEnabled());
    EXPECT_TRUE(condiments->btClose->isEnabled());
    condiments->hide();

    open(menus);
    EXPECT_FALSE(menus->btAdd->isEnabled());
    EXPECT_FALSE(menus->btEdit->isEnabled());
    // A double-click still fills a slot.
    pickAndClose({"123"});
    // The double-click opens the picker without going through the disabled buttons, so disabling
    // them doesn't stop a slot from being filled.
    doubleClickRow(menus->vsFgMenuLinks, 1);
    EXPECT_EQ(menuCodes(1, "000130"), QStringList{pluSlotCode("123")});
}

TEST_F(SlotEditors, TheMenuEditorAddsMenusAndLinksAndDeletesThem) {
    open(menus);
    EXPECT_EQ(menus->slotCount(), 5);
    addMenu("7", "Sides");
    addMenu("2", "Mains");
    EXPECT_EQ(rows(menus->vsFgMenus, 0), (QStringList{"2", "7"}));
    EXPECT_EQ(menuCodes(2), QStringList(5, E));
    // Two menus of five slots make 10 rows, and filtering on the type shows that each row also
    // carries the register's type, 360.
    EXPECT_EQ(value("SELECT count(*) FROM PluMenuPreset WHERE RegType = 360").toInt(), 10);
    EXPECT_EQ(rows(menus->vsFgMenuLinks, 2), QStringList(5, ""));

    // Menu 2 current: add a product, then a link to menu 7 from the menu list.
    click(menus->vsFgMenuLinks->viewport());
    EXPECT_EQ(menus->btAdd->text(), "&Add Link");
    whenShown<frmPluLookup>([](frmPluLookup* picker) {
        EXPECT_EQ(picker->windowTitle(), "Add PLU's to Menu 2 [ECR 000001]");
        doubleClickRow(picker->vsFgPluLookup, picker->vsFgPluLookup->FindRow("123", 1, 0));
        EXPECT_EQ(picker->lblLastAdded->text(), "Last PLU Added was 123");
        // The option button swaps the picker's list from products to menus within the same
        // showing. Rows have to be looked up again after it, because row numbers from the product
        // list no longer apply.
        click(picker->optAddPlus[1]);
        EXPECT_EQ(picker->windowTitle(), "Add Menus to Menu 2 [ECR 000001]");
        doubleClickRow(picker->vsFgPluLookup, picker->vsFgPluLookup->FindRow("7", 1, 0));
        EXPECT_EQ(picker->lblLastAdded->text(), "Last Menu Added was 7");
        click(picker->cmdClose);
    });
    click(menus->btAdd);
    // A link shares the slot list with the products. Menu 7 is stored as `FC` followed by the
    // zero-padded number, and the grid and the last-added entry show only its last two characters,
    // `07`.
    EXPECT_EQ(menuCodes(2), (QStringList{pluSlotCode("123"), "FC000000000007", E, E, E}));
    EXPECT_EQ(menus->LastMenuPluAdded, "07");
    EXPECT_EQ(rows(menus->vsFgMenuLinks, 1).mid(0, 2), (QStringList{pluSlotCode("123"), "07"}));
    EXPECT_EQ(rows(menus->vsFgMenuLinks, 3).mid(0, 2), (QStringList{"Chips", "Menu - Sides"}));
    EXPECT_EQ(menus->vsFgMenuLinks->Row(), 2) << "the entry placed last selected";

    // Fill slot 5 by double-click: it moves up behind the used slots.
    pickAndClose({"456"});
    // Slots 1 and 2 are in use, so 456 ends up in slot 3 although slot 5 was clicked. Leaving it
    // in slot 5 would put a gap between the used slots.
    doubleClickRow(menus->vsFgMenuLinks, 5);
    EXPECT_EQ(menuCodes(2), (QStringList{pluSlotCode("123"), "FC000000000007", pluSlotCode("456"), E, E}));

    // Delete the link to menu 7 (kind "Next Menu", its two characters).
    menus->vsFgMenuLinks->setRow(2);
    prompts.answerMsg(platform::vbYes);
    click(menus->btDelete);
    EXPECT_EQ(prompts.lastMessage(), "Please confirm that you wish to delete the current Next Menu [07].");
    EXPECT_EQ(menuCodes(2), (QStringList{pluSlotCode("123"), pluSlotCode("456"), E, E, E}));
    // As with condiment tables, the menu's description is stored with sequence 1 and has to
    // survive when codes move up.
    EXPECT_EQ(value("SELECT MenuDesc FROM PluMenuPreset WHERE MenuNumber = 2 AND MenuPluSeq = 1").toString(),
              "Mains");

    // Delete menu 7 from the menu grid.
    click(menus->vsFgMenus->viewport());
    // Menus are listed by number, so row 2 is menu 7. Deleting it leaves menu 2 as the only row,
    // which is selected again below for the screenshot.
    menus->vsFgMenus->setRow(2);
    prompts.answerMsg(platform::vbYes);
    click(menus->btDelete);
    EXPECT_EQ(prompts.lastMessage(),
              "Please confirm that you wish to delete the current PLU Menu Preset [7].");
    EXPECT_EQ(rows(menus->vsFgMenus, 0), QStringList{"2"});

    menus->vsFgMenus->setRow(1);
    testsupport::saveShot(menus.get(), "frmPluMenus");
    click(menus->btClose);
    EXPECT_EQ(registers::lastRegisterNumberUsed, kReg);
}

// The menu editor's refusals and questions, each with its words and title.
TEST_F(SlotEditors, TheMenuEditorsMessages) {
    addRegister("000003", 360);
    addFds("000003", 171, 0, {35}); // no PLU file: N is 0
    // A stored menu doesn't help here: with a slot count of 0, adding is refused even though the
    // register already has one.
    addSlot("PluMenuPreset", "000003", 4, 1, E, "Kept");
    registers::lastRegisterNumberUsed = "000003";
    open(menus);
    EXPECT_EQ(menus->slotCount(), 0);
    click(menus->btAdd);
    EXPECT_EQ(prompts.lastMessage(),
              "Sorry, there has been no File Data Structure (FDS) retrieved from this ECR.\r\n\r\nTo add PLU "
              "Menus you need at least the FDS as well as Product Data.  Without the Product Data you can't "
              "add any PLU Links to the PLU Menu, and for it to be meaningful this should be the same as the "
              "ECR.");
    EXPECT_EQ(prompts.messages().last().title, "Adding PLU Menu");
    menus->hide();

    addSlot("PluMenuPreset", kReg, 2, 1, pluSlotCode("123"), "Mains");
    addSlot("PluMenuPreset", kReg, 2, 2, E);
    registers::lastRegisterNumberUsed = kReg;
    open(menus);
    addMenu("2");
    EXPECT_EQ(prompts.lastMessage(), "PLU Menu Preset 2 already exists.");
    EXPECT_EQ(prompts.messages().last().title, "Add Table Result");
    EXPECT_EQ(menuCodes(2), (QStringList{pluSlotCode("123"), E}));

    // The same Delete button asks about the menu first and, after the click into the links grid,
    // about a link. The titles checked below tell the two cases apart.
    prompts.answerMsg(platform::vbNo);
    click(menus->btDelete);
    EXPECT_EQ(prompts.messages().last().title, "Deleting PLU Menu Preset");
    EXPECT_EQ(rows(menus->vsFgMenus, 0), QStringList{"2"}) << "No keeps the menu";

    click(menus->vsFgMenuLinks->viewport());
    menus->vsFgMenuLinks->setRow(2);
    click(menus->btDelete);
    EXPECT_EQ(prompts.lastMessage(), "PLU Menu link 2 has already been deleted.");
    EXPECT_EQ(prompts.messages().last().title, "Deleting PLU/Menu Link");
    menus->vsFgMenuLinks->setRow(1);
    prompts.answerMsg(platform::vbNo);
    click(menus->btDelete);
    EXPECT_EQ(prompts.lastMessage(), "Please confirm that you wish to delete the current PLU [000123].");
    EXPECT_EQ(prompts.messages().last().title, "Deleting Menu PLU");
    EXPECT_EQ(menuCodes(2), (QStringList{pluSlotCode("123"), E}));
}

// Replacing one slot of a menu: the edit title and status, the switch to the menus, one pick, and the
// picker closes without touching the editors' last-added entry.
TEST_F(SlotEditors, ThePickerReplacesOneMenuSlotByAMenuLink) {
    addSlot("PluMenuPreset", kReg, 2, 1, pluSlotCode("456"), "Mains");
    addSlot("PluMenuPreset", kReg, 2, 2, pluSlotCode("789"));
    addSlot("PluMenuPreset", kReg, 2, 3, pluSlotCode("123"));
    addSlot("PluMenuPreset", kReg, 5, 1, E, "Sides");
    open(menus);
    // Captured by reference, which works because the double-click returns only after the picker
    // has closed, while these variables still exist. They are checked outside the handler.
    QString title, status, switched;
    whenShown<frmPluLookup>([&](frmPluLookup* picker) {
        title = picker->windowTitle();
        status = picker->lblLastAdded->text();
        click(picker->optAddPlus[1]);
        switched = picker->windowTitle();
        doubleClickRow(picker->vsFgPluLookup, picker->vsFgPluLookup->FindRow("5", 1, 0));
    });
    // The handler never presses Close; if the pick didn't close the picker, this call would not
    // return.
    doubleClickRow(menus->vsFgMenuLinks, 3);
    EXPECT_EQ(title, "Edit PLU Menu 2 [ECR 000001]");
    EXPECT_EQ(status, "Editing Sequence 3, currently linked to PLU 123");
    EXPECT_EQ(switched, "Add Menus to Menu 2 [ECR 000001]");
    EXPECT_EQ(menuCodes(2), (QStringList{pluSlotCode("456"), pluSlotCode("789"), "FC000000000005"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "one pick closes the picker";
    EXPECT_EQ(registers::editState, 0);
    // Both entries were cleared by the fixture and must still be empty: replacing a slot doesn't
    // count as adding one.
    EXPECT_EQ(frmPluMenus::LastMenuPluAdded, "");
    EXPECT_EQ(frmCondiments::LastCondoPluAdded, "");

    // Opening the same slot again shows that the picker reads the stored link back as menu 5 and
    // no longer as a PLU.
    whenShown<frmPluLookup>([&](frmPluLookup* picker) {
        status = picker->lblLastAdded->text();
        click(picker->cmdClose);
    });
    doubleClickRow(menus->vsFgMenuLinks, 3);
    EXPECT_EQ(status, "Editing Sequence 3, currently linked to Menu 5");
}

TEST_F(SlotEditors, ThePickerRefusesAFullTableAndWarnsWithoutProducts) {
    // Full means that every stored slot is used. This table has one row, so a second PLU is
    // refused although the directory would allow four slots.
    addSlot("CondimentTables", kReg, 1, 1, pluSlotCode("123"));
    open(condiments);
    click(condiments->vsFgCondPlus->viewport());
    whenShown<frmPluLookup>([this](frmPluLookup* picker) {
        EXPECT_EQ(picker->windowTitle(), "Add PLU's to Condiment Table 1 [ECR 000001]");
        EXPECT_FALSE(picker->optAddPlus[0]->isEnabled());
        EXPECT_FALSE(condiments->btClose->isEnabled()) << "no Close while the picker fills slots";
        // Without a cancel button Escape can't close the editor either, so it stays open beneath
        // the picker that is filling its slots.
        EXPECT_EQ(condiments->cancelButton(), nullptr);
        testsupport::saveShot(picker, "frmPluLookup");
        doubleClickRow(picker->vsFgPluLookup, 1);
        click(picker->cmdClose);
    });
    click(condiments->btAdd);
    EXPECT_EQ(prompts.lastMessage(),
              "Sorry, the maximium number of PLU's for this Condiment Table has been reached.");
    EXPECT_EQ(condimentCodes(1), QStringList{pluSlotCode("123")});
    testsupport::saveShot(condiments.get(), "frmCondiments");

    exec("DELETE FROM tblPluRetail");
    // Clears the earlier messages so that the title checked below must come from this second
    // attempt.
    prompts.clear();
    // No handler is armed, so the click returns only if the picker gives up by itself once there
    // are no products to list.
    click(condiments->btAdd);
    EXPECT_EQ(prompts.messages().last().title, "Not Enough Data To Proceed");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the picker closed itself";
}

TEST_F(SlotEditors, OnTheMcB870FamilyATablesDescriptionFollowsItsFirstPlu) {
    addRegister("000870", 870);
    addFds("000870", 20, 0, {29}); // listed in the combo; N is 20 whatever the directory holds
    addSlot("CondimentTables", "000870", 1, 1, pluSlotCode("123"), "Stale");
    addSlot("CondimentTables", "000870", 1, 2, pluSlotCode("456"));
    addSlot("CondimentTables", "000870", 2, 1, pluSlotCode("999"), "Old");
    registers::lastRegisterNumberUsed = "000870";
    open(condiments);
    // The directory entry would give (29 - 1) / 7 = 4; the fixed 20 shows that it isn't used for
    // the count on this model.
    EXPECT_EQ(condiments->slotCount(), 20);
    EXPECT_TRUE(condiments->bIs870Condo);
    const auto description = [](int table) {
        return value(
                   "SELECT CondoDesc FROM CondimentTables WHERE RegisterNumber = '000870' AND CondoTable = ? "
                   "AND CondoPluSeq = 1",
                   {table})
            .toString();
    };
    // Selecting the table is enough to replace the stored "Stale" with the name of the product in
    // slot 1, 123. The change is written to the database and not merely displayed.
    EXPECT_EQ(description(1), "Chips") << "the register's first table, current at selection";
    EXPECT_EQ(condiments->vsFgCondTables->TextMatrix(1, 2), "Chips");

    condiments->vsFgCondTables->setRow(2);
    QApplication::processEvents();
    // No product 999 exists, so the stored "Old" is replaced by an empty text instead of being
    // kept.
    EXPECT_EQ(description(2), "") << "a slot-1 code without a product";

    // Deleting the first PLU of table 1 moves Peas to slot 1, and the description with it.
    condiments->vsFgCondTables->setRow(1);
    click(condiments->vsFgCondPlus->viewport());
    condiments->vsFgCondPlus->setRow(1);
    prompts.answerMsg(platform::vbYes);
    click(condiments->btDelete);
    EXPECT_EQ(condimentCodes(1, "000870"), (QStringList{pluSlotCode("456"), E}));
    EXPECT_EQ(description(1), "Peas");
}

TEST_F(SlotEditors, ReplacingASlotThatIsGoneWritesNothing) {
    addSlot("CondimentTables", kReg, 1, 1, pluSlotCode("123"), "Dips");
    addSlot("CondimentTables", kReg, 1, 2, pluSlotCode("456"));
    open(condiments);
    whenShown<frmPluLookup>([](frmPluLookup* picker) {
        EXPECT_EQ(picker->lblLastAdded->text(), "Editing Condiment PLU 2, currently linked to PLU 456");
        // Removes the row while the picker is open on it, as another writer could. The pick that
        // follows then has no row to update, and it must not insert one in its place.
        exec("DELETE FROM CondimentTables WHERE CondoPluSeq = 2");
        doubleClickRow(picker->vsFgPluLookup, picker->vsFgPluLookup->FindRow("789", 1, 0));
    });
    doubleClickRow(condiments->vsFgCondPlus, 2);
    EXPECT_EQ(prompts.lastMessage(), "The slot 2 is no longer in the database; the list is read again.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the picker closed as after an edit";
    EXPECT_EQ(condimentCodes(1), QStringList{pluSlotCode("123")});
    EXPECT_EQ(registers::editState, 0);
}

// Stored numbers outside the dialogs' ranges (as a retrieval may bring them) leave a free number to
// try once a register holds the most tables or menus.
TEST_F(SlotEditors, AtMostNinetyNineTablesAndFiftyMenus) {
    // Numbers 2 to 100 make exactly 99 tables and leave 1 unused. With 1 to 99 stored, every
    // number the dialog accepts would be reported as existing and the limit could never be
    // reached.
    for (int t = 2; t <= 100; ++t)
        addSlot("CondimentTables", kReg, t, 1, E, "T");
    // Likewise 2 to 51 makes 50 menus and leaves number 1 free to try.
    for (int m = 2; m <= 51; ++m)
        addSlot("PluMenuPreset", kReg, m, 1, E, "M");
    open(condiments);
    addCondimentTable("5", "", "Again");
    EXPECT_EQ(prompts.lastMessage(), "Condiment Table 5 already exists.") << "tested before the count";
    // Number 1 passes the duplicate check, so the count of 99 is what refuses it. The check on
    // `blockExists` makes sure no slots were written before the refusal.
    addCondimentTable("1", "", "One more");
    EXPECT_EQ(prompts.lastMessage(), "Sorry, you already have the maximum of 99 Condiment Tables.");
    EXPECT_EQ(prompts.messages().last().title, "Error Adding Condiment Table");
    EXPECT_FALSE(SlotBlocks(db(), condimentSlots()).blockExists(kReg, 1));
    condiments->hide();

    open(menus);
    addMenu("1");
    EXPECT_EQ(prompts.lastMessage(), "Sorry, you already have the maximum of 50 PLU Menus.");
    EXPECT_EQ(prompts.messages().last().title, "Error Adding PLU Menu");
    EXPECT_FALSE(SlotBlocks(db(), menuSlots()).blockExists(kReg, 1));
}
