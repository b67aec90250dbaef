// The copy form driven through its controls over the copy fixture.
#include "copydata/CopyRun.h"
#include "copydata/QtTargetGrid.h"
#include "copydata/frmDuplicateData.h"

#include "copydata_helpers.h"
#include "database/Session.h"
#include "platform/EndProgram.h"
#include "registers/RegSelect.h"
#include "registers/RowMarking.h"
#include "support/Screenshot.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace copydata;

namespace {

// Opens the copy form over the fixture's registers and works it through its widgets, found by
// object name. Rows are counted in two ways: model indexes start at 0, while the grid's own row
// numbers, which isMarked takes, start at 1 because the heading is row 0.
class CopyForm : public ::testing::Test, public CopyFixture {
protected:
    // The global register number is cleared after the form has gone, so that the next test does
    // not inherit this one's source.
    ~CopyForm() override {
        form.reset();
        registers::lastRegisterNumberUsed.clear();
    }

    // The form takes its source from the global, so that is set before the form is made. A failed
    // ASSERT here leaves only this helper, and the calling test goes on.
    void open(const QString& source) {
        registers::lastRegisterNumberUsed = source;
        form = std::make_unique<frmDuplicateData>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_EQ(form->sourceRegno, source);
    }
    template <typename T> T* control(const QString& name) {
        T* c = form->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QCheckBox* thing(int i) { return control<QCheckBox>(QStringLiteral("chkThingToCopy(%1)").arg(i)); }
    QTableView* grid() { return control<QTableView>(QStringLiteral("vsFgTarget")); }
    void pick(const QString& regno) {
        QComboBox* cb = control<QComboBox>(QStringLiteral("cbRegno"));
        for (int i = 0; i < cb->count(); ++i)
            if (cb->itemText(i).startsWith(regno + " ")) cb->setCurrentIndex(i);
    }
    // The registers in grid order, with a star behind each marked one, so that one comparison
    // checks rows and marks together.
    QStringList listed() {
        QStringList rows;
        for (int r = 0; r < form->targetGrid().rowCount(); ++r)
            rows << form->targetGrid().index(r, 0).data().toString() +
                        (form->targetGrid().isMarked(r + 1) ? "*" : "");
        return rows;
    }
    // A point in the viewport for a grid row counted from 1: grid row 1 is model index 0.
    QPoint rowPoint(int gridRow) {
        return grid()->visualRect(form->targetGrid().index(gridRow - 1, 0)).center();
    }
    // Sends the press and the release without moves between them; the same point twice is a plain
    // click.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, to);
    }

    std::unique_ptr<frmDuplicateData> form;
};

} // namespace

TEST_F(CopyForm, TheSourceDecidesTheThingsOfferedAndTheTargetsListed) {
    open(reg::r890);
    EXPECT_EQ(control<QLabel>("lblRegisterType")->text(), "890");
    EXPECT_EQ(control<QLabel>("lblRegisterName")->text(), "Till 000013");
    EXPECT_FALSE(thing(thingTouchScreen)->isEnabled()); // it has the rows, but is no KV-5800
    EXPECT_TRUE(thing(thingFreeKeys)->isEnabled());
    EXPECT_TRUE(thing(thingLogo)->isEnabled());
    EXPECT_TRUE(thing(thingTcpConfig)->isHidden());
    // The doubled ampersand is how Qt writes a literal one in a button's text; a single one would
    // mark a shortcut key.
    EXPECT_EQ(thing(thingFreeKeys)->text(), "Free Keys && Direct Keys");
    EXPECT_EQ(listed(), (QStringList{"000011", "000012", "000014", "000015", "10.0.0.5"})); // never itself
    // A tick narrows the targets to those that can take the thing, and the second click takes the
    // tick away and brings all five back.
    QTest::mouseClick(thing(thingPluMenus), Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"000014", "000015"})); // no PLU menus from an 890 to the 87x
    QTest::mouseClick(thing(thingPluMenus), Qt::LeftButton);
    EXPECT_EQ(listed().size(), 5);

    pick(reg::r5801);
    EXPECT_TRUE(thing(thingTouchScreen)->isEnabled());
    QTest::mouseClick(thing(thingTouchScreen), Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList{}); // only other 5801s, and there are none
    EXPECT_FALSE(grid()->isEnabled());
    pick(reg::r5800);
    EXPECT_FALSE(thing(thingTouchScreen)->isChecked()); // a new source unticks everything
    EXPECT_EQ(listed().size(), 5);
    EXPECT_TRUE(control<QPushButton>("cmdCopy")->isEnabled());

    // Deleted before the pick, so that the form meets this source without its logo lines.
    exec("DELETE FROM tblLogoText WHERE RegisterNumber = ?", {reg::r350});
    pick(reg::r350);
    EXPECT_TRUE(thing(thingLogo)->isEnabled()); // offered without logo lines too
    EXPECT_TRUE(control<QPushButton>("cmdCopy")->isEnabled());
    EXPECT_TRUE(listed().isEmpty()); // the only 350
}

// Close is the cancel button alone: Enter in the source list or on a thing's box closes nothing, and
// the ticks and marks stay; Esc closes the form.
TEST_F(CopyForm, EnterClosesNothingAndKeepsTheTicksAndMarks) {
    open(reg::r870);
    QTest::mouseClick(thing(thingSrvParameters), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("cmdSelectAll"), Qt::LeftButton);
    // Kept with the stars, as the state that each Enter below has to leave alone.
    const QStringList marked = listed();
    ASSERT_FALSE(marked.isEmpty());
    for (QWidget* focus : {static_cast<QWidget*>(control<QComboBox>("cbRegno")),
                           static_cast<QWidget*>(thing(thingSrvParameters))}) {
        focus->setFocus();
        // Qt has separate key codes for the main Enter key and the one on the number pad, so both
        // are tried.
        for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(focus, enter);
            EXPECT_TRUE(form->isVisible()) << focus->objectName().toStdString();
            EXPECT_TRUE(thing(thingSrvParameters)->isChecked());
            EXPECT_EQ(listed(), marked);
        }
    }
    QTest::keyClick(thing(thingSrvParameters), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(registers::lastRegisterNumberUsed, reg::r870); // as the Close button does
}

// The logo is offered for every source: from a source without logo lines, its copy empties the logo of
// the marked target and of no other register.
TEST_F(CopyForm, TheLogoOfASourceWithoutLogoLinesEmptiesTheTargetsLogo) {
    exec("DELETE FROM tblLogoText WHERE RegisterNumber = ?", {reg::r870});
    open(reg::r870);
    ASSERT_TRUE(thing(thingLogo)->isEnabled());
    // Clicked near the left edge, where the box itself is: the default is the middle of the
    // widget, which may lie beyond a short text, where a check box takes no click.
    QTest::mouseClick(thing(thingLogo), Qt::LeftButton, {}, QPoint(6, thing(thingLogo)->height() / 2));
    ASSERT_TRUE(thing(thingLogo)->isChecked());
    ASSERT_EQ(listed().value(0), reg::r871);
    // A press and release on one row toggles it, which marks this target alone.
    drag(rowPoint(1), rowPoint(1));
    ASSERT_EQ(form->targetGrid().markedRegisters(), QStringList{reg::r871});
    // Set before the click, because the click runs the whole copy, with its question, before it
    // returns.
    prompts.answerMsg(platform::vbOK);
    QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
    EXPECT_EQ(count("tblLogoText", "RegisterNumber = ?", {reg::r871}), 0);
    // The second register of the same family was listed but not marked, so its two lines must
    // still be there.
    EXPECT_EQ(count("tblLogoText", "RegisterNumber = ?", {reg::r871b}), 2);
    EXPECT_TRUE(commsLog().contains("Copy: Logo - ECR 000011 to 000012")) << commsLog().toStdString();
}

TEST_F(CopyForm, AClickTogglesADragMarksAndAPressBelowTheRowsDoesNothing) {
    open(reg::r5800);
    // Five targets and the heading.
    ASSERT_EQ(form->targetGrid().Rows(), 6);
    // Dragged upwards, from row 5 to row 2: the direction makes no difference to the rows marked.
    drag(rowPoint(5), rowPoint(2));
    EXPECT_EQ(listed(), (QStringList{"000011", "000012*", "000013*", "000015*", "10.0.0.5*"}));
    drag(rowPoint(3), rowPoint(4)); // marked rows stay marked
    EXPECT_EQ(listed(), (QStringList{"000011", "000012*", "000013*", "000015*", "10.0.0.5*"}));
    // Two plain clicks: row 3 was marked and loses its mark, row 1 had none and gets one.
    drag(rowPoint(3), rowPoint(3));
    drag(rowPoint(1), rowPoint(1));
    EXPECT_EQ(listed(), (QStringList{"000011*", "000012*", "000013", "000015*", "10.0.0.5*"}));
    const QRect last = grid()->visualRect(form->targetGrid().index(4, 0));
    // The press falls 20 pixels below the last row, so the release on row 3 has no start to mark
    // from.
    drag(QPoint(last.center().x(), last.bottom() + 20), rowPoint(3));
    EXPECT_EQ(listed(), (QStringList{"000011*", "000012*", "000013", "000015*", "10.0.0.5*"}));
    // Row 1 is marked at this point, which shows as bold text and as "Yes" in the Select column.
    EXPECT_TRUE(form->targetGrid().index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(form->targetGrid().index(0, 2).data().toString(), "Yes");

    QTest::mouseClick(control<QPushButton>("cmdSelectNone"), Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"000011", "000012", "000013", "000015", "10.0.0.5"}));
    QTest::mouseClick(control<QPushButton>("cmdSelectAll"), Qt::LeftButton);
    // All five targets are marked first, so the empty list after the next click shows that the
    // query dropped the marks.
    EXPECT_EQ(form->targetGrid().markedRegisters().size(), 5);
    QTest::mouseClick(thing(thingCondiments), Qt::LeftButton); // no exclusion, but a re-query
    EXPECT_TRUE(form->targetGrid().markedRegisters().isEmpty());
}

// A drag released where the grid has no row, below the rows or over the heading, ends before row 1:
// it marks the rows from the first to the press.
TEST_F(CopyForm, ADragReleasedOutsideTheRowsMarksFromTheFirstRowToThePress) {
    open(reg::r5800);
    ASSERT_EQ(form->targetGrid().Rows(), 6);
    const QRect last = grid()->visualRect(form->targetGrid().index(4, 0));
    // The second point has a negative y, which lies above the viewport, over the heading.
    for (const QPoint release :
         {QPoint(last.center().x(), last.bottom() + 20), QPoint(last.center().x(), -5)}) {
        // Clears the marks of the round before, so that each release point is judged by itself.
        QTest::mouseClick(control<QPushButton>("cmdSelectNone"), Qt::LeftButton);
        drag(rowPoint(3), release);
        EXPECT_EQ(listed(), (QStringList{"000011*", "000012*", "000013*", "000015", "10.0.0.5"}))
            << release.y();
    }
}

TEST_F(CopyForm, TheGridModelKeepsTheModelContract) {
    TargetGridModel model;
    // Attached before any rows are set, so that it watches each reset; in Fatal mode a breach of
    // the model rules ends the program at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows({{"000001", 370, false}, {"000002", 371, true}, {"10.0.0.9", 390, false}});
    EXPECT_EQ(model.markedRegisters(), QStringList{"000002"}); // RegisterTicked comes marked
    model.setRowSelect(0, registers::selectMark);              // the heading
    model.setRowSelect(4, registers::selectMark);              // no such row
    model.setRowSelect(3, registers::selectToggle);
    model.setRowSelect(2, registers::selectUnmark);
    model.setRowSelect(1, 7); // no such request
    EXPECT_EQ(model.markedRegisters(), QStringList{"10.0.0.9"});
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Select");
    model.setRows({});
    // Without targets the heading still counts as a row.
    EXPECT_EQ(model.Rows(), 1);
}

TEST_F(CopyForm, CopyRunsOverTheMarkedRowsAndResetsTheForm) {
    open(reg::r870);
    QTest::mouseClick(thing(thingFreeKeys), Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"000012", "10.0.0.5"})); // an 870's keys: 870, 871, 872
    QTest::mouseClick(control<QPushButton>("cmdSelectAll"), Qt::LeftButton);
    // Taken before the copy, while the tick and the marks are still on the form.
    testsupport::saveShot(form.get(), QStringLiteral("frmDuplicateData"));
    prompts.answerMsg(platform::vbOK);
    QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
    // One row for each of the two targets, with the key value looked for and no update date.
    EXPECT_EQ(count("FreeKey", "RegisterNumber IN (?, ?) AND KeyValue = 101 AND DateUpdated IS NULL",
                    {reg::r871, reg::r871b}),
              2);
    // After the run the tick is gone, and with it the narrowing to two targets, so five are listed
    // again.
    EXPECT_FALSE(thing(thingFreeKeys)->isChecked());
    EXPECT_EQ(listed(),
              (QStringList{"000012", "000013", "000014", "000015", "10.0.0.5"})); // the family again
    EXPECT_EQ(control<QLabel>("lblOperation")->text(), copyWarningText());
    EXPECT_TRUE(control<QPushButton>("btClose")->isEnabled());
    EXPECT_TRUE(control<QComboBox>("cbRegno")->isEnabled());

    QTest::mouseClick(control<QPushButton>("btClose"), Qt::LeftButton);
    EXPECT_EQ(registers::lastRegisterNumberUsed, reg::r870);
}

// A fatal error served while the copy lets window events through ends the program there: the copy in
// hand rolls back, and the run copies to no further target and tells nothing more.
TEST_F(CopyForm, AProgramEndAskedDuringTheCopyStopsTheRunWhereItIs) {
    // Puts in a handler that does nothing, so that the end of the program is recorded without
    // ending the test process. The destructor clears the record and the handler even when an
    // ASSERT leaves the test early, so later tests do not start as ended.
    struct EndRecorded {
        EndRecorded() {
            platform::EndProgram::reset();
            platform::EndProgram::setHandler([](int) {});
        }
        ~EndRecorded() {
            platform::EndProgram::reset();
            platform::EndProgram::setHandler({});
        }
    } ended;
    open(reg::r870);
    QTest::mouseClick(thing(thingSrvParameters), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("cmdSelectAll"), Qt::LeftButton);
    // With a single target the test could not show that the run goes on to no further one.
    ASSERT_GE(form->targetGrid().markedRegisters().size(), 2);
    const QString srv = "SELECT * FROM SRVparameter ORDER BY RegisterNumber, SRVjob";
    const QStringList before = rows(srv);
    prompts.answerMsg(platform::vbOK);
    // Queued after the clicks, so that it runs when the copy itself lets events through and not
    // before.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            // The exception is caught inside the queued call because it must not pass through Qt's
            // event delivery. The end stays recorded, and the run then throws by itself.
            try {
                platform::EndProgram::now(1); // what the error layer does with a fatal error
            } catch (const platform::ProgramEnded&) {
            }
        },
        Qt::QueuedConnection);
    // Called directly and not by a click, so that the exception reaches this line without crossing
    // Qt's event delivery.
    EXPECT_THROW(form->cmdCopy_Click(), platform::ProgramEnded);
    EXPECT_EQ(rows(srv), before);
    EXPECT_EQ(messageTitles(), QStringList{"Copy Keyboard Data Warning"});
    // At level 0 no transaction is left open; with the unchanged rows above, this shows that the
    // copy was rolled back.
    EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);
}

TEST_F(CopyForm, ASourcePickThatFailsLeavesNothingToCopyTo) {
    open(reg::r870);
    EXPECT_EQ(listed().size(), 5);
    // Dropping a table makes the next pick fail. The five targets listed before it prove that the
    // list was emptied and had not been empty from the start.
    db().DropTable("SRVparameter");
    pick(reg::r871);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(control<QPushButton>("cmdCopy")->isEnabled());
    EXPECT_FALSE(grid()->isEnabled());
}
