// "Copy Compatible Data Files" through the main window's Tools menu: while the copy form is open, a
// further copy and the editor launchers do nothing; once it has closed, both work again.
#include "mainwindow_helpers.h"

#include "database/Session.h"
#include "datafiles/DataFilesForms.h"
#include "mainwindow/frmMainLaunchers.h"

#include <QPushButton>

using mainwindow::EditorForm;

namespace {

frmMain* window = nullptr;
int copyForms = 0, freeKeyEditors = 0;

// The copy form as it opens: the user tries the same item, then an editor button.
void copyFormTriesAgain() {
    ++copyForms;
    action(window, "mnuCopyDataFiles")->trigger();
    child<QPushButton>(window, "cmdFreeKey")->click();
}

class CopyDataFilesGuard : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        main = loaded();
        main->show();
        window = main.get();
        copyForms = freeKeyEditors = 0;
        mainwindow::clearEditorForms();
        mainwindow::editorForm(EditorForm::FreeKeys) = [](QWidget*) { ++freeKeyEditors; };
        datafiles::dataFilesForms().copyData = &copyFormTriesAgain;
        prompter.clear();
        database::dbWorking.Execute(QStringLiteral(
            "INSERT INTO RegisterParameters (RegisterNumber, RegisterName, RegType) VALUES ('000001', "
            "'Front', 870)"));
        database::dbWorking.Execute(QStringLiteral(
            "INSERT INTO FreeKey (RegType, KeyNumber, KeyValue, RegisterNumber) VALUES (870, 1, 257, "
            "'000001')"));
    }
    void TearDown() override {
        datafiles::dataFilesForms().copyData = nullptr;
        mainwindow::clearEditorForms();
        window = nullptr;
        main.reset();
        MainWindowTest::TearDown();
    }
    std::unique_ptr<frmMain> main;
};

} // namespace

TEST_F(CopyDataFilesGuard, WhileTheCopyFormIsOpenFurtherClicksDoNothing) {
    action(main.get(), "mnuCopyDataFiles")->trigger();
    EXPECT_EQ(copyForms, 1);
    EXPECT_EQ(freeKeyEditors, 0);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.lastMessage().toStdString();

    // Free again once it has closed.
    child<QPushButton>(main.get(), "cmdFreeKey")->click();
    EXPECT_EQ(freeKeyEditors, 1);
    action(main.get(), "mnuCopyDataFiles")->trigger();
    EXPECT_EQ(copyForms, 2);
}
