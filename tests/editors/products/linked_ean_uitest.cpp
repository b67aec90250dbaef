// The linked-EAN editor opened directly, offscreen through its named controls.
#include "editors/EditorFormFixture.h"
#include "editors/products/frmLinkedEAN.h"

#include "support/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LinkedEan : public ::testing::Test, public EditorFormFixture<frmLinkedEAN> {
protected:
    void open(const QString& plu = QStringLiteral("000042"),
              const QString& description = QStringLiteral("Cola")) {
        // The opener hands over the PLU and its description by setting these two fields on the
        // form, and the callback does the same here.
        EditorFormFixture::open([&](frmLinkedEAN& links) {
            links.strLinkedPluNum = plu;
            links.strLinkedPluDesc = description;
        });
    }
    // The first click starts an add and the second confirms it. After a refusal the add stays
    // open, so a test must cancel before calling this again, or the first click would count as
    // another Ok.
    void add(const QString& typed) {
        click(form->btAdd);
        QTest::keyClicks(form->txtEAN, typed);
        click(form->btAdd);
    }
    QStringList links(const QString& plu = QStringLiteral("000042")) {
        // Stored EANs are padded to 14 digits, so sorting them as text also sorts them by number.
        return column(QStringLiteral("SELECT EanNum FROM tblLinkedBarcodes WHERE PluNum = ? ORDER BY EanNum"),
                      {plu});
    }
};

TEST_F(LinkedEan, OpensOnAPluWithoutLinksAndAddsOneInStoredForm) {
    // This text is one character over the 24 that fit: it is cut to its first 21 and "..." brings
    // it back to 24. The PLU label drops the leading zeros, so 000042 shows as 42.
    open(QStringLiteral("000042"), QStringLiteral("A description of 25 chars"));
    EXPECT_EQ(form->lblPluNum->text(), "PLU: 42");
    EXPECT_EQ(form->lblPludesc->text(), "A description of 25 c...");
    EXPECT_FALSE(form->txtEAN->isEnabled());
    EXPECT_EQ(form->txtEAN->text(), "");
    EXPECT_FALSE(form->btEdit->isEnabled());
    EXPECT_FALSE(form->btDelete->isEnabled());

    // Seven digits are the fewest accepted; seven zeros in front make up the stored 14.
    add(QStringLiteral("1234567"));
    EXPECT_EQ(links(), QStringList{"00000001234567"});
    EXPECT_EQ(value(QStringLiteral("SELECT LocationNumber FROM tblLinkedBarcodes")).toInt(), 1);
    EXPECT_FALSE(value(QStringLiteral("SELECT DateUpdated FROM tblLinkedBarcodes")).isNull());
    EXPECT_EQ(form->txtEAN->text(), "00000001234567");
    EXPECT_EQ(form->vsFgLinkedEan->TextMatrix(form->vsFgLinkedEan->Row(), 0), "00000001234567");
    EXPECT_EQ(form->vsFgLinkedEan->TextMatrix(0, 0), "EanNum");
    EXPECT_TRUE(form->btEdit->isEnabled());
    EXPECT_TRUE(form->btDelete->isEnabled());
    EXPECT_EQ(registers::editState, 0);

    // Ten characters are typed, but only the seven after the leading zeros count, and those are
    // padded to 14 again.
    add(QStringLiteral("0001234568"));
    EXPECT_EQ(links(), (QStringList{"00000001234567", "00000001234568"})) << "leading zeros do not count";
}

TEST_F(LinkedEan, ADescriptionOfTwentyFourShowsWhole) {
    open(QStringLiteral("000007"), QStringLiteral("Exactly twenty-four chrs"));
    EXPECT_EQ(form->lblPludesc->text(), "Exactly twenty-four chrs");
    EXPECT_EQ(form->lblPluNum->text(), "PLU: 7");
}

TEST_F(LinkedEan, RefusesWhatIsNotSevenToFourteenDigits) {
    open();
    struct Case {
        const char* entry;
        const char* named;
    };
    // Length is judged after leading zeros are dropped: 00012345 has eight characters but only
    // five digits that count, and the message names 12345. An empty box and 0000 both come out as
    // 0. The first entry has 15 digits, one too many.
    const Case cases[] = {{"123456789012345", "123456789012345"},
                          {"123456", "123456"},
                          {"00012345", "12345"},
                          {"", "0"},
                          {"0000", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The checks below read the first prompt and the last message, so what earlier cases
        // recorded must go first.
        prompts.clear();
        add(QString::fromLatin1(c.entry));
        EXPECT_EQ(lastMessage(),
                  QStringLiteral("Please enter a valid EAN.  You entered ") + QString::fromLatin1(c.named) +
                      QStringLiteral(" - but these must be numeric and between 7 and 14 characters."));
        EXPECT_EQ(prompts.messages().last().title, "Entry Error");
        EXPECT_EQ(prompts.asked().first().kind, platform::ScriptedPrompter::Kind::Beep);
        EXPECT_EQ(form->btAdd->text(), "&Ok") << "the add stays open";
        EXPECT_EQ(QApplication::focusWidget(), form->txtEAN);
        // Leaves the add that the refusal kept open, so that the next case's add starts a new one.
        click(form->btCancel);
    }
    EXPECT_TRUE(links().isEmpty());

    // Fourteen significant digits are taken unchanged; a correction after a refusal saves.
    click(form->btAdd);
    QTest::keyClicks(form->txtEAN, QStringLiteral("123456"));
    click(form->btAdd);
    EXPECT_EQ(form->txtEAN->selectedText(), "123456") << "the refused digits selected";
    // End drops the selection; without it the next digits would replace the refused ones. Six
    // digits and eight more make the 14 allowed.
    QTest::keyClick(form->txtEAN, Qt::Key_End);
    QTest::keyClicks(form->txtEAN, QStringLiteral("78901234"));
    click(form->btAdd);
    EXPECT_EQ(links(), QStringList{"12345678901234"});
}

TEST_F(LinkedEan, DropsTypedLettersAndRefusesPastedOnes) {
    open();
    click(form->btAdd);
    // The letter and the dash are dropped as they are typed, each with a beep, and the digits
    // around them stay. Backspace must still get through this filter.
    QTest::keyClicks(form->txtEAN, QStringLiteral("12a3-4"));
    EXPECT_EQ(form->txtEAN->text(), "1234");
    EXPECT_EQ(prompts.asked().size(), 2) << "a beep for each dropped key";
    QTest::keyClick(form->txtEAN, Qt::Key_Backspace);
    EXPECT_EQ(form->txtEAN->text(), "123");

    // Pasting does not pass through the key filter, so the letters reach the box and are only
    // refused when Ok checks the whole text.
    QApplication::clipboard()->setText(QStringLiteral("AB45678"));
    form->txtEAN->paste();
    EXPECT_EQ(form->txtEAN->text(), "123AB45678");
    prompts.clear();
    click(form->btAdd);
    EXPECT_EQ(lastMessage(),
              "Please enter a valid EAN.  You entered 123AB45678 - but these must be numeric and "
              "between 7 and 14 characters.");
    EXPECT_TRUE(links().isEmpty());
}

TEST_F(LinkedEan, RefusesAnEanThePluAlreadyHas) {
    addLink(QStringLiteral("000042"), QStringLiteral("00000001234567"));
    addLink(QStringLiteral("000042"), QStringLiteral("00000007654321"));
    addLink(QStringLiteral("000043"), QStringLiteral("00000001111111"));
    open();
    // The typed digits are compared in their padded form, otherwise 1234567 would not match the
    // stored 00000001234567.
    add(QStringLiteral("1234567"));
    EXPECT_EQ(lastMessage(), "EAN 00000001234567 is already linked to this PLU.");
    EXPECT_EQ(form->btAdd->text(), "&Ok");
    click(form->btCancel);
    add(QStringLiteral("1111111")); // another PLU's EAN is no duplicate here
    EXPECT_EQ(links().size(), 3);

    // An edit to the EAN of another link is refused; an edit that keeps its EAN is not.
    form->vsFgLinkedEan->setRow(1);
    // Row 1 is now 00000001111111, the lowest of the three. Changing it to 7654321 would collide
    // with another link of this PLU, while saving its own EAN again must not count as a duplicate
    // of itself.
    click(form->btEdit);
    form->txtEAN->setText(QStringLiteral("7654321"));
    click(form->btEdit);
    EXPECT_EQ(lastMessage(), "EAN 00000007654321 is already linked to this PLU.");
    form->txtEAN->setText(QStringLiteral("00000001111111"));
    click(form->btEdit);
    EXPECT_EQ(form->btEdit->text(), "&Edit");
}

TEST_F(LinkedEan, EditingMovesTheLinkWhereItSortsAndKeepsItCurrent) {
    addLink(QStringLiteral("000042"), QStringLiteral("00000001000000"));
    addLink(QStringLiteral("000042"), QStringLiteral("00000002000000"));
    addLink(QStringLiteral("000042"), QStringLiteral("00000003000000"));
    open();
    EXPECT_EQ(form->vsFgLinkedEan->Row(), 1);
    click(form->btEdit);
    EXPECT_EQ(form->txtEAN->selectedText(), "00000001000000") << "the box keeps the EAN, selected";
    form->txtEAN->setText(QStringLiteral("9000000"));
    // 9000000 is now the highest EAN, so the link moves from row 1 to row 3, and the current row
    // has to follow it there.
    click(form->btEdit);
    EXPECT_EQ(links(), (QStringList{"00000002000000", "00000003000000", "00000009000000"}));
    EXPECT_EQ(form->vsFgLinkedEan->Row(), 3);
    EXPECT_EQ(form->txtEAN->text(), "00000009000000");
}

TEST_F(LinkedEan, DeletingRowThreeLeavesRowTwo) {
    // Seven zeros, the digit i and six zeros make up the 14 digits, so link i stands in row i.
    for (int i = 1; i <= 4; ++i)
        addLink(QStringLiteral("000042"),
                QStringLiteral("0000000") + QString::number(i) + QStringLiteral("000000"));
    open();
    form->vsFgLinkedEan->setRow(3);
    // The answer must be queued before the click, since the confirmation is asked during it. No
    // leaves all four links in place.
    prompts.answerMsg(platform::vbNo);
    click(form->btDelete);
    EXPECT_EQ(lastMessage(), "Please confirm deletion of EAN: 00000003000000");
    EXPECT_EQ(links().size(), 4);

    prompts.answerMsg(platform::vbYes);
    click(form->btDelete);
    EXPECT_EQ(links(), (QStringList{"00000001000000", "00000002000000", "00000004000000"}));
    // After a deletion the row above becomes current, 3 - 1 = 2, and the box shows its EAN. Row 1
    // has no data row above it, so deleting it keeps row 1.
    EXPECT_EQ(form->vsFgLinkedEan->Row(), 2);
    EXPECT_EQ(form->txtEAN->text(), "00000002000000");

    form->vsFgLinkedEan->setRow(1);
    prompts.answerMsg(platform::vbYes);
    click(form->btDelete);
    EXPECT_EQ(form->vsFgLinkedEan->Row(), 1) << "deleting row 1 leaves row 1";
    // Two links are left here, those starting from 2 and 4, and each deletion needs its own Yes.
    // Once the last is gone, the box empties and Edit and Delete are disabled.
    for (int left = 2; left > 0; --left) {
        prompts.answerMsg(platform::vbYes);
        click(form->btDelete);
    }
    EXPECT_TRUE(links().isEmpty());
    EXPECT_EQ(form->txtEAN->text(), "");
    EXPECT_FALSE(form->btEdit->isEnabled());
    EXPECT_FALSE(form->btDelete->isEnabled());
}

TEST_F(LinkedEan, CancelAbandonsThenClosesAndTheOpenersEditStateComesBack) {
    addLink(QStringLiteral("000042"), QStringLiteral("00000001234567"));
    // editState is shared by all editors. This one sets it to 0 while it is open and puts the
    // opener's value back on closing, so an edit open underneath carries on.
    registers::editState = registers::editEditing; // the opener has an edit open
    open();
    EXPECT_EQ(registers::editState, 0);
    click(form->btAdd);
    QTest::keyClicks(form->txtEAN, QStringLiteral("7654321"));
    // Esc in the box works like Cancel during an add: it gives up the add but keeps the editor
    // open. Cancel with no add open then closes it.
    QTest::keyClick(form->txtEAN, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(form->btAdd->text(), "&Add");
    EXPECT_EQ(form->txtEAN->text(), "00000001234567") << "the current row's EAN again";
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(links().size(), 1);
    click(form->btCancel);
    EXPECT_FALSE(form->isVisible()) << "Cancel while browsing closes the editor";
    EXPECT_EQ(registers::editState, registers::editEditing);
    // The shared value outlives this test, so it is set back to 0 for the tests that run after it.
    registers::editState = 0;
}

TEST_F(LinkedEan, ScreenshotWhileAdding) {
    addLink(QStringLiteral("000042"), QStringLiteral("00000001234567"));
    addLink(QStringLiteral("000042"), QStringLiteral("05012345678900"));
    open();
    click(form->btAdd);
    QTest::keyClicks(form->txtEAN, QStringLiteral("5000112637922"));
    // The picture is taken between the two clicks on btAdd, with digits in the box and nothing
    // saved; the caption check confirms that the add is still open.
    testsupport::saveShot(form.get(), QStringLiteral("frmLinkedEAN-adding"));
    EXPECT_EQ(form->btAdd->text(), "&Ok");
}

} // namespace
