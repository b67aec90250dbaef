// The editor launchers of the main window, driven through its buttons and Edit menu items on the real
// database: each checks its data, shows its message or opens its editor through the table of editor
// forms, and ignores clicks while any launcher is busy.
#include "launchers_helpers.h"
#include "mainwindow_helpers.h"
#include "startup/ModalHelper.h"

#include "database/Session.h"
#include "datafiles/DataFilesForms.h"
#include "mainwindow/frmMainLaunchers.h"
#include "platform/Prompter.h"
#include "startup/QtStartupSupport.h"
#include "support/WorkingDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using mainwindow::EditorForm;

namespace {

const QString kReg = QStringLiteral("000001");
const QString kRegister =
    QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegisterName, RegType) VALUES ('000001', "
                   "'Front', 870)");
const QString kProduct = QStringLiteral(
    "INSERT INTO tblPluRetail (Code, Code14, PluString, Description1, DeptNum, Modified) VALUES ('7', "
    "'00000000000007', '00000000000007', 'Pie', 1, 0)");
const QString kAnotherProduct = QStringLiteral(
    "INSERT INTO tblPluRetail (Code, Code14, PluString, Description1, DeptNum, Modified) VALUES ('8', "
    "'00000000000008', '00000000000008', 'Tart', 1, -1)");

struct LauncherCase {
    const char* button;
    const char* menuItem; // the Edit menu's item that runs the same handler, if any
    EditorForm form;
    QStringList missing; // rows with which the check still fails
    QStringList present; // rows with which it passes
    QString message;     // empty: the launcher checks nothing
    QString title;
    int icon;
    const char* editor; // the class of the form that opens
};

const int kInfo = platform::vbInformation;
const int kWarn = platform::vbExclamation;

QList<LauncherCase> launcherCases() {
    const auto row = [](const char* table, const char* columns, const char* values) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, values);
    };
    return {
        {"cmdLogoText",
         "mnuEditLogo",
         EditorForm::RegisterLogo,
         {kRegister},
         {row("tblLogoText", "RegType, LogoLine, LogoText, RegisterNumber", "870, 1, 'Fish', '000001'")},
         "Sorry, there is no Register Logo data to edit.",
         "Palquin",
         kInfo,
         "frmRegisterLogo"},
        {"cmdFunctionText",
         "mnuEditFunctionText",
         EditorForm::FunctionText,
         {kRegister},
         {row("FuncText", "RegType, FuncNo, FuncText, FuncTextOrg, RegisterNumber",
              "870, 1, 'CASH', 'CASH', '000001'")},
         "Sorry, there is no Function Text data to edit.",
         "Palquin",
         kInfo,
         "frmFunctionText"},
        {"cmdFreeKey",
         "mnuEditFreeKeys",
         EditorForm::FreeKeys,
         {kRegister},
         {row("FreeKey", "RegType, KeyNumber, KeyValue, RegisterNumber", "870, 1, 257, '000001'")},
         "Sorry, there is no Free Key data to edit.",
         "Palquin",
         kInfo,
         "frmFreeKeys"},
        {"cmdDirectKeys",
         "mnuEditDirectKeys",
         EditorForm::DirectKeys,
         {kRegister},
         {row("DirectKey", "RegType, KeyNumber, RegisterNumber, CodeLevel1", "870, 1, '000001', '1'")},
         "Sorry, there is no Direct Key data to edit.",
         "Palquin",
         kInfo,
         "frDKeys"},
        {"cmdAutoKeys",
         "mnuEditAutoKeys",
         EditorForm::AutoKeys,
         {kRegister},
         {row("tblAutoKey", "RegisterNumber, RegType, KeyNumber", "'000001', 870, 1")},
         "Sorry, there is no Auto Key data to edit.",
         "Palquin",
         kInfo,
         "frAutoKeys"},
        // Products without departments are not enough; departments without products are.
        {"cmdEditProducts",
         "mnuEditPlu",
         EditorForm::Products,
         {kProduct},
         {row("tblDepartments", "DeptNum, DEPTDescription", "1, 'Bakery'")},
         "You must have some Department Data before Modifying the Product Data.",
         "Missing Data",
         kWarn,
         "frmProducts58"},
        {"cmdEditDepartments", "mnuEditDept", EditorForm::Departments, {}, {}, {}, {}, 0, "frmDepartments"},
        // A file directory that lists the file is not enough while no register exists.
        {"cmdCondiments",
         "mnuEditCondiments",
         EditorForm::Condiments,
         {"fds 20"},
         {kRegister},
         "There is no data to edit.  If you have registers in the database that support Condiment Tables, "
         "then RETRIEVE the FDS Data before attempting to edit Condiment Tables again.",
         "Edit Condiment Tables",
         kWarn,
         "frmCondiments"},
        {"cmdPluMenus",
         "mnuEditMenus",
         EditorForm::PluMenus,
         {"fds 171"},
         {kRegister},
         "There is no data to edit.  If you have registers in the database that support PLU Menus, then "
         "RETRIEVE the FDS Data before attempting to edit PLU Menus again.",
         "Edit PLU Menus",
         kWarn,
         "frmPluMenus"},
        {"cmdModemConfig", nullptr, EditorForm::ModemConfig, {}, {}, {}, {}, 0, "registers::frModemConfig"},
        {"cmdTcpConfig",
         "mnuTcpConfig",
         EditorForm::TcpConfig,
         {kRegister},
         {row("tblTcpConfig", "RegisterNumber", "'000001'")},
         "Sorry, there is no TCP/IP Configuration data to edit.",
         "Palquin",
         kInfo,
         "frmTcpConfig"},
        {"cmdLocations", nullptr, EditorForm::Locations, {}, {}, {}, {}, 0, "frmLocations"},
    };
}

const QStringList kTouchedTables = {
    "RegisterParameters", "fds",        "tblLogoText",  "FuncText",       "FreeKey",
    "DirectKey",          "tblAutoKey", "tblPluRetail", "tblDepartments", "tblTcpConfig"};

class Launchers : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        main = loaded();
        main->show();
        mainwindow::clearEditorForms();
        prompter.clear();
    }
    void TearDown() override {
        mainwindow::clearEditorForms();
        main.reset();
        MainWindowTest::TearDown();
    }

    // "fds N" stands for one file directory entry of the register for file N.
    static void addRows(const QStringList& rows) {
        for (const QString& sql : rows) {
            if (sql.startsWith(QLatin1String("fds ")))
                testsupport::addFdsRow(database::dbWorking, kReg, sql.mid(4).toInt(), {2, 2});
            else
                database::dbWorking.Execute(sql);
        }
    }
    static void emptyTables() {
        for (const QString& table : kTouchedTables)
            database::dbWorking.Execute(QStringLiteral("DELETE FROM ") + table);
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(main.get(), name); }
    // Runs the launcher as its button's click does, or through its menu item.
    void run(const LauncherCase& c, bool byMenu) const {
        if (byMenu)
            action(main.get(), c.menuItem)->trigger();
        else
            button(c.button)->click();
        QApplication::processEvents();
    }
    QString counted() const { return child<QLineEdit>(main.get(), "txtTotalPLURecords")->text(); }

    std::unique_ptr<frmMain> main;
};

} // namespace

TEST_F(Launchers, EachChecksItsDataThenOpensItsFormFromTheTable) {
    for (const LauncherCase& c : launcherCases()) {
        SCOPED_TRACE(c.button);
        emptyTables();
        database::UpdatePLUCountDisplay();
        prompter.clear();
        addRows(c.missing);

        // The check fails: the message alone, from the button and from the menu item alike.
        int opened = 0;
        mainwindow::editorForm(c.form) = [&](QWidget*) { ++opened; };
        if (!c.message.isEmpty()) {
            run(c, false);
            if (c.menuItem) run(c, true);
            const auto shown = prompter.messages();
            ASSERT_EQ(shown.size(), c.menuItem ? 2 : 1);
            for (const auto& m : shown) {
                EXPECT_EQ(m.prompt, c.message);
                EXPECT_EQ(m.title, c.title);
                EXPECT_EQ(m.style, c.icon);
            }
            EXPECT_EQ(opened, 0);
            addRows(c.present);
            prompter.clear();
        }

        // The check passes, the table's slot empty: nothing opens, nothing is said.
        mainwindow::editorForm(c.form) = nullptr;
        run(c, false);
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.lastMessage().toStdString();

        // A slot filled: its form opens over the window under the hourglass. A product stored meanwhile
        // shows in the counts only after the product editor.
        QWidget* owner = nullptr;
        startup::ScreenPointer pointer = startup::ScreenPointer::Default;
        const QString countBefore = counted();
        mainwindow::editorForm(c.form) = [&](QWidget* w) {
            ++opened;
            owner = w;
            pointer = startup::screenPointer();
            database::dbWorking.Execute(kAnotherProduct);
        };
        run(c, c.menuItem != nullptr);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(owner, main.get());
        EXPECT_EQ(pointer, startup::ScreenPointer::Hourglass);
        EXPECT_EQ(counted(), c.form == EditorForm::Products ? QStringLiteral("2") : countBefore);
        startup::setScreenPointer(startup::ScreenPointer::Default);
        database::dbWorking.Execute(QStringLiteral("DELETE FROM tblPluRetail WHERE Code = '8'"));

        // The program's own editor, closed from here.
        mainwindow::installEditorForms();
        QString editor;
        onNextModal([&](QWidget* w) {
            editor = formClass(w);
            w->close();
        });
        run(c, false);
        EXPECT_EQ(editor, QString::fromLatin1(c.editor));
        EXPECT_EQ(startup::screenPointer(), startup::ScreenPointer::Default); // the editor put it back
        mainwindow::clearEditorForms();
    }
}

TEST_F(Launchers, AClickWhileALauncherIsBusyDoesNothing) {
    addRows(
        {kRegister,
         QStringLiteral("INSERT INTO FreeKey (RegType, KeyNumber, KeyValue, RegisterNumber) VALUES (870, 1, "
                        "257, '000001')")});
    int freeKeys = 0, departments = 0, modems = 0;
    static int copies;
    copies = 0;
    datafiles::dataFilesForms().copyData = [] { ++copies; };
    mainwindow::editorForm(EditorForm::Departments) = [&](QWidget*) { ++departments; };
    mainwindow::editorForm(EditorForm::ModemConfig) = [&](QWidget*) { ++modems; };
    mainwindow::editorForm(EditorForm::FreeKeys) = [&](QWidget*) {
        ++freeKeys;
        // While its editor is open: the same button, another launcher, a menu item that runs one (whose
        // check would fail loudly), the copy command, and the modem setups item, which is not guarded.
        button("cmdFreeKey")->click();
        button("cmdEditDepartments")->click();
        action(main.get(), "mnuEditPlu")->trigger();
        action(main.get(), "mnuCopyDataFiles")->trigger();
        action(main.get(), "mnuEditModems")->trigger();
    };
    button("cmdFreeKey")->click();
    EXPECT_EQ(freeKeys, 1);
    EXPECT_EQ(departments, 0);
    EXPECT_EQ(modems, 1);
    EXPECT_EQ(copies, 0);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.lastMessage().toStdString();

    // Free again once the editor has closed, and after a message too.
    button("cmdEditDepartments")->click();
    EXPECT_EQ(departments, 1);
    button("cmdEditProducts")->click();
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("You must have some Department Data before Modifying the Product Data."));
    button("cmdEditDepartments")->click();
    EXPECT_EQ(departments, 2);
    action(main.get(), "mnuCopyDataFiles")->trigger();
    EXPECT_EQ(copies, 1);
    datafiles::dataFilesForms().copyData = nullptr;
}

TEST_F(Launchers, ARealEditorOpenIgnoresASecondClick) {
    mainwindow::installEditorForms();
    QString first, during;
    onNextModal([&](QWidget* w) {
        first = formClass(w);
        button("cmdEditDepartments")->click();
        button("cmdModemConfig")->click();
        QApplication::processEvents();
        during = formClass(QApplication::activeModalWidget());
        w->close();
    });
    button("cmdEditDepartments")->click();
    EXPECT_EQ(first, QStringLiteral("frmDepartments"));
    EXPECT_EQ(during, QStringLiteral("frmDepartments"));
}

TEST_F(Launchers, TheEditMenusEcrItemDoesNothing) {
    mainwindow::installEditorForms();
    QObject watch;
    QString opened;
    onNextModal(
        [&](QWidget* w) {
            opened = formClass(w);
            w->close();
        },
        &watch, 20);
    action(main.get(), "mnuEditEcr")->trigger();
    QTest::qWait(300);
    EXPECT_TRUE(opened.isEmpty()) << opened.toStdString();
    EXPECT_TRUE(prompter.asked().isEmpty());
}
