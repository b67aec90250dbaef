// The free-key function picker on its own, driven offscreen: what it highlights when it opens, what a
// typed character moves the highlight to, and the three ways of OK.
#include "editors/keys/FreeKeys.h"
#include "editors/keys/frFkeyEdit.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The picker gets its key, current function and list from variables in editors::keys, and hands
// its choice back through chosenFunctionIndex, chosenKeyFunction and the flag given to its
// constructor. The fixture fills these before each test and reads them after the picker is left.
struct FreeKeyPicker : ::testing::Test {
    bool FKeyEdit = false;

    FreeKeyPicker() {
        // Entry 0 is an empty entry that the picker doesn't list, so row r of the list is entry r
        // + 1.
        editors::keys::keyFunctionList = {{}};
        // SUB TOTAL is there twice with different values, and Card Read is in mixed case. The
        // names are not sorted, which lets the tests tell a search by position from one by name.
        for (const auto& [value, name] : {std::pair{257, "1     KEY"},
                                          {1280, "SUB TOTAL"},
                                          {2561, "TL/CASH"},
                                          {258, "SUB TOTAL"},
                                          {24576, "Card Read"},
                                          {4096, "CHECK"}})
            editors::keys::keyFunctionList.append({value, QString::fromLatin1(name)});
        // Neither value can come from a real choice, so a picker that hands nothing back is
        // noticed.
        editors::keys::chosenFunctionIndex = -1;
        editors::keys::chosenKeyFunction = QStringLiteral("unset");
    }
    // The list is shared by the whole program, so it goes back to the single empty entry and the
    // names don't leak into other tests.
    ~FreeKeyPicker() override { editors::keys::keyFunctionList = {{}}; }

    // The picker for key 12 whose function is `current`: `act` runs on it once it is up.
    void open(const QString& current, const std::function<void(frFkeyEdit&)>& act) {
        // Both are set before the picker is built, as it reads them for its labels and its first
        // highlight.
        editors::keys::currentKeyNumber = 12;
        editors::keys::currentKeyFunction = current;
        frFkeyEdit picker(FKeyEdit);
        // Shown without a modal loop, so `act` can run on it directly and control comes back here.
        picker.show();
        (void)QTest::qWaitForWindowExposed(&picker);
        QApplication::processEvents();
        act(picker);
        picker.hide();
    }
    // A list can have a current item that isn't selected. Such an item doesn't count as
    // highlighted, and the result is then empty.
    static QString highlighted(const frFkeyEdit& p) {
        const QListWidgetItem* item = p.lstKeyFunctions->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    }
};

} // namespace

// The name has to match in full and in case. SUB TOTAL stands in rows 1 and 3 and the first one
// wins, while Sub Total matches neither.
TEST_F(FreeKeyPicker, OpensOnTheFirstEntryOfExactlyTheCurrentFunction) {
    struct Case {
        const char* current;
        int highlightedRow; // -1: nothing highlighted
    } cases[] = {{"SUB TOTAL", 1}, {"Sub Total", -1}, {"", -1}, {"1     KEY", 0}};
    for (const Case& c : cases)
        open(QString::fromLatin1(c.current), [&](frFkeyEdit& p) {
            EXPECT_EQ(p.lblCurrentKey->text(), "12");
            EXPECT_EQ(p.lblCurrentFunction->text(), QString::fromLatin1(c.current));
            EXPECT_EQ(p.lstKeyFunctions->count(), 6) << "entry 0 is not listed";
            EXPECT_EQ(QApplication::focusWidget(), p.lstKeyFunctions);
            // currentRow alone could name a row that isn't highlighted, so it counts only when
            // highlighted() finds something.
            const int row = highlighted(p).isEmpty() ? -1 : p.lstKeyFunctions->currentRow();
            EXPECT_EQ(row, c.highlightedRow) << c.current;
        });
}

// Each character on its own: the next entry after the highlighted one that begins with it, in either
// case, from the top again after the last; a character no entry begins with leaves the highlight.
TEST_F(FreeKeyPicker, ATypedCharacterMovesTheHighlightToTheNextEntryBeginningWithIt) {
    open("SUB TOTAL", [&](frFkeyEdit& p) {
        // The row is added to the text because the two SUB TOTAL entries could not be told apart
        // by name.
        const auto type = [&p](const char* keys) {
            QTest::keyClicks(p.lstKeyFunctions, QString::fromLatin1(keys));
            return highlighted(p) + QStringLiteral("@") + QString::number(p.lstKeyFunctions->currentRow());
        };
        EXPECT_EQ(type("s"), "SUB TOTAL@3") << "the next S, not the highlighted one";
        EXPECT_EQ(type("s"), "SUB TOTAL@1") << "from the top again";
        // From row 1 the next C is Card Read in row 4, found although the key typed was a small c.
        EXPECT_EQ(type("c"), "Card Read@4");
        // From row 4 the c goes to CHECK in row 5, then the t starts again at the top and finds
        // TL/CASH in row 2. A search for names beginning with "ct" would find nothing.
        EXPECT_EQ(type("ct"), "TL/CASH@2") << "each character on its own, typed at once";
        EXPECT_EQ(type("z"), "TL/CASH@2");
        p.btOK->click();
    });
    EXPECT_TRUE(FKeyEdit);
    // Row 2 of the list is entry 3, since the empty entry 0 isn't shown.
    EXPECT_EQ(editors::keys::chosenFunctionIndex, 3);
    EXPECT_EQ(editors::keys::chosenKeyFunction, "TL/CASH");
}

TEST_F(FreeKeyPicker, EnterADoubleClickAndOkHandBackTheSameEntry) {
    const std::function<void(frFkeyEdit&)> oks[] = {
        [](frFkeyEdit& p) { QTest::keyClick(p.lstKeyFunctions, Qt::Key_Return); },
        [](frFkeyEdit& p) {
            const QRect first = p.lstKeyFunctions->visualItemRect(p.lstKeyFunctions->item(0));
            QTest::mouseClick(p.lstKeyFunctions->viewport(), Qt::LeftButton, {}, first.center());
            QTest::mouseDClick(p.lstKeyFunctions->viewport(), Qt::LeftButton, {}, first.center());
        },
        [](frFkeyEdit& p) {
            p.lstKeyFunctions->setCurrentRow(0);
            QTest::mouseClick(p.btOK, Qt::LeftButton);
        }};
    for (const auto& ok : oks) {
        // The flag belongs to the fixture and is still true from the way tried before.
        FKeyEdit = false;
        open("1     KEY", [&](frFkeyEdit& p) {
            ok(p);
            // Checked inside the handler, because open() hides the picker itself afterwards.
            EXPECT_FALSE(p.isVisible());
        });
        EXPECT_TRUE(FKeyEdit);
        EXPECT_EQ(editors::keys::chosenFunctionIndex, 1) << "the first entry listed is entry 1";
        EXPECT_EQ(editors::keys::chosenKeyFunction, "1     KEY");
    }
}
