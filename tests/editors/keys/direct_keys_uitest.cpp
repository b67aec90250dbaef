// The direct-key editor and its level dialog, driven offscreen through their named controls on a
// small database: the columns by keyboard levels, the level dialog's kinds, checks and stored codes,
// and the refusal to open without the register's PLU code width.
#include "editors/keys/DirectKeys.h"
#include "editors/keys/KeysFormFixture.h"
#include "editors/keys/frDKeys.h"
#include "editors/keys/frDkeyEdit.h"
#include "keyboard/KeyboardRetrieval.h"
#include "link/LinkFaults.h"
#include "platform/gui/FormFit.h"
#include "registers/RegSelect.h"
#include "send/TlSend.h"
#include "support/LinkOverTransport.h"
#include "support/Screenshot.h"

#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

using DB = KeysDatabase;
const QString kReg = QStringLiteral("000001");

// Writes a preset key with the codes for its first levels. Columns for further levels are not
// named in the INSERT, which lets the tests see what the editor itself writes into them.
void addDirectKey(const QString& reg, int dk, const QStringList& codes) {
    platform::dao::Params row{reg, dk, platform::dao::Yes};
    QString cols = "RegisterNumber, KeyNumber, IsPreset", marks = "?, ?, ?";
    for (int j = 0; j < codes.size(); ++j) {
        cols += QString(", CodeLevel%1").arg(j + 1);
        marks += ", ?";
        row << codes[j];
    }
    DB::exec("INSERT INTO DirectKey (" + cols + ") VALUES (" + marks + ")", row);
}

// Reads the ten level columns of one key as they are stored, including those a register type
// doesn't show. Without a matching row the list is empty, so callers that index it rely on the key
// being there.
QStringList storedLevels(const QString& reg, int dk) {
    QStringList out;
    platform::dao::Recordset rs = DB::db().OpenRecordset(
        "SELECT CodeLevel1, CodeLevel2, CodeLevel3, CodeLevel4, CodeLevel5, CodeLevel6, CodeLevel7, "
        "CodeLevel8, "
        "CodeLevel9, CodeLevel10 FROM DirectKey WHERE RegisterNumber = ? AND KeyNumber = ?",
        {reg, dk});
    // The recordset is not moved on, so the eof test gives the same answer on each pass: either
    // all ten columns are read or none.
    for (int i = 0; i < 10 && !rs.eof(); ++i)
        out << rs.value(i).toString();
    return out;
}

// Opens the editor on the test database and reads its grid as text. In TextMatrix row 0 is the
// heading and keys start at row 1, while the model's own index counts keys from 0, so grid row r
// is model row r - 1.
struct DirectKeysEditor : KeysFormFixture<frDKeys>, ::testing::Test {
    platform::FlexGrid* grid() const { return ctl<platform::FlexGrid>("vsFgDkeys"); }
    QStringList headings() const {
        QStringList out;
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            out << grid()->TextMatrix(0, c);
        return out;
    }
    QStringList row(int r) const {
        QStringList out;
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            out << grid()->TextMatrix(r, c);
        return out;
    }
    // The leading colons are needed: without them the call would find this member and not the
    // fixture's free function.
    void doubleClickRow(int r) { ::doubleClickRow(grid(), r); }
    // A register of that type with its PLU file's key size and one preset key on free key 1.
    void addRegisterWithKey(const QString& reg, int regtype, int labelSize, const QStringList& codes) {
        addRegister(reg, regtype);
        // A size of 0 writes no record for the PLU file, which leaves the register without a known
        // code width.
        if (labelSize > 0) DB::addFds(reg, 17, labelSize);
        addDirectKey(reg, 1, codes);
        DB::addFreeKey(reg, 1, 1);
    }
};

// The register type decides how many level columns there are: three for 370, one for 240, ten for
// 890 and none for 999. Picking another register has to rebuild the columns, so the picks go back
// and forth between the types.
TEST_F(DirectKeysEditor, ColumnsFollowTheKeyboardLevelsAndCodesShowAsTheyMean) {
    // The third code has twelve digits on a register whose width is six. Showing a code doesn't
    // depend on that width, so it appears whole.
    addRegisterWithKey("000001", 370, 3, {"FF0000", "FE0012", "000000001234"});
    addRegisterWithKey("000002", 240, 3, {"001234"});
    addRegisterWithKey("000003", 890, 3, {"FF0000"});
    addRegisterWithKey("000004", 999, 3, {"001234"});
    addRegister("000005", 107);
    addRegister("000006", 5801);
    open();
    EXPECT_EQ(headings(), QStringList({"DK#", "FK#", "Level 1", "Level 2", "Level 3"}));
    EXPECT_EQ(row(1), QStringList({"1", "1", "Inh.", "12", "000000001234"}));
    pick("000002");
    EXPECT_EQ(headings(), QStringList({"DK#", "FK#", "Level 1"}));
    pick("000003");
    // Two key columns and ten levels.
    EXPECT_EQ(headings().size(), 12);
    EXPECT_EQ(headings().last(), "Level 10");
    pick("000004");
    EXPECT_EQ(headings(), QStringList({"DK#", "FK#"}));
    pick("000005");
    EXPECT_FALSE(grid()->isVisible());
    // For a type without an editable table the message takes the place of the grid. Types 107 and
    // 5801 get different texts, one for no direct keys at all and one for no editing here.
    EXPECT_EQ(ctl<QLabel>("lblInfo")->text(), "\r\n\r\nThis ECR Type doesn't support Direct Keys.");
    EXPECT_EQ(ctl<QLabel>("lblDKinfo")->text(), "");
    pick("000006");
    EXPECT_EQ(ctl<QLabel>("lblInfo")->text(),
              "\r\n\r\nDirect Key editing is not available for this ECR Type.");
    // Returning to a supported type must bring back both the grid and its help text, which the two
    // registers before had taken away.
    pick("000001");
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_TRUE(ctl<QLabel>("lblDKinfo")->text().startsWith("DK# is the Direct Key number"));
}

// A level column is as wide as the codes it can hold and its heading: a fourteen-digit register's codes
// show whole, and a ten-level register of six-digit codes, picked after it, has its columns side by side
// with no sideways scroll, the window growing to them; a code of the full width written later shows whole.
TEST_F(DirectKeysEditor, LevelColumnsTakeTheWidthTheirCodesNeed) {
    // A key size of 7 makes the codes 14 digits wide. The codes loaded are shorter or stand for
    // small numbers, so widths fitted only to what is on show could be too narrow.
    addRegisterWithKey("000001", 370, 7, {"00000000001234", "FE0012"});
    addRegisterWithKey("000002", 890, 3, {"FE0012", "FF0000", "001234"});
    open();
    // Puts the code into row 1 of the grid only, not into the database, and compares the width the
    // column then asks for with the width it has.
    const auto showsWhole = [this](int column, const QString& code) {
        grid()->setTextMatrix(1, column, code);
        const QAbstractItemView* view = grid(); // where the grid's need for a column is public
        return view->sizeHintForColumn(column) <= grid()->columnWidth(column);
    };
    // Column 2 is Level 1, after the columns for DK# and FK#.
    EXPECT_TRUE(showsWhole(2, "99999999999999"));
    EXPECT_TRUE(showsWhole(3, "99999999999999")) << "a department column can take a PLU of the full width";

    pick("000002");
    ASSERT_EQ(grid()->model()->columnCount(), 12);
    // A scroll bar whose maximum is 0 has nowhere to go, so the columns fit. The widths are
    // printed because the result also depends on the size of the screen the test runs on.
    EXPECT_EQ(grid()->horizontalScrollBar()->maximum(), 0)
        << "columns " << grid()->columnWidth(2) << " px wide on a screen of "
        << form->screen()->availableGeometry().width();
    // Columns 2 to 11 are levels 1 to 10, hence c - 1 in the message.
    for (int c = 2; c < 12; ++c) {
        EXPECT_TRUE(showsWhole(c, "999999")) << "Level " << c - 1;
        // Six digits can be narrower than the heading text, so the column has to meet both needs.
        EXPECT_GE(grid()->columnWidth(c), platform::headingWidth(grid()->horizontalHeader(), c));
    }
}

// One direct key sits on two free keys and therefore has two rows. An edit started from either
// must write the key once for all ten levels and refresh both rows.
TEST_F(DirectKeysEditor, OkStoresEveryLevelInTheRegistersCodeWidthAndRefreshesEveryRowOfTheKey) {
    addRegister(kReg, 370);
    DB::addFds(kReg, 17, 3); // w = 6
    addDirectKey(kReg, 5, {"001234", "FF0000", "000777"});
    DB::addFreeKey(kReg, 2, 5);
    DB::addFreeKey(kReg, 9, 5);
    open();
    // The heading and the two rows of key 5.
    ASSERT_EQ(grid()->Rows(), 3);
    QString caption, dk, fk;
    // The handler is set up before the double-click because it has to work on the dialog while
    // that is up. What it copies out is compared once doubleClickRow has come back.
    whenShown<frDkeyEdit>([&](frDkeyEdit* d) {
        caption = d->windowTitle();
        dk = d->txtDK->text();
        fk = d->txtFK->text();
        EXPECT_EQ(d->cboKeyType[0]->currentText(), "PLU");
        EXPECT_EQ(d->medLevel[0]->text(), "001234");
        EXPECT_EQ(d->cboKeyType[1]->currentText(), "Inhibit");
        // An inhibited level has no number, so its box is disabled.
        EXPECT_FALSE(d->medLevel[1]->isEnabled());
        EXPECT_EQ(d->cboKeyType[2]->currentText(), "PLU");
        EXPECT_FALSE(d->cboKeyType[3]->isVisible()) << "a 370 has three levels";
        testsupport::saveShot(d, "frDkeyEdit");
        d->cboKeyType[2]->setCurrentIndex(0); // Inhibit
        // The box has the focus while its text is set, and click() doesn't move the focus. OK must
        // therefore take the new 42 without relying on the box being left first.
        d->medLevel[0]->setFocus();
        d->medLevel[0]->setText("42");
        d->btOK->click();
    });
    doubleClickRow(2);
    EXPECT_EQ(caption, "Editing Direct Keys for ECR 000001");
    EXPECT_EQ(dk, "  5");
    EXPECT_EQ(fk, "  9");
    // 42 is padded to the six digits of the register. Levels 4 to 10, which a 370 doesn't show,
    // are written as inhibited and not left empty.
    EXPECT_EQ(storedLevels(kReg, 5), QStringList({"000042", "FF0000", "FF0000", "FF0000", "FF0000", "FF0000",
                                                  "FF0000", "FF0000", "FF0000", "FF0000"}));
    EXPECT_EQ(row(1), QStringList({"5", "2", "000042", "Inh.", "Inh."})) << "both rows of DK# 5";
    EXPECT_EQ(row(2), QStringList({"5", "9", "000042", "Inh.", "Inh."}));
    // Closing with OK moves on to the next row. Row 2 was the last, so the selection wraps to row
    // 1.
    EXPECT_EQ(grid()->Row(), 1) << "after the last row the first";
    EXPECT_EQ(keyboard::directKeyMatrix.size(), 2) << "sized for the keyboard files' direct keys";
}

// Level 1 governs the kinds offered on the other levels, and the dialog stays open until its
// entries pass the check. Refused entries are tried with both OK and Enter before a good one is
// stored.
TEST_F(DirectKeysEditor, DepartmentsOnLevelOneOnAFourteenDigitRegisterAndTheChecks) {
    // Level 3 holds a department code of 16 characters, two more than this register's width. The
    // dialog offers no kind for it, and the code must come through the edit unchanged.
    addRegisterWithKey(kReg, 890, 7, {"00000000001234", "00000000000099", "FE00000000000003"});
    open();
    QStringList refusals;
    whenShown<frDkeyEdit>([&](frDkeyEdit* d) {
        EXPECT_EQ(d->cboKeyType[1]->count(), 2) << "Inhibit and PLU beside a PLU on level 1";
        EXPECT_EQ(d->cboKeyType[2]->currentIndex(), -1) << "a department beyond level 1 is not edited";
        // The list runs Inhibit, PLU, Dept, so index 2 is the department. Choosing it shortens the
        // lists of the other levels at once, which drops the PLU 99 of level 2.
        d->cboKeyType[0]->setCurrentIndex(2); // Dept: the others can only be inhibited
        // A department has two digits, so of 1234 only the last two remain.
        EXPECT_EQ(d->medLevel[0]->text(), "34");
        EXPECT_EQ(d->cboKeyType[1]->count(), 1);
        EXPECT_EQ(d->cboKeyType[1]->currentText(), "Inhibit");
        EXPECT_EQ(d->medLevel[1]->text(), "");
        d->medLevel[0]->setFocus();
        d->medLevel[0]->setText("100");
        d->btOK->click();
        // The message is collected here because the next refusal replaces it as the last one.
        refusals << lastMessage();
        EXPECT_TRUE(d->isVisible());
        // The focus stays on the box at fault so the entry can be corrected straight away.
        EXPECT_TRUE(d->medLevel[0]->hasFocus());
        d->medLevel[0]->setText("1x");
        QTest::keyClick(d->medLevel[0], Qt::Key_Return);
        refusals << lastMessage();
        d->medLevel[0]->setText("7");
        // By now the box holds a valid 7, so this refusal concerns the close box and not the
        // entry. Enter then accepts the 7 and ends the dialog.
        d->close(); // the close box is refused
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d->medLevel[0], Qt::Key_Return);
    });
    doubleClickRow(1);
    EXPECT_EQ(refusals, QStringList({"Value must be greater than 0 and less than 100",
                                     "Value must be blank or contain only digits"}));
    const QStringList stored = storedLevels(kReg, 1);
    // FE and the 7 padded to twelve digits make fourteen characters.
    EXPECT_EQ(stored[0], "FE000000000007");
    EXPECT_EQ(stored[1], "FF000000000000");
    EXPECT_EQ(stored[2], "FE00000000000003") << "the level left without a kind keeps its code";
    // Level 10 had no code before the edit and gets the inhibit code, unlike level 3, whose
    // existing code was kept.
    EXPECT_EQ(stored[9], "FF000000000000");
}

// Enter opens the level dialog for the current row unless the mouse pointer rests on the heading row;
// after an edit a click brings the row edited last back into view.
TEST_F(DirectKeysEditor, EnterOnTheHeadingDoesNothingAndAClickShowsTheRowEditedLast) {
    addRegister(kReg, 370);
    DB::addFds(kReg, 17, 3);
    // Enough rows that the first and the last can't be in view together, which the scrolling
    // checks below depend on.
    const int keys = 60;
    for (int k = 1; k <= keys; ++k) {
        addDirectKey(kReg, k, {"001234"});
        DB::addFreeKey(kReg, k, k);
    }
    open();
    const auto leave = [](frDkeyEdit* d) { d->btCancel->click(); };
    // Sends Enter to the grid and lets pending events run. Where the pointer rests has to be set
    // before the call.
    const auto enter = [this] {
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Return);
        QApplication::processEvents();
    };
    QHeaderView* heading = grid()->horizontalHeader();
    QCursor::setPos(heading->mapToGlobal(heading->rect().center()));
    // The result points to a flag that turns true if the dialog appears, so it is read only after
    // the wait.
    auto opened = leaveIfShown<frDkeyEdit>(leave);
    enter();
    // Gives a dialog that opens late the time to show up. Without the wait the check for false
    // could pass too early.
    QTest::qWait(400);
    EXPECT_FALSE(*opened) << "the pointer on the heading row";
    // The viewport starts below the heading, so a point 5 pixels in lies on the first data row.
    QCursor::setPos(grid()->viewport()->mapToGlobal(QPoint(5, 5)));
    opened = leaveIfShown<frDkeyEdit>(leave);
    enter();
    QTest::qWait(400);
    EXPECT_TRUE(*opened) << "the pointer on a data row";

    // The last row must be in view before its position is taken and double-clicked.
    grid()->ShowCell(keys, 0);
    whenShown<frDkeyEdit>(leave);
    // Taken before the edit because the grid scrolls back to the top afterwards, and the release
    // has to land where the double-click was.
    const QPoint last = grid()->visualRect(grid()->model()->index(keys - 1, 0)).center();
    doubleClickRow(keys);
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, last); // the release ending the double-click
    // Waits out the double-click time, so that the next click counts as a single one and isn't
    // joined to the last.
    QTest::qWait(QApplication::doubleClickInterval() + 300);
    QScrollBar* scroll = grid()->verticalScrollBar();
    ASSERT_EQ(scroll->value(), 0) << "after the last row the first, scrolled to the top";
    const QRect second = grid()->visualRect(grid()->model()->index(1, 0));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, second.center());
    (void)QTest::qWaitFor([&] { return scroll->value() > 0; }, 5000);
    // The click does two things: it selects row 2, where it landed, and it scrolls back down to
    // row 60, the one edited last.
    EXPECT_EQ(grid()->Row(), 2);
    EXPECT_GT(scroll->value(), 0);
    const QRect edited = grid()->visualRect(grid()->model()->index(keys - 1, 0));
    EXPECT_TRUE(grid()->viewport()->rect().contains(edited)) << "the row edited last in view";
}

// Two ways to end without a write: leaving the dialog with Escape, and a register whose code width
// is missing or too large, for which a message appears in place of the dialog.
TEST_F(DirectKeysEditor, CancelWritesNothingAndWithoutThePluFileTheDialogDoesNotOpen) {
    addRegisterWithKey(kReg, 370, 3, {"001234"});
    // Key size 0, so there is no PLU file record to take a width from.
    addRegisterWithKey("000002", 370, 0, {"001234"});
    addRegisterWithKey("000003", 370, 9, {"001234"}); // w = 18: more than a level holds
    open();
    whenShown<frDkeyEdit>([](frDkeyEdit* d) {
        d->medLevel[0]->setText("5");
        // Escape comes with a changed number in the box, which must be dropped.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    doubleClickRow(1);
    EXPECT_EQ(storedLevels(kReg, 1).first(), "001234");
    // The register counts as the one used last even though the edit was cancelled.
    EXPECT_EQ(registers::lastRegisterNumberUsed, kReg);

    for (const char* reg : {"000002", "000003"}) {
        pick(reg);
        // Both registers give the same message, so the first one's must be cleared or it would
        // satisfy the check for the second.
        prompts.clear();
        const auto opened = leaveIfShown<frDkeyEdit>([](frDkeyEdit* d) { d->btCancel->click(); });
        doubleClickRow(1);
        QTest::qWait(400);
        EXPECT_FALSE(*opened) << reg;
        EXPECT_TRUE(lastMessage().startsWith("The PLU code length of this ECR is not known.")) << reg;
    }
}

// A table edited here reaches the register: on an MC-B350 the editor's codes, as wide as its PLU codes,
// go into the two-byte codes of its RAM area, and a PLU number too long for them is left out by name,
// its bytes as the register holds them and the other keys in their places.
TEST_F(DirectKeysEditor, AnMcB350TableEditedHereIsSent) {
    const QString reg = QStringLiteral("000042"); // the simulated register on the serial line
    addRegister(reg, 350);
    DB::addFds(reg, 17, 3); // w = 6
    // Codes as the register holds them, two bytes or four digits each. The editor replaces them
    // with codes of six digits, so the send has to cope with the longer form.
    const QStringList retrieved{"0011", "0022", "FE03", "0044"};
    for (int k = 1; k <= retrieved.size(); ++k) {
        addDirectKey(reg, k, {retrieved[k - 1]});
        DB::addFreeKey(reg, k, k);
    }
    open();
    // Sets level 1 of one row and confirms with OK. The kind is used directly as the index in the
    // list, so the order of LevelKind and that of the list must agree. An empty number leaves the
    // box alone, as for Inhibit.
    const auto editLevelOne = [&](int row, editors::keys::LevelKind kind, const QString& number) {
        whenShown<frDkeyEdit>([kind, number](frDkeyEdit* d) {
            d->cboKeyType[0]->setCurrentIndex(int(kind));
            if (!number.isEmpty()) type(d->medLevel[0], number);
            d->btOK->click();
        });
        doubleClickRow(row);
    };
    editLevelOne(1, editors::keys::LevelKind::Plu, "1234");
    // Five digits fit the editor's six but not the four of a two-byte code. The entry is stored
    // normally and the misfit shows only on sending.
    editLevelOne(2, editors::keys::LevelKind::Plu, "12345");
    editLevelOne(3, editors::keys::LevelKind::Dept, "7");
    editLevelOne(4, editors::keys::LevelKind::Inhibit, {});
    EXPECT_EQ(row(1), QStringList({"1", "1", "001234"}));
    EXPECT_EQ(row(3), QStringList({"3", "3", "07"}));
    EXPECT_EQ(storedLevels(reg, 2).first(), "012345");

    LinkOverTransport link(runstate::commsSerial, 350);
    runstate::comms_t& ct = link.ct();
    ct.db = database::dbWorking;
    ct.regnoKey = ct.regno;
    // Eight bytes, two for each of the four keys. The filling of AA makes the bytes the send left
    // alone stand out from those it wrote.
    link.reg.ramAreas[0xD5] = QByteArray::fromHex("AAAAAAAAAAAAAAAA");
    // The result is false because one key was left out, although the others are sent.
    EXPECT_FALSE(sending::SendDirectKeyTable(ct));
    EXPECT_EQ(runstate::lastLinkError, comms::errValueDoesNotFit);
    EXPECT_EQ(sending::lastLeftOut(), QStringList{"Direct Key 2"});
    // Key by key: 001234 becomes 1234, key 2 keeps its AAAA, FE0007 becomes FE07 and FF0000
    // becomes FF00. Key 4 stays in the last place, so leaving out key 2 doesn't move the ones
    // after it.
    EXPECT_EQ(link.reg.ramAreas[0xD5].toHex().toUpper(), "1234AAAAFE07FF00");
}

} // namespace
