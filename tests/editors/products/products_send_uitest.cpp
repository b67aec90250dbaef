// A product read from the simulated register, set to "Delete by Z" in the product editor, offscreen
// through its controls, and sent back as modified: the register's record gains bit 2 of its program
// byte and nothing else, and the next retrieval shows the setting in the editor again.
#include "editors/products/ProductsFixture.h"

#include "retrieve/HandlerDispatch.h"
#include "retrieve/PluRetrieval.h"
#include "send/TlSend.h"
#include "sim/SimKeysAndTexts.h"
#include "sim/SimRecords.h"
#include "support/RegisterRig.h"

#include <gtest/gtest.h>

namespace {

// On page "Misc", the item below "Non Delete" chosen from the keyboard.
void chooseDeleteByZ(ProductsFixture& editor) {
    editor.form->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(7);
    QComboBox* c = editor.combo(QStringLiteral("cboNonAccessedRecord"));
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(c->currentText(), "Delete by Z");
}

} // namespace

TEST(ProductsToTheRegister, DeleteByZGoesOutInBitTwoAndComesBack) {
    struct Case {
        const char* name;
        int regtype;
        int label;
        QList<int> sizes; // of file 11h
        int program;      // as the register held it
    };
    const Case cases[] = {
        {"A: LZ-C107", 107, 2, {2, 0, 3, 12}, 0x81},
        {"E: MC-B370", 370, 3, {10, 0, 3, 12}, 0xE9},
        {"G: MC-B890", 890, 7, {33, 0, 3, 12}, 0x39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterRig rig(runstate::commsMws, c.regtype);
        ProductsFixture editor; // made after the rig: its database is the working one
        rig.ct().db = editor.db();
        retrieve::installRetrievalHandlers();
        sim::SimFile& file = sim::addKeyedFile(rig.reg(), 0x11, c.label, c.sizes, 50);
        rig.enterDirectory(file);
        sim::SimPlu p;
        p.code = 5;
        p.dept = 12;
        p.program = c.program;
        p.keyAttribute = 13; // the colour the editor keeps for a product without one
        p.prices = {250};
        p.descriptions = {"FIVE BITTERS"}; // fills the field: the sender pads with zero bytes
        file.records = {sim::encodePlu(p, file, c.regtype)};
        ASSERT_TRUE(retrieve::GetPLUs(rig.ct()));

        editor.open();
        EXPECT_EQ(editor.combo(QStringLiteral("cboNonAccessedRecord"))->currentText(), "Non Delete");
        editor.click(editor.button("btEdit"));
        chooseDeleteByZ(editor);
        editor.click(editor.button("btEdit"));
        ASSERT_EQ(editor.button("btEdit")->text(), "&Edit") << editor.messages().join(" | ").toStdString();
        editor.form.reset();

        file.records.clear();
        ASSERT_TRUE(sending::sendPLUFile(rig.ct(), true, false));
        sim::SimPlu deleteByZ = p;
        deleteByZ.program = c.program | 0x04;
        ASSERT_EQ(file.records.size(), 1);
        EXPECT_EQ(file.records[0].toStdString(), sim::encodePlu(deleteByZ, file, c.regtype).toStdString());

        ASSERT_TRUE(retrieve::GetPLUs(rig.ct()));
        EXPECT_EQ(editor.value(QStringLiteral("SELECT ProgramNonAccessedRecord FROM tblPluRetail")).toInt(),
                  1);
        editor.open();
        EXPECT_EQ(editor.combo(QStringLiteral("cboNonAccessedRecord"))->currentText(), "Delete by Z");
    }
}
