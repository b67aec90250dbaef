// The editors' saves on a disk that refuses them: full, or failing its writes. One case for each way the
// editors save (the record store behind Primary2Db, the edit cycle's save, a grid's write of its changed
// row or of the function picked for it, the direct-key dialog's OK, the slot editors' own changes), each
// driven offscreen through the form's controls. The save is told with what was not saved and why, leaves the
// rows as they were (read by another session), raises nothing, and leaves the form showing the edit as not
// saved; once there is room, the same click saves.
#include "editors/EditorFormFixture.h"
#include "editors/ModalWindows.h"
#include "editors/condiments/CondimentsFixture.h"
#include "editors/condiments/frmCondiments.h"
#include "editors/departments/frmDepartments.h"
#include "editors/keys/frDKeys.h"
#include "editors/keys/frDkeyEdit.h"
#include "editors/keys/frFkeyEdit.h"
#include "editors/keys/frmFreeKeys.h"
#include "editors/keys/frmFunctionText.h"
#include "editors/keys/frmRegisterLogo.h"
#include "platform/grid/gui/FlexGrid.h"
#include "registers/RegSelect.h"
#include "runstate/comms_t.h"
#include "support/FailingDisk.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <optional>

namespace {

const QString kReg = QStringLiteral("000001");

struct OnAFailingDisk {
    FailingDisk disk; // under the session's database, opened after it
};

class SavesOnAFullDisk;

// One way of saving: the form open with an edit ready to save, the user's click that saves it, the rows
// it writes, and whether the form still shows the edit as not saved.
struct FormSave {
    const char* name;
    void (*open)(SavesOnAFullDisk&);
    void (*save)(SavesOnAFullDisk&);
    QStringList (*stored)(SavesOnAFullDisk&);
    bool (*unsaved)(SavesOnAFullDisk&);
    const char* named; // what the box says was not saved
};

struct Fault {
    const char* name;
    int code;
    const char* text; // the engine's words in the box
};

void PrintTo(const FormSave& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

class SavesOnAFullDisk : public OnAFailingDisk,
                         public CondimentsDatabase,
                         public ::testing::TestWithParam<std::tuple<FormSave, Fault>> {
public:
    SavesOnAFullDisk() {
        registers::editState = 0;
        registers::lastRegisterNumberUsed.clear();
        runstate::TlCt.regno.clear();
        runstate::TlCt.regtype = 0;
        runstate::TlCt.pluCodeDigits = 14;
    }
    ~SavesOnAFullDisk() override {
        if (form) form->hide();
        registers::editState = 0;
    }

    template <class Form> Form& show() {
        auto shown = std::make_unique<Form>();
        Form& f = *shown;
        form = std::move(shown);
        form->show();
        (void)QTest::qWaitForWindowActive(form.get());
        QApplication::processEvents();
        return f;
    }
    template <class T = QWidget> T* ctl(const QString& name) const {
        T* w = form->findChild<T*>(name);
        if (!w) ADD_FAILURE() << "no control " << name.toStdString();
        return w;
    }
    QPushButton* button(const QString& name) const { return ctl<QPushButton>(name); }
    platform::FlexGrid* grid(const QString& name) const { return ctl<platform::FlexGrid>(name); }
    static void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void type(QLineEdit* w, const QString& text) {
        click(w);
        w->selectAll();
        QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, text);
    }

    // The rows of a query as another session reads them from the file.
    static QStringList rowsIn(const QString& sql) {
        platform::dao::Workspace ws;
        platform::dao::Database other = ws.OpenDatabase(base::databasePath);
        QStringList out;
        for (platform::dao::Recordset rs = other.OpenRecordset(sql); !rs.eof(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fields << rs.value(i).toString();
            out << fields.join(u'|');
        }
        return out;
    }

    std::unique_ptr<QWidget> form;
    bool dialogStayed = false; // the direct-key dialog was still open after its OK
};

// The record store of Primary2Db: an added department.
void addingADepartment(SavesOnAFullDisk& f) {
    f.show<frmDepartments>();
    f.click(f.button(QStringLiteral("btAdd")));
    f.type(f.ctl<QLineEdit>(QStringLiteral("mebCode")), QStringLiteral("12"));
    f.type(f.ctl<QLineEdit>(QStringLiteral("txtDesc")), QStringLiteral("Sauces"));
}

// The edit cycle's save: a receipt logo line changed.
void editingTheLogo(SavesOnAFullDisk& f) {
    f.addRegister(kReg, 370);
    f.exec(QStringLiteral("INSERT INTO tblLogoText (RegisterNumber, LogoLine, LogoText, RegType) "
                          "VALUES (?, 1, 'OLD', 370), (?, 2, 'SHOP', 370)"),
           {kReg, kReg});
    f.show<frmRegisterLogo>();
    f.click(f.button(QStringLiteral("btEdit")));
    f.type(f.ctl<QLineEdit>(QStringLiteral("txtLogoLine(1)")), QStringLiteral("NEW"));
    f.type(f.ctl<QLineEdit>(QStringLiteral("txtLogoLine(2)")), QStringLiteral("TILL"));
}

// A grid's write of its changed row: a function text edited through its input box.
void aFunctionText(SavesOnAFullDisk& f) {
    f.addRegister(kReg, 370);
    f.exec(QStringLiteral("INSERT INTO FuncText (RegisterNumber, RegType, FuncNo, FuncTextOrg, FuncText) "
                          "VALUES (?, 370, 1, 'CASH', 'CASH'), (?, 370, 2, 'CHEQUE', 'CHECK')"),
           {kReg, kReg});
    f.show<frmFunctionText>();
}

void editTheSecondText(SavesOnAFullDisk& f) {
    platform::FlexGrid* grid = f.grid(QStringLiteral("vsFgFuncText"));
    const QPoint at = grid->visualRect(grid->model()->index(1, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
    QApplication::processEvents();
    if (QWidget* menu = QApplication::activePopupWidget()) menu->hide();
    f.prompts.answerInput(QStringLiteral("CHQ"));
    f.form->findChild<QAction*>(QStringLiteral("mnuEditText"))->trigger();
    QApplication::processEvents();
}

// The direct-key dialog's OK: level 1 of direct key 5 changed.
void aDirectKey(SavesOnAFullDisk& f) {
    f.addRegister(kReg, 370);
    f.exec(QStringLiteral("INSERT INTO fds (RegisterNumber, FileNumber, NumFields, LabelSize) "
                          "VALUES (?, 17, 0, 3)"),
           {kReg});
    linkutil::fdsDirectoryChanged();
    f.exec(QStringLiteral("INSERT INTO DirectKey (RegisterNumber, KeyNumber, IsPreset, CodeLevel1, "
                          "CodeLevel2, CodeLevel3) VALUES (?, 5, -1, '001234', 'FF0000', '000777')"),
           {kReg});
    f.exec(QStringLiteral("INSERT INTO FreeKey (RegisterNumber, RegType, KeyNumber, KeyValue) "
                          "VALUES (?, 370, 2, 5)"),
           {kReg});
    f.show<frDKeys>();
}

void okOnANewLevelOne(SavesOnAFullDisk& f) {
    whenShown<frDkeyEdit>([&f](frDkeyEdit* d) {
        d->medLevel[0]->setFocus();
        d->medLevel[0]->setText(QStringLiteral("42"));
        d->btOK->click();
        QApplication::processEvents();
        f.dialogStayed = d->isVisible();
        if (f.dialogStayed) d->btCancel->click();
    });
    doubleClickRow(f.grid(QStringLiteral("vsFgDkeys")), 1);
}

// A grid's write of a function picked for its row: free key 1, TL/CASH, of a 370.
void aFreeKey(SavesOnAFullDisk& f) {
    f.addRegister(kReg, 370);
    f.exec(QStringLiteral("DELETE FROM FreeKeyFunction370"));
    f.exec(QStringLiteral("INSERT INTO FreeKeyFunction370 (RegType, KeyFunction, KeyValue, SKG) "
                          "VALUES (0, 'TL/CASH', 2561, 10), (0, 'SUB TOTAL', 1280, 5)"));
    f.exec(QStringLiteral("INSERT INTO FreeKey (RegisterNumber, RegType, KeyNumber, KeyValue) "
                          "VALUES (?, 370, 1, 2561)"),
           {kReg});
    f.show<frmFreeKeys>();
}

void pickSubTotalForTheFirstKey(SavesOnAFullDisk& f) {
    whenShown<frFkeyEdit>([](frFkeyEdit* picker) {
        picker->lstKeyFunctions->setCurrentItem(
            picker->lstKeyFunctions->findItems(QStringLiteral("SUB TOTAL"), Qt::MatchExactly).value(0));
        QTest::keyClick(picker->lstKeyFunctions, Qt::Key_Return);
    });
    doubleClickRow(f.grid(QStringLiteral("vsFgFreeKeys")), 1);
}

// The key keeps its stored function, in its row and in its entry, which the picker preselects.
bool freeKeyOneShowsTlCash(SavesOnAFullDisk& f) {
    QString preselected;
    whenShown<frFkeyEdit>([&preselected](frFkeyEdit* picker) {
        if (picker->lstKeyFunctions->currentItem())
            preselected = picker->lstKeyFunctions->currentItem()->text();
        picker->btCancel->click();
    });
    doubleClickRow(f.grid(QStringLiteral("vsFgFreeKeys")), 1);
    return f.grid(QStringLiteral("vsFgFreeKeys"))->TextMatrix(1, 1) == "TL/CASH" && preselected == "TL/CASH";
}

// The slot editors' own changes: the PLU of a condiment table's first slot deleted.
void aCondimentTable(SavesOnAFullDisk& f) {
    f.addRegister(kReg, 360, QStringLiteral("Bar"));
    f.addFds(kReg, 17, 7, {10});
    f.addFds(kReg, 20, 0, {29});
    f.addProduct(QStringLiteral("123"), QStringLiteral("Chips"));
    f.addSlot(QStringLiteral("CondimentTables"), kReg, 5, 1, editors::condiments::pluSlotCode("123"),
              QStringLiteral("Sauces"));
    for (int seq = 2; seq <= 4; ++seq)
        f.addSlot(QStringLiteral("CondimentTables"), kReg, 5, seq, editors::condiments::kEmptySlot);
    auto& condiments = f.show<frmCondiments>();
    f.click(condiments.vsFgCondPlus->viewport());
    condiments.vsFgCondPlus->setRow(1);
}

void deleteTheFirstSlot(SavesOnAFullDisk& f) {
    f.prompts.answerMsg(platform::vbYes);
    f.click(f.button(QStringLiteral("btDelete")));
}

QString firstSlotShown(SavesOnAFullDisk& f) {
    return static_cast<frmCondiments&>(*f.form).vsFgCondPlus->TextMatrix(1, 1);
}

const FormSave kSaves[] = {
    {"DepartmentAdded", addingADepartment,
     [](SavesOnAFullDisk& f) { f.click(f.button(QStringLiteral("btAdd"))); },
     [](SavesOnAFullDisk&) {
         return SavesOnAFullDisk::rowsIn(
             QStringLiteral("SELECT DeptNum, DEPTDescription FROM tblDepartments"));
     },
     [](SavesOnAFullDisk& f) {
         return registers::editState == registers::editAdding &&
                f.button(QStringLiteral("btAdd"))->text() == "&Ok" &&
                f.ctl<QLineEdit>(QStringLiteral("mebCode"))->text() == "12";
     },
     "The department 12"},
    {"ReceiptLogoEdited", editingTheLogo,
     [](SavesOnAFullDisk& f) { f.click(f.button(QStringLiteral("btEdit"))); },
     [](SavesOnAFullDisk&) {
         return SavesOnAFullDisk::rowsIn(
             QStringLiteral("SELECT LogoLine, LogoText FROM tblLogoText ORDER BY LogoLine"));
     },
     [](SavesOnAFullDisk& f) {
         return registers::editState == registers::editEditing &&
                f.button(QStringLiteral("btEdit"))->text() == "&Ok" &&
                f.ctl<QLineEdit>(QStringLiteral("txtLogoLine(1)"))->text() == "NEW";
     },
     "The receipt logo"},
    {"FunctionTextEdited", aFunctionText, editTheSecondText,
     [](SavesOnAFullDisk&) {
         return SavesOnAFullDisk::rowsIn(
             QStringLiteral("SELECT FuncNo, FuncText FROM FuncText ORDER BY FuncNo"));
     },
     [](SavesOnAFullDisk& f) { return f.grid(QStringLiteral("vsFgFuncText"))->TextMatrix(2, 2) == "CHECK"; },
     "Function text 2"},
    {"FreeKeyFunctionPicked", aFreeKey, pickSubTotalForTheFirstKey,
     [](SavesOnAFullDisk&) {
         return SavesOnAFullDisk::rowsIn(QStringLiteral("SELECT KeyNumber, KeyValue FROM FreeKey"));
     },
     freeKeyOneShowsTlCash, "Free key 1"},
    {"DirectKeyConfirmed", aDirectKey, okOnANewLevelOne,
     [](SavesOnAFullDisk&) {
         return SavesOnAFullDisk::rowsIn(QStringLiteral("SELECT KeyNumber, CodeLevel1 FROM DirectKey"));
     },
     [](SavesOnAFullDisk& f) {
         return f.dialogStayed && f.grid(QStringLiteral("vsFgDkeys"))->TextMatrix(1, 2) == "001234";
     },
     "Direct key 5"},
    {"CondimentPluDeleted", aCondimentTable, deleteTheFirstSlot,
     [](SavesOnAFullDisk&) {
         return SavesOnAFullDisk::rowsIn(
             QStringLiteral("SELECT CondoPluSeq, CondoPluNum FROM CondimentTables ORDER BY CondoPluSeq"));
     },
     [](SavesOnAFullDisk& f) { return firstSlotShown(f) == editors::condiments::pluSlotCode("123"); },
     "The deletion of condiment PLU 1"},
};

const Fault kFaults[] = {
    {"FullDisk", SQLITE_FULL, "The query cannot be completed: there is not enough space."},
    {"FailingDisk", SQLITE_IOERR_WRITE, "Disk or network error."},
};

} // namespace

TEST_P(SavesOnAFullDisk, TheSaveIsToldAndKeptOpenAndGoesThroughOnceThereIsRoom) {
    const auto& [c, fault] = GetParam();
    c.open(*this);
    const QStringList before = c.stored(*this);
    prompts.clear();

    disk.failWrites(fault.code, QStringLiteral("Palquin.mdb"));
    std::optional<int> raised;
    try {
        c.save(*this);
    } catch (const base::RuntimeError& e) {
        raised = e.number();
    }
    disk.heal();
    EXPECT_FALSE(raised) << "run-time error " << raised.value_or(0);
    EXPECT_EQ(prompts.lastMessage(), QString::fromLatin1(c.named) + " was not saved: " + fault.text);
    EXPECT_EQ(c.stored(*this), before);
    EXPECT_TRUE(c.unsaved(*this)) << "the form shows the edit as not saved";
    EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);

    c.save(*this);
    EXPECT_NE(c.stored(*this), before) << "saved once there is room";
    EXPECT_FALSE(c.unsaved(*this));
}

INSTANTIATE_TEST_SUITE_P(Editors, SavesOnAFullDisk,
                         ::testing::Combine(::testing::ValuesIn(kSaves), ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "On" +
                                    std::get<1>(info.param).name;
                         });
