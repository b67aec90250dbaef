// The Delete Data form driven through its controls over a copy of the shipped database.
#include "datafiles_helpers.h"

#include "../startup/ModalHelper.h"
#include "datafiles/DataFilesForms.h"
#include "datafiles/DatabaseMaintenance.h"

#include "database/Counts.h"
#include "database/RegisterOps.h"
#include "datafiles/QtRegisterTools.h"
#include "datafiles/RegisterTools.h"
#include "datafiles/frmDeleteData.h"
#include "linkutil/TlMiscZot.h"
#include "registers/RegSelect.h"
#include "runstate/comms_t.h"
#include "startup/QtStartupSupport.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window's count boxes.
struct Counts : database::CountsDisplay {
    // The question mark tells a box that was never written from one that was set to "0".
    QString total = QStringLiteral("?"), modified = QStringLiteral("?");
    void setTotalPLURecords(const QString& text) override { total = text; }
    void setModifiedPLURecords(const QString& text) override { modified = text; }
    void setProductsToolTip(const QString&) override {}
    void setDepartmentsToolTip(const QString&) override {}
    void unloadAfterCountFailure() override {}
};

// Tests put rows into the database first and then call open(), since the form shows what it finds
// there. The helpers below reach its controls by object name, so a renamed control shows up as a
// failed lookup.
class DeleteDataForm : public ::testing::Test, public DataFilesFixture {
protected:
    DeleteDataForm() {
        // Register deletion goes through a hook; installing the real routine lets the tests check
        // the tables and the dump file it cleans up.
        database::setRegisterDeletion(linkutil::ZotRegisterFromDatabase);
        database::setCountsDisplay(&counts);
        // Both register numbers are globals that outlive a test, so they are cleared here and
        // again in the destructor.
        registers::lastRegisterNumberUsed.clear();
        runstate::TlCt.regno.clear();
    }
    ~DeleteDataForm() override {
        // The form goes first, while the database is still open and the count display still set.
        // The display is then unhooked before the counts member it points to is destroyed; the
        // base class closes the database last.
        form.reset();
        database::setCountsDisplay(nullptr);
        registers::lastRegisterNumberUsed.clear();
        runstate::TlCt.regno.clear();
    }

    void addRegister(const QString& regno, int type, const QString& name = {}) {
        exec(QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType, RegisterName) "
                            "VALUES (?, ?, ?)"),
             {regno, type, name});
    }
    // A row for the register in every per-register table, and its all-files dump.
    void fillRegister(const QString& regno) {
        // Walks the tables that really exist and keeps those named by registerTables().
        // RegisterParameters is left out because addRegister writes that row, and the tests expect
        // exactly one row per register and table.
        for (const platform::dao::TableDef& td : db().TableDefs()) {
            if (!linkutil::registerTables().contains(td.Name(), Qt::CaseInsensitive) ||
                td.Name() == QLatin1String("RegisterParameters"))
                continue;
            QStringList fields{QStringLiteral("RegisterNumber")};
            QVariantList values{regno};
            // Required columns need a value or the insert would be refused. Text columns get "1"
            // and others the number 1; optional columns are left out.
            for (const platform::dao::FieldInfo& f : td.Fields())
                if (f.required && f.name.compare(u"RegisterNumber", Qt::CaseInsensitive) != 0) {
                    fields << f.name;
                    values << (f.type == platform::dao::dbText ? QVariant(QStringLiteral("1")) : QVariant(1));
                }
            // The marks are made to match the fields: with one required column besides
            // RegisterNumber the statement ends in VALUES (?,?), bound in the order the lists were
            // filled.
            exec(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (%3)")
                     .arg(td.Name(), fields.join(QStringLiteral("], [")),
                          QStringList(fields.size(), QStringLiteral("?")).join(u',')),
                 values);
        }
        dir.write(QStringLiteral("Suck") + regno + QStringLiteral(".txt"), "dump");
    }
    // Products 1000, 1001 and 1002, department 1, and one linked barcode that belongs to product
    // 1000.
    void addStock() {
        addProducts(db(), 3);
        exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum) VALUES (1)"));
        exec(QStringLiteral("INSERT INTO tblLinkedBarcodes (PluNum, EanNum) VALUES ('1000', '4000')"));
    }

    // May be called repeatedly in a test: the new form is built first and then replaces the old
    // one, which is destroyed. Returning after activation means that the tests work on a form that
    // is on screen and active.
    frmDeleteData& open() {
        form = std::make_unique<frmDeleteData>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }
    // The failed expectation prints the control's name, which tells a misspelt or renamed control
    // at once.
    template <typename T = QWidget> T* control(const QString& name) {
        T* w = form->findChild<T*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    // Option 0 deletes products and departments, option 1 the selected register, and option 2 is
    // the neutral choice under which Delete does nothing.
    QRadioButton* option(int i) { return control<QRadioButton>(QStringLiteral("optDeleteData(%1)").arg(i)); }
    QComboBox* registerList() { return control<QComboBox>(QStringLiteral("cbRegno")); }
    // Folds visibility and text into one value, so a single comparison catches both a wrong line
    // and a line that should be hidden.
    QString noData() {
        QLabel* l = control<QLabel>(QStringLiteral("lblNoData"));
        return l->isVisible() ? l->text() : QStringLiteral("<hidden>");
    }
    // The click is handled before mouseClick returns, so the messages and the emptied tables can
    // be checked right after this call.
    void deleteWith(int i) {
        option(i)->setChecked(true);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("btDelete")), Qt::LeftButton);
    }
    QStringList entries() {
        QStringList out;
        for (int i = 0; i < registerList()->count(); ++i)
            out << registerList()->itemText(i);
        return out;
    }

    Counts counts;
    std::unique_ptr<frmDeleteData> form;
};

} // namespace

// Departments without products are enough to enable option 0, as the second case shows. The line
// names just what is missing and is hidden when both options are available.
TEST_F(DeleteDataForm, WhatThereIsToDeleteSetsTheOptionsAndTheLine) {
    const struct {
        bool registers, products, departments;
        bool stockOn, registerOn;
        const char* line;
    } cases[] = {
        {true, true, true, true, true, "<hidden>"},
        {true, false, true, true, true, "<hidden>"},
        {true, false, false, false, true, "No Plu or Department data to delete."},
        {false, true, false, true, false, "No registers to delete."},
        {false, false, false, false, false, "No Register, Plu or Department data to delete."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Rows of the previous case would otherwise enable options that this case expects to be
        // off.
        for (const char* t : {"RegisterParameters", "tblPluRetail", "tblDepartments"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        if (c.registers) addRegister(QStringLiteral("000001"), 370);
        if (c.products) addProducts(db(), 1);
        if (c.departments) exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum) VALUES (1)"));
        open();
        EXPECT_EQ(option(0)->isEnabled(), c.stockOn);
        EXPECT_EQ(option(1)->isEnabled(), c.registerOn);
        // The neutral option is the starting choice in every case, so opening the form and
        // pressing Delete removes nothing.
        EXPECT_TRUE(option(2)->isChecked());
        EXPECT_EQ(noData(), QLatin1String(c.line));
        EXPECT_EQ(registerList()->count(), c.registers ? 1 : 0);
    }
}

// Two registers get the same set of rows, so the checks show both that the first is removed
// everywhere and that the deletion is limited to its number.
TEST_F(DeleteDataForm, ADeletedRegisterIsGoneFromEveryTableAndTheOthersStay) {
    addStock();
    addRegister(QStringLiteral("000001"), 370, QStringLiteral("Bar"));
    addRegister(QStringLiteral("000002"), 5800);
    fillRegister(QStringLiteral("000001"));
    fillRegister(QStringLiteral("000002"));
    // The dump is made read-only to check that deletion copes with a protected file as well.
    QFile::setPermissions(dir.file(QStringLiteral("Suck000001.txt")), QFile::ReadOwner); // read-only
    registers::lastRegisterNumberUsed = QStringLiteral("000001");
    open();
    testsupport::saveShot(form.get(), QStringLiteral("frmDeleteData"));
    // The name follows the number only when the register has one; 000002 was added without a name
    // and stands alone.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("000001 - Bar"), QStringLiteral("000002")}));
    EXPECT_EQ(registerList()->currentIndex(), 0);
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblRegisterName"))->text(), QStringLiteral("Bar"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblRegisterType"))->text(), QStringLiteral("370"));

    deleteWith(1);
    EXPECT_EQ(prompts.lastMessage(), QStringLiteral("Register 000001 successfully deleted from database."));
    // Goes through the same table list that fillRegister used, so a table added to
    // registerTables() is covered without changing the test. The single row for 000002 in
    // RegisterParameters comes from addRegister.
    for (const QString& table : linkutil::registerTables()) {
        EXPECT_EQ(count(table, QStringLiteral("RegisterNumber = '000001'")), 0) << table.toStdString();
        EXPECT_EQ(count(table, QStringLiteral("RegisterNumber = '000002'")), 1) << table.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Suck000001.txt"))));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("Suck000002.txt"))));
    // Deleting a register must leave the products alone; the three come from addStock.
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 3);
    // The log gives the type by its model name: RegType 370 is written as MC-B370.
    EXPECT_TRUE(commsLog().contains(
        QLatin1String("Info: Register 000001, an MC-B370, was removed from the database.")));
    // The form stays open after a deletion, reloads its list and goes back to the neutral option,
    // so a second deletion has to be chosen again.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("000002")});
    EXPECT_TRUE(option(2)->isChecked());
    EXPECT_EQ(noData(), QStringLiteral("<hidden>"));

    // Delete again with nothing selected deletes nothing.
    prompts.clear();
    QTest::mouseClick(control<QPushButton>(QStringLiteral("btDelete")), Qt::LeftButton);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(count(QStringLiteral("RegisterParameters")), 1);

    // The last register: the list empties and its option goes.
    deleteWith(1);
    EXPECT_EQ(entries(), QStringList{});
    // With no register left, option 1 is disabled and the line appears, while the products still
    // keep option 0 available. The name label must not go on showing the deleted register.
    EXPECT_FALSE(option(1)->isEnabled());
    EXPECT_EQ(noData(), QStringLiteral("No registers to delete."));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblRegisterName"))->text(), QString());
}

// 000000 is the number the upgrade gives a register that had none.
TEST_F(DeleteDataForm, RegisterZeroIsDeletedAndTold) {
    addRegister(QStringLiteral("000000"), 370);
    addRegister(QStringLiteral("000001"), 370);
    fillRegister(QStringLiteral("000000"));
    open();
    // Stops the test if another register is selected, since the deletion below acts on the current
    // entry.
    ASSERT_EQ(registerList()->currentText(), QStringLiteral("000000"));
    deleteWith(1);
    EXPECT_EQ(prompts.lastMessage(), QStringLiteral("Register 000000 successfully deleted from database."));
    // fillRegister gave 000000 a row in the other tables too, so a zero count means that the
    // number was not taken for "no register".
    for (const QString& table : linkutil::registerTables())
        EXPECT_EQ(count(table, QStringLiteral("RegisterNumber = '000000'")), 0) << table.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Suck000000.txt"))));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("000001")});
}

// The linked EANs stay, so that a later import of the products finds its links again.
TEST_F(DeleteDataForm, ProductsAndDepartmentsGoAndTheLinkedEansStay) {
    // Register data is added beside the stock to show that option 0 leaves it untouched.
    addStock();
    addRegister(QStringLiteral("000001"), 370);
    fillRegister(QStringLiteral("000001"));
    open();
    deleteWith(0);
    EXPECT_EQ(prompts.lastMessage(),
              QStringLiteral("All PLU and Department data has been removed from the database."));
    EXPECT_EQ(titles().last(), QStringLiteral("Delete Confirmed"));
    for (const char* t : {"tblPluRetail", "tblDepartments"})
        EXPECT_EQ(count(QLatin1String(t)), 0) << t;
    // The link row is compared by its content, product 1000 to barcode 4000, and not just counted.
    EXPECT_EQ(value(QStringLiteral("SELECT PluNum || '=' || EanNum FROM tblLinkedBarcodes")).toString(),
              QStringLiteral("1000=4000"));
    // The FreeKey row written by fillRegister is still there, so the register's data survived.
    EXPECT_EQ(count(QStringLiteral("FreeKey")), 1);
    // Both boxes started as question marks, so "0" proves that the main window's counts were
    // refreshed after the deletion.
    EXPECT_EQ(counts.total, QStringLiteral("0"));
    EXPECT_EQ(counts.modified, QStringLiteral("0"));
    EXPECT_TRUE(
        commsLog().contains(QLatin1String("Info: PLU, EAN & Department data removed from the database.")));
    // Nothing is left for option 0, so it is disabled; the line speaks of products and departments
    // alone because a register still exists.
    EXPECT_FALSE(option(0)->isEnabled());
    EXPECT_TRUE(option(2)->isChecked());
    EXPECT_EQ(noData(), QStringLiteral("No Plu or Department data to delete."));
}

TEST_F(DeleteDataForm, CancelRemembersTheEditorsRegisterAndTheCloseBoxNothing) {
    addRegister(QStringLiteral("000001"), 370);
    addRegister(QStringLiteral("000002"), 370);
    // Given without leading zeros, while the list and the remembered number use six digits: "2"
    // corresponds to 000002.
    runstate::TlCt.regno = QStringLiteral("2");
    registers::lastRegisterNumberUsed = QStringLiteral("000001");

    open();
    registerList()->setCurrentIndex(1); // picked here, not remembered
    // Register deletion is chosen on purpose, so the two rows counted below show that Enter does
    // not act as Delete even then.
    option(1)->setChecked(true);
    QTest::keyClick(form.get(), Qt::Key_Return); // Enter is Cancel
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(count(QStringLiteral("RegisterParameters")), 2);
    EXPECT_EQ(registers::lastRegisterNumberUsed, QStringLiteral("000002"));

    // Set back to 000001 while the editor's number is still "2", so a close box that remembered a
    // register would change this value.
    registers::lastRegisterNumberUsed = QStringLiteral("000001");
    open();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(registers::lastRegisterNumberUsed, QStringLiteral("000001"));
}

// Runs the whole way from the menu command to the real form, with install() putting the form into
// the hook that the command calls.
TEST_F(DeleteDataForm, TheDeleteDataFilesCommandOpensItAfterTheWarning) {
    frmDeleteData::install();
    addProducts(db(), 1);
    QString shown;
    // The handler must be in place before the command runs, because the modal form holds the
    // command until it is closed. It notes the title and then presses Cancel.
    onNextModal([&](QWidget* modal) {
        shown = modal->windowTitle();
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("btCancel")), Qt::LeftButton);
    });
    prompts.answerMsg(platform::vbYes);
    datafiles::mnuDeleteData_Click();
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Enter Delete Data")});
    EXPECT_EQ(shown, QStringLiteral("Delete Data"));
    // The product is still there: confirming the warning just opens the form, and Cancel deletes
    // nothing.
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 1);
    // Emptied by hand, since this fixture's destructor does not reset the form hooks.
    datafiles::dataFilesForms() = {};
}

TEST_F(DeleteDataForm, TheChangeTypeCommandOpensTheSmartCardForm) {
    datafiles::installRegisterTools();
    // The command opens the form only for a convertible register, so one of type 870 is added
    // first.
    addRegister(QStringLiteral("000001"), 870, QStringLiteral("BAR"));
    QString shown;
    onNextModal([&](QWidget* modal) {
        shown = modal->windowTitle();
        modal->close();
    });
    datafiles::mnuChangeType_Click();
    EXPECT_EQ(shown, QStringLiteral("Change ECR to SmartCard Type"));
    // No message box may appear when the form opens; the refusal is the case that shows one.
    EXPECT_EQ(titles(), QStringList{});
    datafiles::dataFilesForms() = {};
}

// The copy form opens under the hourglass, which its first activation takes away once its list is
// filled.
TEST_F(DeleteDataForm, TheCopyCommandOpensTheCopyFormUnderTheHourglass) {
    datafiles::installRegisterTools();
    addRegister(QStringLiteral("000001"), 370, QStringLiteral("BAR"));
    // One FreeKey row gives the command something to copy; without it the command would report
    // that there is no register data.
    exec(QStringLiteral(
        "INSERT INTO FreeKey (RegisterNumber, KeyNumber, KeyValue) VALUES ('000001', 1, 256)"));
    // Installed on the application object, this filter sees the events of all its widgets. It
    // records the pointer when the copy form receives its Show event, which comes before the
    // activation that takes the hourglass away, and returns false so that the event carries on as
    // usual.
    struct PointerAtShow : QObject {
        // Empty until the form is shown, so the comparison below also fails if the Show event
        // never came.
        std::optional<startup::ScreenPointer> pointer;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frmDuplicateData"))
                pointer = startup::screenPointer();
            return false;
        }
    } atShow;
    qApp->installEventFilter(&atShow);
    // Starting from the default pointer means that an hourglass seen at Show was set by the
    // command itself.
    startup::setScreenPointer(startup::ScreenPointer::Default);
    QString shown;
    onNextModal([&](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    });
    datafiles::mnuCopyDataFiles_Click();
    qApp->removeEventFilter(&atShow);
    EXPECT_EQ(shown, QStringLiteral("frmDuplicateData"));
    EXPECT_EQ(atShow.pointer, startup::ScreenPointer::Hourglass);
    // By the time the command returns, the pointer must be back to normal, although nothing in the
    // test reset it.
    EXPECT_EQ(startup::screenPointer(), startup::ScreenPointer::Default);
    datafiles::dataFilesForms() = {};
}
