// The current register of the editor forms, on a form that carries the contract's control names, over
// a real database.
#include "registers_helpers.h"

#include "platform/dao/DaoPaged.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegSelect.h"
#include "registers/RegisterContext.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using namespace registers;

namespace {

// The controls every register-bound editor has, and a count of its selection handler's runs.
struct EditorForm : QWidget {
    // The child controls already exist here, since their member initialisers run before this body.
    // They get object names because the functions under test are handed only the form, not its
    // members.
    EditorForm() {
        cbRegno->setObjectName("cbRegno");
        lblRegisterName->setObjectName("lblRegisterName");
        lblRegisterType->setObjectName("lblRegisterType");
        // A combo reports index -1 when it is cleared or deselected; that is not a pick, so it
        // neither counts nor loads details. A real index does both, which lets a test read the
        // labels straight after changing the selection.
        connect(cbRegno, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index < 0) return;
            ++selections;
            LoadRegDetailsFrame(*this);
        });
    }
    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < cbRegno->count(); ++i)
            out << cbRegno->itemText(i);
        return out;
    }
    QComboBox* cbRegno = new QComboBox(this);
    QLabel* lblRegisterName = new QLabel(this);
    QLabel* lblRegisterType = new QLabel(this);
    int selections = 0;
};

class RegisterContext : public ::testing::Test {
protected:
    void SetUp() override {
        regtest::resetRegisterState();
        // resetRegisterState does not assign this one, and a number left by another test would
        // change which entry gets selected.
        lastRegisterNumberUsed.clear();
        db.addRegister("000012", {{"RegType", 370}, {"RegisterName", "Bar"}});
        db.addRegister("10.0.0.5", {{"RegType", 5800}, {"RegisterName", "Till 2"}});
        db.addRegister("000003", {{"RegisterName", ""}}); // no type, empty name
        platform::dao::Recordset rs = db.db().OpenRecordset(QStringLiteral("fds"));
        rs.AddNew();
        rs.setValue("RegisterNumber", "10.0.0.5");
        rs.setValue("FileNumber", 171);
        rs.setValue("RegType", 5800);
        rs.setValue("NumFields", 1);
        rs.setValue("NumRecords", 10);
        rs.setValue("LabelSize", 2);
        rs.setValue("F1Size", 4);
        rs.Update();
        rs.Close();
    }
    void TearDown() override {
        lastRegisterNumberUsed.clear();
        regtest::resetRegisterState();
    }
    regtest::ShippedDatabase db;
};

// The expected entries stand in the order of the number as text, not in the order SetUp added
// them. When the last used number is empty or not among the entries, the first entry is expected.
// With names shown, the last used 000012 still has to match its entry, whose text goes on with the
// name.
TEST_F(RegisterContext, ComboListsAndSelection) {
    struct Case {
        const char* name;
        int16_t file;
        bool names;
        bool onlyTcp;
        const char* lastUsed;
        QStringList entries;
        QString selected;
    };
    const Case cases[] = {
        {"a file one register has", 171, false, false, "", {"10.0.0.5"}, "10.0.0.5"},
        {"file 195 lists every register", 195, false, false, "", {"000003", "000012", "10.0.0.5"}, "000003"},
        {"with names; the last used selected",
         195,
         true,
         false,
         "000012",
         {"000003", "000012 - Bar", "10.0.0.5 - Till 2"},
         "000012 - Bar"},
        {"only TCP/IP registers", 164, true, true, "", {"10.0.0.5 - Till 2"}, "10.0.0.5 - Till 2"},
        {"the last used register is not listed", 171, false, false, "000012", {"10.0.0.5"}, "10.0.0.5"},
        {"none listed", 100, false, false, "", {}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        lastRegisterNumberUsed = QString::fromLatin1(k.lastUsed);
        EditorForm form;
        form.cbRegno->addItem("stale");
        // Adding the first item to an empty combo selects it, so the handler has already run for
        // the stale entry; the count starts again for the fill alone.
        form.selections = 0;
        GUIpopulate_cbRegno(form, k.file, k.names, k.onlyTcp);
        EXPECT_EQ(form.entries(), k.entries);
        EXPECT_EQ(form.cbRegno->currentText(), k.selected);
        // One run per fill, even when the entry selected is the second of three, as with 000012:
        // passing through the first entry on the way would count 2.
        EXPECT_EQ(form.selections, k.entries.isEmpty() ? 0 : 1);
    }
}

TEST_F(RegisterContext, PickedRegisterAndItsDetails) {
    EditorForm form;
    form.cbRegno->addItems({"192.168.1.20 - Till 2", "000003"});
    form.cbRegno->setCurrentIndex(-1);
    EXPECT_EQ(GetRegisterNumber(form), "");
    // A leftover text shows that loading with nothing selected empties the label, rather than
    // leaving it alone.
    form.lblRegisterName->setText("x");
    LoadRegDetailsFrame(form); // nothing selected
    EXPECT_EQ(form.lblRegisterName->text(), "");
    EXPECT_EQ(form.lblRegisterType->text(), "");

    form.cbRegno->setCurrentIndex(0);
    EXPECT_EQ(GetRegisterNumber(form), "192.168.1.20");
    EXPECT_EQ(form.lblRegisterType->text(), ""); // no such register
    form.cbRegno->setCurrentIndex(1);
    EXPECT_EQ(form.lblRegisterName->text(), "");
    EXPECT_EQ(form.lblRegisterType->text(), "0"); // Null type
    EXPECT_EQ(GetRegisterType(form), "");         // the form has no type combo

    EXPECT_EQ(GetRegisterType(form, true, "000012"), "370");
    EXPECT_EQ(GetRegisterType(form, true, "000003"), "0");
    EXPECT_EQ(GetRegisterName(form, true, "10.0.0.5"), "Till 2");
    SaveRegisterName("000003", "Kitchen");
    SaveRegisterName("000099", "Nobody"); // no row: nothing written
    EXPECT_EQ(GetRegisterName(form, true, "000003"), "Kitchen");
    // Still the three rows of SetUp: saving a name for an unknown number adds no register.
    EXPECT_EQ(db.count("RegisterParameters"), 3);
    // The index has not moved since 000003 was picked, so no handler run has brought in the saved
    // name; the details are loaded by hand.
    LoadRegDetailsFrame(form);
    EXPECT_EQ(GetRegisterName(form), "Kitchen");
}

// The grid helpers of the free-key, function-text and PLU grids: the whole current row selected from
// column 0, highlighted unless asked not to; a grid with its heading row alone is left as it is. The kept
// position counts the heading as row 0.
TEST_F(RegisterContext, GridRowSelectionAndPosition) {
    const auto registers = [](const QString& where) {
        platform::dao::PagedSource s;
        s.table = QStringLiteral("RegisterParameters");
        s.where = where;
        s.columns = {{QStringLiteral("Number"), QStringLiteral("RegisterNumber"), {}},
                     {QStringLiteral("Name"), QStringLiteral("RegisterName"), {}},
                     {QStringLiteral("Type"), QStringLiteral("RegType"), {}}};
        s.key = QStringLiteral("RegisterNumber");
        return s;
    };
    platform::RecordGridModel rows(db.db(), registers({}));
    platform::FlexGrid grid;
    grid.setRecordModel(&rows);
    // Model rows do not count the heading: model row 1 is grid row 2. Starting in column 2 lets
    // the test see the column move to 0.
    grid.setCurrentIndex(rows.index(1, 2));
    SelectGridRow(&grid, false);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(1, {}));
    EXPECT_TRUE(grid.highLight());
    SelectGridRow(&grid, true);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_FALSE(grid.highLight());
    grid.setCurrentIndex(rows.index(2, 1));
    UpdateCurrentPosn(&grid, false);
    EXPECT_EQ(gridCurrentRow, 3);
    EXPECT_EQ(gridCurrentCol, 1);

    platform::RecordGridModel none(db.db(), registers(QStringLiteral("RegisterNumber = 'none'")));
    platform::FlexGrid empty;
    empty.setRecordModel(&none);
    // SelectGridRow with false turned the highlight on in the filled grid, so starting from off
    // here shows that a grid without rows is not touched.
    empty.setHighLight(false);
    SelectGridRow(&empty, false);
    EXPECT_EQ(empty.Rows(), 1);
    EXPECT_FALSE(empty.highLight());
    EXPECT_FALSE(empty.currentIndex().isValid());
}

} // namespace
