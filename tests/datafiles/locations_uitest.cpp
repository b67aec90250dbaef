// The locations list and the location dialog, driven through their controls offscreen.
#include "datafiles_helpers.h"

#include "../startup/ModalHelper.h"
#include "base/ProgramNames.h"
#include "datafiles/frmAddEditLocations.h"
#include "datafiles/frmLocations.h"
#include "platform/grid/gui/FlexGrid.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the two location forms with real clicks and keys, then checks the grid, the table and the
// prompts that were asked. A click that opens a modal dialog returns only when that dialog has
// closed, so answers are queued first, with onNextModal for forms and with prompts for message
// boxes and file pickers. openList() reaches the dialog through the list; openDialog() shows it
// alone over a hidden list, whose public fields take the edit state in and the result out.
// Controls are found by object name, so renaming one in a form breaks these tests.
template <typename T = QWidget> T* control(const QWidget* form, const QString& name) {
    T* w = form->findChild<T*>(name);
    EXPECT_TRUE(w) << name.toStdString();
    return w;
}

void click(const QWidget* form, const char* button) {
    QTest::mouseClick(control<QPushButton>(form, QLatin1String(button)), Qt::LeftButton);
}

class LocationForms : public ::testing::Test, public DataFilesFixture {
protected:
    ~LocationForms() override {
        // The list is the dialog's Qt parent and deletes it as a child. The dialog has to go
        // first, or its unique_ptr would delete it a second time.
        dialog.reset();
        list.reset();
    }
    QString linked(const QString& folder, bool withTable = true,
                   const QString& file = QStringLiteral("Palquin.mdb")) {
        EXPECT_TRUE(QDir(dir.path()).mkpath(folder));
        const QString path = QDir(dir.file(folder)).filePath(file);
        EXPECT_TRUE(QFile::copy(QDir(testsupport::binDir()).filePath(QStringLiteral("Palquin.mdb")), path));
        // The copy inherits the permissions of the shipped file, and both DROP TABLE and the
        // rewrite at Close need to write to it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        if (!withTable) {
            platform::dao::Workspace ws;
            platform::dao::Database db = ws.OpenDatabase(path);
            db.Execute(QStringLiteral("DROP TABLE LocationMaster"));
            db.Close();
        }
        return path;
    }
    // Writes straight to the table, past the form, so the tests open or reopen the list afterwards
    // to see the row.
    void addRow(int num, const QString& desc, const QString& path = QStringLiteral("/x/Palquin.mdb")) {
        exec(QStringLiteral("INSERT INTO LocationMaster (LocNum, LocDesc, LocDatabaseName) VALUES (?, ?, ?)"),
             {num, desc, path});
    }

    frmLocations& openList() {
        dialog.reset(); // a child of the list
        list = std::make_unique<frmLocations>();
        list->show();
        list->activateWindow();
        // Key events and hasFocus() depend on an active window, so the form is not handed out
        // before it is one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(list.get()));
        return *list;
    }
    platform::FlexGrid* grid() {
        return control<platform::FlexGrid>(list.get(), QStringLiteral("vsFgLocations"));
    }
    QStringList shown() {
        QStringList out;
        // Row 0 holds the headings, so the data starts at 1 and an empty list has Rows() equal to
        // 1.
        for (int r = 1; r < grid()->Rows(); ++r)
            out << grid()->TextMatrix(r, 0) + u'|' + grid()->TextMatrix(r, 1);
        return out;
    }
    // The location dialog of the list, answered when it shows: the boxes filled, then OK; Cancel when OK
    // left it open.
    void answerDialog(const QString& number, const QString& desc, const QString& path) {
        // Captured by value because the handler runs during a later click, when the arguments of
        // this call are gone.
        onNextModal([=](QWidget* d) {
            // A null string leaves the number as the dialog set it; an empty one would clear the
            // box.
            if (!number.isNull()) control<QLineEdit>(d, QStringLiteral("mebLocNum"))->setText(number);
            control<QLineEdit>(d, QStringLiteral("txtLocDesc"))->setText(desc);
            control<QLineEdit>(d, QStringLiteral("txtDatabaseName"))->setText(path);
            click(d, "btOk");
            // After a refused OK the dialog is still open, and its modal loop would keep the click
            // in the test from returning.
            if (d->isVisible()) click(d, "btCancel");
        });
    }

    // The dialog alone, over a list that is not shown.
    frmAddEditLocations& openDialog(int state, const QString& number = {}, const QString& desc = {},
                                    const QString& path = {}) {
        dialog.reset(); // a child of the list
        list = std::make_unique<frmLocations>();
        list->editState = state;
        dialog = std::make_unique<frmAddEditLocations>(*list);
        // State 1 is the edit, which starts with the values of a row; the tests pass 2 for a
        // dialog with nothing filled in.
        if (state == 1) dialog->fill(number, desc, path);
        // Shown without a modal loop, so the test carries on and works the controls directly.
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(dialog.get(), QLatin1String(name)); }

    std::unique_ptr<frmLocations> list;
    std::unique_ptr<frmAddEditLocations> dialog;
};

} // namespace

TEST_F(LocationForms, AddsSelectAndRefuseANumberInUse) {
    const QString a = linked(QStringLiteral("a")), b = linked(QStringLiteral("b"));
    openList();
    EXPECT_EQ(grid()->Rows(), 1);
    answerDialog(QStringLiteral("5"), QStringLiteral("Bar"), a);
    click(list.get(), "btAdd");
    EXPECT_EQ(shown(), QStringList{QStringLiteral("5|Bar")});
    EXPECT_EQ(grid()->Row(), 1);
    EXPECT_TRUE(prompts.messages().isEmpty());

    answerDialog(QStringLiteral("5"), QStringLiteral("Bar"), a);
    click(list.get(), "btAdd");
    EXPECT_EQ(texts().last(),
              QStringLiteral("Location 5, using Database ") + a + QStringLiteral(" already exists."));
    // The number with another database: refused without a word.
    answerDialog(QStringLiteral("5"), QStringLiteral("Bar"), b);
    click(list.get(), "btAdd");
    // Still a single title after two refusals: the one for the same database gave the message, the
    // one for another database added none.
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Add Location Error")});
    EXPECT_EQ(shown(), QStringList{QStringLiteral("5|Bar")});

    // A double-click below the rows opens the Add dialog.
    answerDialog(QStringLiteral("3"), QStringLiteral("Lounge"), b);
    // Five pixels above the lower edge of the viewport, well below the only row, so the
    // double-click hits no location.
    const QPoint below(20, grid()->viewport()->height() - 5);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("3|Lounge"), QStringLiteral("5|Bar")}));
    // Number 3 sorts before 5, so the new location lands in row 1. The selection follows the added
    // number, not the end of the list.
    EXPECT_EQ(grid()->Row(), 1);
    testsupport::saveShot(list.get(), QStringLiteral("frmLocations"));
}

// A location on a share that is not mounted now: saved as typed, blanks and all.
TEST_F(LocationForms, ATypedPathIsSavedAsTyped) {
    const QString away = QStringLiteral("/mnt/depot share/Palquin.mdb ");
    openList();
    answerDialog(QStringLiteral("4"), QStringLiteral("Depot"), away);
    click(list.get(), "btAdd");
    EXPECT_TRUE(prompts.asked().isEmpty());
    EXPECT_EQ(shown(), QStringList{QStringLiteral("4|Depot")});
    // Read from the table because shown() covers only number and description. The blank at the end
    // of the path must survive too.
    EXPECT_EQ(value(QStringLiteral("SELECT LocDatabaseName FROM LocationMaster WHERE LocNum = 4")).toString(),
              away);
}

TEST_F(LocationForms, DeletesSelectTheRowAbove) {
    for (int n = 1; n <= 5; ++n)
        addRow(n, QStringLiteral("P%1").arg(n));
    openList();
    grid()->setRow(3);
    prompts.answerMsg(platform::vbNo);
    click(list.get(), "btDelete");
    EXPECT_EQ(texts().last(), QStringLiteral("Please confirm deletion of Location 3, P3."));
    // The heading and five locations: answering No removed nothing.
    EXPECT_EQ(grid()->Rows(), 6);

    prompts.answerMsg(platform::vbYes);
    click(list.get(), "btDelete");
    EXPECT_EQ(shown(), (QStringList{"1|P1", "2|P2", "4|P4", "5|P5"}));
    EXPECT_EQ(grid()->Row(), 2);
    grid()->setRow(1);
    prompts.answerMsg(platform::vbYes);
    click(list.get(), "btDelete");
    // Above the first location there is only the heading, so the selection stays in row 1, which
    // now holds location 2.
    EXPECT_EQ(grid()->Row(), 1);
    EXPECT_EQ(grid()->TextMatrix(1, 0), QStringLiteral("2"));
    // Removes the other rows behind the form's back. The grid still lists them until the next
    // deletion makes it read the table again, which leaves just the heading.
    exec(QStringLiteral("DELETE FROM LocationMaster WHERE LocNum <> 2"));
    prompts.answerMsg(platform::vbYes);
    click(list.get(), "btDelete");
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_FALSE(control<QPushButton>(list.get(), QStringLiteral("btEdit"))->isEnabled());
    EXPECT_FALSE(control<QPushButton>(list.get(), QStringLiteral("btDelete"))->isEnabled());
    EXPECT_TRUE(control<QPushButton>(list.get(), QStringLiteral("btAdd"))->isEnabled());
}

TEST_F(LocationForms, EditWithoutARowDoesNothingAndAnEditKeepsTheNumber) {
    openList();
    bool opened = false;
    onNextModal(
        [&](QWidget* d) {
            opened = true;
            d->close();
        },
        list.get(), 20);
    click(list.get(), "btEdit");
    // Leaves time for a dialog that opens late; the handler would note it and close it.
    QTest::qWait(300);
    EXPECT_FALSE(opened);

    const QString a = linked(QStringLiteral("a"));
    addRow(7, QStringLiteral("Bar"), a);
    list->close();
    openList();
    grid()->setRow(1);
    QString caption;
    // Starts as the wrong answer, so the test also fails when the dialog never opens and the
    // handler does not run.
    bool numberEnabled = true;
    // Caption and state are copied out here because the dialog has closed by the time the click
    // returns.
    onNextModal([&](QWidget* d) {
        caption = d->windowTitle();
        numberEnabled = control<QLineEdit>(d, QStringLiteral("mebLocNum"))->isEnabled();
        control<QLineEdit>(d, QStringLiteral("txtLocDesc"))->setText(QStringLiteral("Lounge"));
        click(d, "btOk");
    });
    click(list.get(), "btEdit");
    EXPECT_EQ(caption, QStringLiteral("Edit Location 7"));
    EXPECT_FALSE(numberEnabled);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("7|Lounge")});
}

TEST_F(LocationForms, CloseRewritesTheLinkedListsAndTheCloseBoxDoesNot) {
    const QString a = linked(QStringLiteral("a"));
    addRow(1, QStringLiteral("Front"), a);
    openList();
    list->close(); // the close box
    platform::dao::Workspace ws;
    // Opens the linked database afresh for each count and closes it again, so no connection of the
    // test is open while the form rewrites the list.
    auto linkedRows = [&] {
        platform::dao::Database db = ws.OpenDatabase(a);
        const int n =
            db.scalar(QStringLiteral("SELECT count(*) FROM LocationMaster WHERE LocNum = 1")).toInt();
        db.Close();
        return n;
    };
    EXPECT_EQ(linkedRows(), 0);
    openList();
    // Escape acts as the Close button and rewrites the linked lists, unlike the window's close box
    // above, which left the count at 0.
    QTest::keyClick(list.get(), Qt::Key_Escape); // Close
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(linkedRows(), 1);
}

TEST_F(LocationForms, TheNumberCheck) {
    // The limits apply to the number as typed, before any rounding: 9999.4 is refused although it
    // would round to 9999, and 0.5 because it is below 1, while 12.5 passes. Text that is no
    // number is refused without a message.
    const struct {
        const char* typed;
        bool passes;
        bool message;
    } cases[] = {{"abc", false, false},   {"0", false, true},      {"10000", false, true},
                 {"-3", false, true},     {" 12 ", true, false},   {"9999", true, false},
                 {"1", true, false},      {"12.5", true, false},   {"0.5", false, true},
                 {"9999.4", false, true}, {"9999.0", true, false}, {"1.0", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openDialog(2);
        // The record of prompts carries over from row to row, and the counts below are meant for
        // one row.
        prompts.clear();
        box("mebLocNum")->setText(QLatin1String(c.typed));
        // Leaving the box triggers the check; a refused number keeps the focus there.
        QTest::keyClick(box("mebLocNum"), Qt::Key_Tab);
        EXPECT_EQ(box("mebLocNum")->hasFocus(), !c.passes);
        EXPECT_EQ(prompts.messages().size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(prompts.lastMessage(),
                      QStringLiteral(
                          "Valid Location Numbers are between 1 and 9999.  Please enter a valid number."));
        }
        // A refusal ends with a beep, after the message if there is one. For "abc" the beep is the
        // only sign, and it does not count among the messages.
        EXPECT_EQ(!prompts.asked().isEmpty() &&
                      prompts.asked().last().kind == platform::ScriptedPrompter::Kind::Beep,
                  !c.passes);
    }
    openDialog(2);
    box("mebLocNum")->setText(QStringLiteral(" 12 "));
    click(dialog.get(), "btOk"); // an empty description and database are taken
    EXPECT_FALSE(list->bAddEditLocationCancelled);
    EXPECT_EQ(list->LocationLocNum, 12);
    EXPECT_EQ(list->LocationLocDesc, QString());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(LocationForms, ThePickerTakesOnlyACurrentCustomerDatabaseAndATypedPathIsTakenAsTyped) {
    const QString good = linked(QStringLiteral("good"));
    const QString old = linked(QStringLiteral("old"), false);
    const QString shop = linked(QStringLiteral("shop"), true, QStringLiteral("Shop.mdb"));

    // Cancelled picker: nothing changes.
    openDialog(1, QStringLiteral("7"), QStringLiteral("Bar"), good);
    testsupport::saveShot(dialog.get(), QStringLiteral("frmAddEditLocations"));
    // No file answer is queued, which the scripted picker treats as cancelled.
    click(dialog.get(), "cmdOpenDialog");
    EXPECT_EQ(prompts.asked().last().kind, platform::ScriptedPrompter::Kind::OpenFile);
    EXPECT_EQ(prompts.asked().last().title, QStringLiteral("Open Palquin Files"));
    EXPECT_EQ(box("txtDatabaseName")->text(), good);

    // Another name, Yes, then a good file.
    prompts.answerFile(shop);
    // Yes opens the picker again within the same click, so the answers must be queued in the order
    // they are used: file, Yes, second file.
    prompts.answerMsg(platform::vbYes);
    prompts.answerFile(good);
    click(dialog.get(), "cmdOpenDialog");
    EXPECT_EQ(titles().last(), QStringLiteral("File Selection Error"));
    EXPECT_EQ(texts().last(), QStringLiteral("We don't know about Shop.mdb.  The database we need is called "
                                             "Palquin.mdb.  Do you want to select a different file?"));
    EXPECT_EQ(box("txtDatabaseName")->text(), good);

    // No table, No: the box empties and the dialog is abandoned.
    prompts.answerFile(old);
    // This file has the right name, so it gets past the name question and fails on the missing
    // table.
    prompts.answerMsg(platform::vbNo);
    click(dialog.get(), "cmdOpenDialog");
    EXPECT_EQ(titles().last(), QStringLiteral("Out of Date Database"));
    EXPECT_EQ(box("txtDatabaseName")->text(), QString());
    EXPECT_TRUE(list->bAddEditLocationCancelled);
    EXPECT_FALSE(dialog->isVisible());

    // A typed path is taken as typed, without the picker's questions.
    openDialog(2);
    box("mebLocNum")->setText(QStringLiteral("4"));
    // The same file the picker turned down for its name; typed, it is accepted without a question.
    box("txtDatabaseName")->setText(shop);
    prompts.clear();
    click(dialog.get(), "btOk");
    EXPECT_TRUE(prompts.asked().isEmpty());
    EXPECT_FALSE(list->bAddEditLocationCancelled);
    EXPECT_EQ(list->LocationDatabaseName, shop);

    // The close box after an accepted dialog counts as Cancel.
    openDialog(2);
    list->bAddEditLocationCancelled = false; // as an earlier accepted Add left it
    // With the flag cleared just before, only the closing itself can have set it again.
    dialog->close();
    EXPECT_TRUE(list->bAddEditLocationCancelled);
}
