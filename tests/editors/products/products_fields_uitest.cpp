// The product editor's row mapping, entry checks and focus colouring, as tables of cases, offscreen.
#include "editors/products/ProductsFixture.h"

#include "platform/gui/TabRows.h"
#include "support/Screenshot.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Expected for an empty entry and for one holding anything but digits. An entry of digits with an
// unusable value, such as 0 or one of 15 digits, gets kRangeMessage instead.
const QString kCodeMessage = QStringLiteral(
    "The PLU/EAN Code cannot be left blank or contain non-numeric characters. PLU Codes can be "
    "between 1 and 999999.  Codes greater than this are EAN's.  NB.  On the KV-360 and KV-380 PLU "
    "numbers are between 1 and 99999, numbers of 6 digits and above are EANs!!!");
const QString kRangeMessage = QStringLiteral(
    "Please enter a valid PLU Code or EAN.  These must be numeric and up to 14 characters.  PLU "
    "Codes can be between 1 and 999999.  Codes greater than this are EAN's.");

// Adds nothing to the fixture. Since many of these tests run a whole table of cases in one test
// body, a case has to leave the form ready for the next one, by a cancel or by dropping the form.
class ProductFields : public ::testing::Test, public ProductsFixture {};

// One stored value per case: what the form shows, and what an unchanged save writes back.
TEST_F(ProductFields, StoredValuesShowAndSaveByTheirRules) {
    struct Case {
        // Goes into the SQL text as a column name.
        const char* column;
        // An empty QVariant stores NULL.
        QVariant stored;
        // Gets the test as its argument, so a case can be written as a call that returns the check
        // to run once the form is open.
        std::function<void(ProductFields&)> shows;
        // Differs from the stored value just for the two NULL cases: a NULL KeyAttribute is saved
        // as 14, the number of "Yellow", and a NULL PointsX as 0.
        QVariant saved;
    };
    // text() is what the box holds and formattedText() what it displays. The second is left out
    // with a null pointer, and is read as UTF-8 because of the pound sign.
    const auto shownText = [](const char* box, const char* text, const char* formatted = nullptr) {
        return [=](ProductFields& t) {
            EXPECT_EQ(t.box(QString::fromLatin1(box))->text(), text);
            if (formatted) {
                EXPECT_EQ(t.box(QString::fromLatin1(box))->formattedText(), QString::fromUtf8(formatted));
            }
        };
    };
    const auto selected = [](const char* combo, const char* item) {
        return [=](ProductFields& t) { EXPECT_EQ(t.combo(QString::fromLatin1(combo))->currentText(), item); };
    };
    // Every case stores PS2PrintOnReceipt = 1, so that box is ticked besides the ones named. The
    // list is sorted so that the order of the names in the table does not matter to the
    // comparison.
    const auto ticked = [](QStringList boxes) {
        boxes << QStringLiteral("chkPrintOnReceipt");
        boxes.sort();
        return [=](ProductFields& t) { EXPECT_EQ(t.checkedBoxes(), boxes); };
    };
    // Bit n of a number ticks box n: 129 is 128 + 1 and ticks taxable 0 and 7, 64 ticks 6. Happy
    // hour has no box for 128 and the condiment program none for 4, so 129 and 7 show fewer ticks
    // than they have bits and must still be saved whole. Quantities are whole numbers with implied
    // decimals, one for PintQty and two for PointsX: 5 is held as "05" and displayed as 0.5, or as
    // "005" and 0.05.
    const Case cases[] = {
        // A stored value that no item or box can show stays as stored, shown by its number.
        {"KeyAttribute", 0, selected("cboKeyAttribute", "0"), 0},
        {"KeyAttribute", 17, selected("cboKeyAttribute", "17"), 17},
        {"KeyAttribute", QVariant(), selected("cboKeyAttribute", "Yellow"), 14},
        {"KeyAttribute", 6, selected("cboKeyAttribute", "Brown"), 6},
        {"ProgramTax", 129, ticked({"chkTaxable(0)", "chkTaxable(7)"}), 129},
        {"ProgramTax", 64, ticked({"chkTaxable(6)"}), 64},
        {"HappyHour", 129, ticked({"chkHappyHour(0)"}), 129},
        {"CondimentProgram", 3, ticked({"chkCondimentEntry", "chkCondimentType"}), 3},
        {"CondimentProgram", 7, ticked({"chkCondimentEntry", "chkCondimentType"}), 7},
        {"PintQty", 10, shownText("mebPintQty", "10", "1.0"), 10},
        {"PintQty", 5, shownText("mebPintQty", "05", "0.5"), 5},
        {"PointsX", 150, shownText("mebPointsX", "150", "1.50"), 150},
        {"PointsX", 5, shownText("mebPointsX", "005", "0.05"), 5},
        {"PointsX", 1500, shownText("mebPointsX", "1500"), 1500},
        {"PointsX", QVariant(), shownText("mebPointsX", ""), 0},
        {"UserCode", QStringLiteral("AB12"), shownText("mebUserCode", "AB12"), QStringLiteral("AB12")},
        {"Price1", 2.5, shownText("mebPrice(1)", "2.5", "£2.50"), 2.5},
        {"Price2", -1234.5, shownText("mebPrice(2)", "-1234.5", "(£1,234.50)"), -1234.5},
        {"ProgramAmountEntry", 7, selected("cboPluEntryType", "7"), 7},
        {"ProgramPriceShift", 3, selected("cboPriceShift", "3"), 3},
        {"ProgramNonAccessedRecord", 2, selected("cboNonAccessedRecord", "2"), 2},
        {"TareTableScaleEntry", 3, selected("cboScale", "3"), 3},
        {"TareTableTareNo", 11, selected("cboTareTableNo", "11"), 11},
        {"LinkSetType", 3, selected("cboLinkComboType", "3"), 3},
        {"CommissionNo", 56, selected("cboCommissionGroup", "56"), 56},
        {"HourlyGroup1", 21, selected("cboHourlyGroup(1)", "21"), 21},
        {"RecipeTableNo1", 1234, shownText("mebRecipeTable(1)", "1234"), 1234},
        {"PromoGroup", 12, shownText("mebPromoGroup", "12"), 12},
        {"DeptNum", 12, selected("cboDeptNo", "12 - Drinks"), 12},
        {"DeptNum", 20, selected("cboDeptNo", "20"), 20},
        {"PricingQty", QStringLiteral("x"), shownText("mebPricingQty", "x"), QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.stored.toString().toStdString());
        // With a single product in the table, the statements below need no WHERE.
        exec(QStringLiteral("DELETE FROM tblPluRetail"));
        // Department 12 exists. A product without a valid department would be refused at the save,
        // whatever the column under test holds.
        EditorsDatabase::addProduct(QStringLiteral("5"), QStringLiteral("Five"), 12);
        // A column name cannot be a bound parameter, so it is put into the text; the value is
        // bound, which lets NULL, numbers and text arrive as what they are.
        exec(QStringLiteral("UPDATE tblPluRetail SET PS2PrintOnReceipt = 1, %1 = ?")
                 .arg(QString::fromLatin1(c.column)),
             {c.stored});
        open();
        c.shows(*this);
        // The first click starts the edit and the second saves it, with no control touched in
        // between.
        click(button("btEdit"));
        click(button("btEdit"));
        // A refused save would leave the caption at "&Ok", and the messages printed with the
        // failure tell which check refused it.
        EXPECT_EQ(button("btEdit")->text(), "&Edit") << messages().join(" | ").toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM tblPluRetail").arg(QString::fromLatin1(c.column))),
                  c.saved);
        EXPECT_EQ(value(QStringLiteral("SELECT Code14 FROM tblPluRetail")).toString(), "00000000000005")
            << "an edit leaves the code's forms alone";
        // Dropped before the next case replaces the row, so the next open() starts with a form
        // that remembers nothing of this one.
        form.reset();
    }
}

// The loss of a register's values to lists shorter than their columns: a product whose price shift is
// 3, saved after only its price and description changed, keeps its shift; a bit field changed keeps the
// bits above its boxes.
TEST_F(ProductFields, ValuesNoControlCanShowSurviveASaveOfTheOthers) {
    EditorsDatabase::addProduct(QStringLiteral("5"), QStringLiteral("Five"), 12);
    // 129 is bit 0, which has a box, and 128, which has none. Price shift 3 is not in its list
    // either.
    exec(QStringLiteral("UPDATE tblPluRetail SET ProgramPriceShift = 3, HappyHour = 129, CommissionNo = 7"));
    open();
    click(button("btEdit"));
    // Set directly and not typed, so the values change without moving the focus through the boxes.
    edit(QStringLiteral("txtDesc(1)"))->setText(QStringLiteral("Fifty"));
    box(QStringLiteral("mebPrice(1)"))->setText(QStringLiteral("3.75"));
    ctl<QCheckBox>(QStringLiteral("chkHappyHour(2)"))->setChecked(true);
    click(button("btEdit"));
    EXPECT_EQ(button("btEdit")->text(), "&Edit") << messages().join(" | ").toStdString();
    // Ticking box 2 adds 4: 129 + 4 = 133, with the 128 still in it. Joining the columns into one
    // text lets a single comparison cover the kept and the changed values.
    EXPECT_EQ(
        column(QStringLiteral("SELECT ProgramPriceShift || '|' || HappyHour || '|' || CommissionNo || '|' "
                              "|| Price1 || '|' || Description1 FROM tblPluRetail")),
        QStringList{"3|133|7|3.75|Fifty"});

    // A value chosen from the list replaces the stored one.
    click(button("btEdit"));
    // Keeping the stored value applies as long as the combo still shows it; once another item is
    // chosen, that item's number is saved.
    combo(QStringLiteral("cboPriceShift"))->setCurrentIndex(1);
    click(button("btEdit"));
    EXPECT_EQ(value(QStringLiteral("SELECT ProgramPriceShift FROM tblPluRetail")).toInt(), 1);
}

TEST_F(ProductFields, AProductWhoseDepartmentIsGoneNeedsOneBeforeItSaves) {
    EditorsDatabase::addProduct(QStringLiteral("5"), QStringLiteral("Five"), 99);
    open();
    // 99 is not among the departments 1, 12 and 20. Unlike the other combos, which show an
    // unlisted number as it is, this one selects nothing, and that is what the save refuses.
    EXPECT_EQ(combo(QStringLiteral("cboDeptNo"))->currentIndex(), -1);
    click(button("btEdit"));
    type(box(QStringLiteral("mebPromoGroup")), QStringLiteral("7")); // would be refused, but is not reached
    prompts.clear();
    click(button("btEdit"));
    EXPECT_EQ(messages(), QStringList{"Please select a valid Department Number."});
    EXPECT_EQ(QApplication::focusWidget(), combo(QStringLiteral("cboDeptNo")));
    EXPECT_EQ(box(QStringLiteral("mebPromoGroup"))->text(), "7") << "no other check ran";
    // Item 1 is department 12.
    combo(QStringLiteral("cboDeptNo"))->setCurrentIndex(1);
    // With a department chosen the save goes on to the later checks, where the 7 would be refused,
    // so the group gets a valid number first.
    box(QStringLiteral("mebPromoGroup"))->setText(QStringLiteral("1"));
    click(button("btEdit"));
    EXPECT_EQ(value(QStringLiteral("SELECT DeptNum FROM tblPluRetail")).toInt(), 12);
}

TEST_F(ProductFields, CodeEntriesWhileAdding) {
    // Stored products for the duplicate cases: an ordinary PLU, the highest PLU there can be, and
    // an EAN.
    EditorsDatabase::addProduct(QStringLiteral("42"), QStringLiteral("Cola"));
    EditorsDatabase::addProduct(QStringLiteral("999999"), QStringLiteral("Top"));
    EditorsDatabase::addProduct(QStringLiteral("5012345678900"), QStringLiteral("Biscuits"));
    open();
    struct Case {
        const char* entry;
        QString message; // empty: accepted
        const char* boxAfter;
        bool ean;
    };
    // The value decides between PLU and EAN, not the number of characters: "000999998" has nine
    // digits but is 999998 and so a PLU, while "0001000000" is one million and an EAN. The limit
    // lies between 999999 and 1000000. An entry that is no usable code is cleared from the box,
    // but a duplicate stays there to be corrected.
    const Case cases[] = {
        {"", kCodeMessage, "", false},
        {"abc", kCodeMessage, "", false},
        {"4.2", kCodeMessage, "", false}, // reads as a number, but a code is digits only
        {"0", kRangeMessage, "", false},
        {"000", kRangeMessage, "", false},
        {"123456789012345", kRangeMessage, "", false},
        {"99999999999999", {}, "99999999999999", true},
        {"999998", {}, "999998", false},
        {"000999998", {}, "000999998", false},
        {"1000000", {}, "1000000", true},
        {"0001000000", {}, "0001000000", true},
        {"42", QStringLiteral("PLU Code 42 already exists."), "42", false},
        {"042", QStringLiteral("PLU Code 042 already exists."), "042", false}, // Code14 matches 42
        {"999999", QStringLiteral("PLU Code 999999 already exists."), "999999", false},
        {"5012345678900", QStringLiteral("EAN 5012345678900 already exists."), "5012345678900", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        startAdd();
        platform::MaskedEdit* code = box(QStringLiteral("mebCode"));
        type(code, QString::fromLatin1(c.entry));
        tab(code);
        // Exactly one message for a refused entry and none for an accepted one.
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(code->text(), c.boxAfter);
        // Compares two truths, so it also fails if an accepted code keeps the focus.
        EXPECT_EQ(QApplication::focusWidget() == code, !c.message.isEmpty()) << "a refusal keeps the focus";
        // A refused duplicate is sorted too: the stored EAN typed again still counts as an EAN.
        EXPECT_EQ(form->eanCode(), c.ean);
        EXPECT_EQ(form->flags().bValidationFailed, !c.message.isEmpty());
        if (c.ean) {
            EXPECT_EQ(combo(QStringLiteral("cboPluEntryType"))->currentText(), "Preset");
            EXPECT_FALSE(combo(QStringLiteral("cboPluEntryType"))->isEnabled());
        }
        // The two general messages begin with other words, so this picks out the duplicate PLUs.
        // Their text stays selected, so that typing replaces it.
        if (c.message.startsWith(QLatin1String("PLU Code"))) {
            EXPECT_EQ(code->selectedText(), c.entry);
        }
        // Gives up the add even with a refused entry in the box, so the next case can start its
        // own.
        click(button("btCancel"));
    }
}

// The entry type while adding: a PLU leaves the combo as it is; an EAN selects "Preset" and disables it
// and the linked-EAN button, and a code changed from an EAN to a PLU lowers bEanCode but leaves both
// disabled.
TEST_F(ProductFields, EntryTypeWhileAddingFollowsTheCodes) {
    const struct {
        QStringList codes; // typed one after the other, each left for the next box
        bool ean;
        bool comboEnabled;
    } cases[] = {
        {{"123"}, false, true},
        {{"1234567"}, true, false},
        {{"1234567", "123"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes.join(" then ").toStdString());
        open();
        startAdd();
        // The last case leaves the combo disabled. Without this test a combo that was disabled
        // from the start would pass for the effect of the code.
        ASSERT_TRUE(combo(QStringLiteral("cboPluEntryType"))->isEnabled());
        for (const QString& code : c.codes) {
            type(box(QStringLiteral("mebCode")), code);
            tab(box(QStringLiteral("mebCode")));
        }
        EXPECT_EQ(form->eanCode(), c.ean);
        EXPECT_EQ(combo(QStringLiteral("cboPluEntryType"))->isEnabled(), c.comboEnabled);
        // The button is tested just where it is visible, as the form may keep it hidden; when it
        // is there, it follows the combo.
        if (button("btEditEAN")->isVisible()) {
            EXPECT_EQ(button("btEditEAN")->isEnabled(), c.comboEnabled);
        }
        click(button("btCancel"));
    }
}

TEST_F(ProductFields, DescriptionAndNumberChecks) {
    open();
    startAdd();
    // A valid code first, so that leaving the code box adds no message of its own to those tested
    // below.
    type(box(QStringLiteral("mebCode")), QStringLiteral("77"));
    QTabWidget* tabs = ctl<QTabWidget>(QStringLiteral("SSTab1"));

    // Description 1 empty while leaving description 3: No keeps the focus there, Yes lets it go.
    tabs->setCurrentIndex(0);
    QLineEdit* third = edit(QStringLiteral("txtDesc(3)"));
    click(third);
    // Drops whatever was asked on the way here, so the list compared below holds just the question
    // raised by leaving description 3.
    prompts.clear();
    prompts.answerMsg(platform::vbNo);
    tab(third);
    EXPECT_EQ(messages(),
              QStringList{"You have left the Description blank.  Please confirm that this is correct."});
    EXPECT_EQ(prompts.messages().last().title, "Confirm Field Contents");
    EXPECT_EQ(QApplication::focusWidget(), third);
    prompts.answerMsg(platform::vbYes);
    tab(third);
    EXPECT_NE(QApplication::focusWidget(), third);
    EXPECT_EQ(ctl<QLabel>(QStringLiteral("lblDesc1"))->text(), "");

    struct Case {
        // Index of the tab holding the box, brought to the front first because a widget on a
        // hidden page cannot have the focus.
        int page;
        const char* box;
        const char* entry;
        // What the box holds after Tab, be it filled up, cut, or set back to its old value.
        const char* after;
        const char* message;
    };
    // An empty number becomes 0. The pint quantity is filled up with zeros from the right to two
    // digits: "5" becomes "50", displayed as 5.0, while "15" stays, as 1.5. Characters that do not
    // fit the mask are dropped while typing, so "12345" ends as "1234" and "x9" as "9" without a
    // message. A lone "-" can be typed but is no number, so the box goes back to the 0 it had.
    const Case cases[] = {
        {3, "mebPromoGroup", "3", "3",
         "Promotion Groups are either 0, 1 or 2.  Please enter a valid number."},
        {3, "mebPromoGroup", "2", "2", nullptr},
        {3, "mebPromoGroup", "", "0", nullptr},
        {2, "mebPointsX", "999", "999", nullptr},
        {2, "mebPointsX", "", "0", nullptr},
        {6, "mebPintQty", "", "00", nullptr},
        {6, "mebPintQty", "5", "50", nullptr},
        {6, "mebPintQty", "15", "15", nullptr},
        {5, "mebRecipeTable(2)", "", "0", nullptr},
        {6, "mebPintPrice(3)", "-", "0",
         "Only a number can be entered here.  The entry keeps the value it had."},
        {7, "mebPricingQty", "12345", "1234", nullptr}, // four digit positions
        {3, "mebPoints(1)", "x9", "9", nullptr},        // digits only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " '" + c.entry + "'");
        tabs->setCurrentIndex(c.page);
        platform::MaskedEdit* b = box(QString::fromLatin1(c.box));
        type(b, QString::fromLatin1(c.entry));
        // Cleared after typing and right before the box is left, so that the messages compared
        // come from this box's own check.
        prompts.clear();
        tab(b);
        EXPECT_EQ(b->text(), c.after);
        EXPECT_EQ(messages(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
        if (c.message) {
            EXPECT_EQ(QApplication::focusWidget(), b);
            EXPECT_EQ(b->selectedText(), c.after);
            // A refused entry holds the focus. A valid 0 lets the box be left, since otherwise the
            // same refusal would disturb the next case.
            b->setText(QStringLiteral("0"));
            tab(b);
        }
    }
    // The pound sign and the x are dropped as they are typed, so the text is already right before
    // the box is left.
    type(box(QStringLiteral("mebPrice(1)")), QStringLiteral("£2.5x"));
    EXPECT_EQ(box(QStringLiteral("mebPrice(1)"))->text(), "2.5") << "price boxes take numbers only";
}

TEST_F(ProductFields, TheWholeRecordCheckRunsInOrderAndFillsDescriptions) {
    EditorsDatabase::addProduct(QStringLiteral("42"), QStringLiteral("Cola"));
    open();

    // Ok with an empty code: the first code message, the focus in the code box, nothing written.
    startAdd();
    // Nothing was entered, so several checks could fail. The single message shows that the code is
    // tested first and that the run stops there.
    click(button("btAdd"));
    EXPECT_EQ(messages(), QStringList{kCodeMessage});
    EXPECT_EQ(QApplication::focusWidget(), box(QStringLiteral("mebCode")));
    EXPECT_EQ(button("btAdd")->text(), "&Ok");
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tblPluRetail")).toInt(), 1);

    // The refused Ok left the add open, so the entries go on in the same record.
    type(box(QStringLiteral("mebCode")), QStringLiteral("43"));
    type(edit(QStringLiteral("txtDesc(1)")), QStringLiteral("Lemonade"));
    // Display description 4 gets a text of its own before the save, to show that filling from
    // description 1 leaves entries that are not empty alone.
    edit(QStringLiteral("txtDisplayDesc(4)"))->setText(QStringLiteral("Own"));
    click(button("btAdd"));
    const QStringList filled = column(QStringLiteral("SELECT Description2 || '|' || Description7 || '|' || "
                                                     "DisplayDesc1 || '|' || DisplayDesc4 FROM tblPluRetail "
                                                     "WHERE Code = '43'"));
    EXPECT_EQ(filled, QStringList{"Lemonade|Lemonade|Lemonade|Own"});

    // An empty description confirmed stays empty everywhere; an edit never tests its code.
    grid()->setRow(1);
    click(button("btEdit"));
    edit(QStringLiteral("txtDesc(1)"))->clear();
    // Description 2 is emptied as well; if it kept a text, it could not show whether the save
    // fills it.
    edit(QStringLiteral("txtDesc(2)"))->clear();
    prompts.clear();
    prompts.answerMsg(platform::vbYes);
    click(button("btEdit"));
    // One question and nothing else: no message about the code, even though 42 is already in the
    // table as the very product being edited.
    EXPECT_EQ(messages(),
              QStringList{"You have left the Description blank.  Please confirm that this is correct."});
    EXPECT_EQ(value(QStringLiteral("SELECT Description2 FROM tblPluRetail WHERE Code = '42'")).toString(),
              "");
}

TEST_F(ProductFields, FocusColouringAndTheTabStrip) {
    EditorsDatabase::addProduct(QStringLiteral("42"), QStringLiteral("Cola"));
    open();
    QTabWidget* tabs = ctl<QTabWidget>(QStringLiteral("SSTab1"));
    QTabBar* strip = tabs->tabBar();

    // While browsing the targets are disabled: the strip keeps the focus.
    tabs->setCurrentIndex(7);
    strip->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), strip);

    click(button("btEdit"));
    platform::MaskedEdit* price1 = box(QStringLiteral("mebPrice(1)"));
    platform::MaskedEdit* price2 = box(QStringLiteral("mebPrice(2)"));
    EXPECT_EQ(QApplication::focusWidget(), price1) << "an edit starts in the first price";
    price1->setText(QStringLiteral("2.5"));
    tab(price1);
    // Leaving a box sets it back to white and entering one paints it yellow, so after a Tab both
    // colours have to be tested.
    EXPECT_EQ(colour(price1), registers::duzuzWhite);
    EXPECT_EQ(colour(price2), registers::duzuzYellow);
    QTest::keyClick(price2, Qt::Key_Backtab);
    EXPECT_EQ(colour(price1), registers::duzuzYellow);
    EXPECT_EQ(price1->selectedText(), "2.5") << "gaining the focus selects the whole text";

    // The check boxes have a resting colour of their own, so one of them goes through the same
    // steps as the prices.
    QCheckBox* minus = check(QStringLiteral("chkTaxable(7)"));
    minus->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(colour(minus), registers::duzuzYellow);
    tab(minus);
    EXPECT_EQ(colour(minus), editors::EntryFocus::buttonFace()) << "a check box goes back to button face";

    // With the controls enabled, the strip passes a focus gained by Tab on to the first field of
    // the page in front: the first hourly group on page 7, description 2 on page 0.
    strip->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), combo(QStringLiteral("cboHourlyGroup(1)"))) << "page Misc";
    tabs->setCurrentIndex(0);
    strip->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit(QStringLiteral("txtDesc(2)")));
    EXPECT_EQ(colour(edit(QStringLiteral("txtDesc(2)"))), registers::duzuzYellow);

    // Leaving description 1 copies it into the label on the descriptions page.
    type(edit(QStringLiteral("txtDesc(1)")), QStringLiteral("Cola Zero"));
    tab(edit(QStringLiteral("txtDesc(1)")));
    EXPECT_EQ(ctl<QLabel>(QStringLiteral("lblDesc1"))->text(), "Cola Zero");
    click(button("btCancel"));

    // The code box selects nothing on gaining the focus; a refused entry keeps the focus, paints nothing
    // and swallows the click that would have moved it.
    click(button("btAdd"));
    platform::MaskedEdit* code = box(QStringLiteral("mebCode"));
    EXPECT_EQ(colour(code), registers::duzuzYellow);
    QTest::keyClicks(code, QStringLiteral("abc"));
    // Remembered to show that the refusal below leaves the colours of other boxes alone too.
    const QColor before = colour(price1);
    prompts.clear();
    // The click first tries to take the focus from the code box. Its check refuses "abc" there, so
    // the focus stays and the mouse press must not tick the box.
    click(minus);
    EXPECT_EQ(messages(), QStringList{kCodeMessage});
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_FALSE(minus->isChecked()) << "the click did not reach the box";
    EXPECT_EQ(colour(minus), editors::EntryFocus::buttonFace());
    EXPECT_EQ(colour(code), registers::duzuzYellow);
    EXPECT_EQ(colour(price1), before);
    // The refusal emptied the box, so these digits make up the whole code, 12, and it can be left.
    QTest::keyClicks(code, QStringLiteral("12"));
    // With the caret at the start, a later selection could not be confused with where the caret
    // was left by typing.
    code->setCursorPosition(0);
    tab(code);
    EXPECT_EQ(colour(code), registers::duzuzWhite);
    // Sent to whatever widget Tab reached, so the test does not depend on which one comes after
    // the code box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_EQ(code->selectedText(), "") << "typing inserts at the caret";

    // Cancel runs no check: an entry that would be refused does not hold it up.
    code->setText(QStringLiteral("abc"));
    prompts.clear();
    click(button("btCancel"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(button("btAdd")->text(), "&Add");
}

// The user product code takes no part in the highlighting: tabbing into it neither paints nor selects
// it, so typing inserts at the caret.
TEST_F(ProductFields, TheUserCodeGainsTheFocusUnpaintedAndUnselected) {
    EditorsDatabase::addProduct(QStringLiteral("42"), QStringLiteral("Cola"));
    exec(QStringLiteral("UPDATE tblPluRetail SET UserCode = 'AB12'"));
    open();
    click(button("btEdit"));
    ctl<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(7);
    platform::MaskedEdit* userCode = box(QStringLiteral("mebUserCode"));
    const QColor before = colour(userCode);
    // Starts from the control just before the user code on page 7, so that the box gains the focus
    // by a real Tab, the way that selects the text in a price box.
    combo(QStringLiteral("cboScale"))->setFocus(Qt::TabFocusReason);
    tab(combo(QStringLiteral("cboScale")));
    // An assertion that stops the test, because selection and colour would say nothing about a box
    // that was not reached.
    ASSERT_EQ(QApplication::focusWidget(), userCode);
    EXPECT_EQ(userCode->selectedText(), "");
    EXPECT_EQ(colour(userCode), before);
    QTest::keyClicks(userCode, QStringLiteral("9"));
    // The new character follows the stored text. Had the text been selected, the 9 would have
    // replaced it.
    EXPECT_EQ(userCode->text(), "AB129");
}

// With PALQUIN_SCREENSHOT_DIR set (a run under Xvfb), the form is saved as a picture while editing.
TEST_F(ProductFields, ScreenshotWhileEditing) {
    EditorsDatabase::addProduct(QStringLiteral("42"), QStringLiteral("Cola"));
    EditorsDatabase::addProduct(QStringLiteral("5012345678900"), QStringLiteral("Biscuits"));
    // Two prices and a key colour other than the default "Yellow", so the picture has values to
    // show; 6 is "Brown".
    exec(QStringLiteral("UPDATE tblPluRetail SET Price1 = 1.2, Price2 = 2.5, KeyAttribute = 6"));
    open();
    click(button("btEdit"));
    type(box(QStringLiteral("mebPrice(1)")), QStringLiteral("1.35"));
    // The edited box must still have the focus when the picture is taken, or its highlighting
    // would be missing from it.
    EXPECT_EQ(colour(box(QStringLiteral("mebPrice(1)"))), registers::duzuzYellow);
    testsupport::saveShot(form.get(), QStringLiteral("frmProducts58-editing"));
}

// The eight tabs stand in two rows of four, each tab as wide as the widest caption needs, and a click
// on a tab of the second row shows its page.
TEST_F(ProductFields, TheTabsStandInTwoRowsOfFour) {
    open();
    QTabWidget* tabs = ctl<QTabWidget>(QStringLiteral("SSTab1"));
    // tabArea() belongs to the project's own bar, so the cast must succeed before anything can be
    // measured.
    auto* rows = dynamic_cast<platform::TabRowsBar*>(tabs->tabBar());
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(tabs->count(), 8);
    // The space the style wants around a caption, added to the text width below; it is asked from
    // the style in use because styles differ in it.
    const int hspace = rows->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, rows);
    for (int i = 0; i < 8; ++i) {
        const QRect area = rows->tabArea(i);
        // i - i % 4 is the first tab of the row: tab 6 is compared with tab 4 for its top edge,
        // and on the next line with tab 2, the one above it, for its left edge.
        EXPECT_EQ(area.top(), rows->tabArea(i % 4 == 0 ? i : i - i % 4).top()) << i;
        EXPECT_EQ(area.left(), rows->tabArea(i % 4).left()) << "tab " << i << " under tab " << i % 4;
        EXPECT_TRUE(rows->rect().contains(area)) << i;
        EXPECT_GE(area.width(), rows->fontMetrics().horizontalAdvance(tabs->tabText(i)) + hspace) << i;
    }
    EXPECT_GT(rows->tabArea(4).top(), rows->tabArea(0).top()) << "\"Printing\" starts the second row";
    // Tab 6 is in the second row, so this shows that the bar finds the tab under the mouse there
    // as well.
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->tabArea(6).center());
    EXPECT_EQ(tabs->currentIndex(), 6) << "\"Pint\"";
}

// Whichever tab is chosen, every tab's caption shows on the screen: a grab of the strip holds in each
// tab's caption what the tab drawn alone holds there, so no other tab covers it, and the caption lies
// in what the strip shows of itself. The chosen tab's row stands next to the page.
TEST_F(ProductFields, EveryTabsCaptionShowsWhicheverTabIsChosen) {
    open();
    QTabWidget* tabs = ctl<QTabWidget>(QStringLiteral("SSTab1"));
    auto* rows = dynamic_cast<platform::TabRowsBar*>(tabs->tabBar());
    ASSERT_NE(rows, nullptr);
    for (int chosen = 0; chosen < tabs->count(); ++chosen) {
        QTest::mouseClick(rows, Qt::LeftButton, {}, rows->tabArea(chosen).center());
        ASSERT_EQ(tabs->currentIndex(), chosen);
        // One grab for each chosen tab, since choosing another can move the rows and change what
        // covers what.
        const QImage strip = rows->grab().toImage();
        for (int i = 0; i < tabs->count(); ++i) {
            SCOPED_TRACE("tab " + tabs->tabText(i).toStdString() + " with " +
                         tabs->tabText(chosen).toStdString() + " chosen");
            const QStyleOptionTab option = rows->tabOption(i);
            // The place of the caption is worked out as the style draws it: centred in the text
            // area, with the mnemonic flag so that an "&" in the text is not measured as a
            // character.
            const QRect caption = rows->fontMetrics().boundingRect(
                rows->style()->subElementRect(QStyle::SE_TabBarTabText, &option, rows),
                Qt::AlignCenter | Qt::TextShowMnemonic, option.text);
            EXPECT_TRUE(option.rect.contains(caption));
            EXPECT_TRUE(rows->visibleRegion().contains(caption));
            // Same size, format and pixel ratio as the grab, and below the same background and
            // font, because the two pictures are compared pixel by pixel and any of these would
            // make them differ without a covering tab.
            QImage alone(strip.size(), strip.format());
            alone.setDevicePixelRatio(strip.devicePixelRatio());
            alone.fill(rows->palette().window().color());
            QPainter painter(&alone);
            painter.setFont(rows->font());
            rows->style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, rows);
            // Painting has to be finished before the picture is read.
            painter.end();
            const qreal ratio = strip.devicePixelRatio();
            // copy() counts in device pixels, while the caption is in logical ones. At a ratio of
            // 2 a caption at (10, 4) starts at pixel (20, 8).
            const QRect pixels(caption.topLeft() * ratio, caption.size() * ratio);
            EXPECT_EQ(strip.copy(pixels), alone.copy(pixels)) << "another tab covers the caption";
        }
        // Compares the chosen tab with the one in the same column of the other row: 1 with 5, 6
        // with 2. A larger bottom is lower on the screen, where the strip meets the page, so
        // choosing a tab of the upper row has to bring that row down.
        EXPECT_GE(rows->tabArea(chosen).bottom(),
                  rows->tabArea(chosen < 4 ? chosen + 4 : chosen - 4).bottom())
            << "the chosen tab's row stands next to the page";
    }
}

} // namespace
