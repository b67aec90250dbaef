// The product editor's row mapping: one product row of tblPluRetail to the entries and back.
#include "base/FailSafe.h"
#include "database/Session.h"
#include "editors/common/FieldRules.h"
#include "editors/common/RecordStore.h"
#include "editors/common/gui/FormControls.h"
#include "editors/common/gui/RecordBinding.h"
#include "editors/products/ProductCodes.h"
#include "editors/products/ProductStore.h"
#include "editors/products/frmProducts58.h"
#include "platform/Prompter.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/DropDownCombo.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/QtKeyColour.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

using editors::Binding;
using editors::Rule;
using editors::SaveOutcome;

namespace {
// List position that a new product gets for ProgramAmountEntry; the other ListPosition columns
// start at position 0.
constexpr int kPreset = 2;
constexpr int kYellow = 13;
} // namespace

// Builds the table that Primary2Right, Primary2Db and SetEntryDefaults run through to load, write
// and reset the entries, so a bound column is added here and nowhere else. Those methods use
// binding without checking it, so this must run before them. Code, Code14 and PluString are left
// out on purpose of the table: Primary2Db sets them itself, and only for a new row.
void frmProducts58::buildBinding() {
    binding = std::make_unique<editors::RecordBinding>(
        database::dbWorking.tableDef(QStringLiteral("tblPluRetail")).Fields());
    editors::RecordBinding& b = *binding;
    const auto number = [&](const QString& column, QWidget* box, const char* newValue) {
        b.add(Binding{column, Rule::NumberText, {box}, QString::fromLatin1(newValue)});
    };
    const auto text = [&](const QString& column, QWidget* box) {
        b.add(Binding{column, Rule::Text, {box}, QString()});
    };
    const auto position = [&](const QString& column, QWidget* combo, int newValue) {
        b.add(Binding{column, Rule::ListPosition, {combo}, newValue, 0});
    };
    const auto flag = [&](const QString& column, QWidget* box, bool newValue) {
        b.add(Binding{column, Rule::Flag, {box}, newValue});
    };

    // Bound by item number, not by list position like the combos below: the department items begin
    // with their number, as populate_cboDeptNo reads them.
    b.add(Binding{QStringLiteral("DeptNum"), Rule::ItemNumber, {cboDeptNo}, QVariant()});
    position(QStringLiteral("CommissionNo"), cboCommissionGroup, 0);
    // n is both the column's suffix and the array index, so HourlyGroup1 belongs to
    // cboHourlyGroup[1] and element 0 is not bound.
    for (int n = 1; n <= 3; ++n)
        position(QStringLiteral("HourlyGroup%1").arg(n), cboHourlyGroup[n], 0);
    for (int n = 1; n <= 2; ++n)
        position(QStringLiteral("KP%1").arg(n), cboKP[n], 0);
    position(QStringLiteral("LinkSetType"), cboLinkComboType, 0);
    position(QStringLiteral("ProgramNonAccessedRecord"), cboNonAccessedRecord, 0);
    position(QStringLiteral("ProgramAmountEntry"), cboPluEntryType, kPreset);
    position(QStringLiteral("ProgramPriceShift"), cboPriceShift, 0);
    position(QStringLiteral("TareTableScaleEntry"), cboScale, 0);
    position(QStringLiteral("TareTableTareNo"), cboTareTableNo, 0);
    b.add(Binding{QStringLiteral("KeyAttribute"), Rule::KeyColour, {cboKeyAttribute}, kYellow});

    // Several boxes share the one column ProgramTax, so they go in as a single binding, in the
    // order in which chkTaxable holds them.
    QList<QWidget*> tax;
    for (QCheckBox* c : chkTaxable)
        tax << c;
    b.add(Binding{QStringLiteral("ProgramTax"), Rule::Bits, tax, 0});
    QList<QWidget*> happy;
    for (QCheckBox* c : chkHappyHour)
        happy << c;
    b.add(Binding{QStringLiteral("HappyHour"), Rule::Bits, happy, 0});
    b.add(Binding{QStringLiteral("CondimentProgram"), Rule::Bits, {chkCondimentEntry, chkCondimentType}, 0});
    flag(QStringLiteral("ProgramPrintOnClerkReport"), chkPrintOnClkReport, false);
    // The one flag that starts set for a new product; the others bound through flag start cleared.
    flag(QStringLiteral("PS2PrintOnReceipt"), chkPrintOnReceipt, true);
    flag(QStringLiteral("GamingAllowAccrue"), chkAllowAccrue, false);
    flag(QStringLiteral("GamingAllowRedeem"), chkAllowRedeem, false);
    flag(QStringLiteral("GamingUseMultiplier"), chkUsePointsMultiplier, false);

    // Each of the seven levels has its own column per kind of value, such as Price3 and
    // Description3, and n picks the matching control. The control arrays therefore need a valid
    // element at index 7.
    for (int n = 1; n <= 7; ++n) {
        number(QStringLiteral("Price%1").arg(n), mebPrice[n], "0");
        number(QStringLiteral("PintPrice%1").arg(n), mebPintPrice[n], "0");
        number(QStringLiteral("Points%1").arg(n), mebPoints[n], "0");
        number(QStringLiteral("RecipeTableNo%1").arg(n), mebRecipeTable[n], "0");
        text(QStringLiteral("Description%1").arg(n), txtDesc[n]);
        text(QStringLiteral("DisplayDesc%1").arg(n), txtDisplayDesc[n]);
    }
    // Starts at 1, while the number columns that follow start at 0.
    number(QStringLiteral("GroupNumber"), mebPluGroup, "1");
    number(QStringLiteral("PromoGroup"), mebPromoGroup, "0");
    number(QStringLiteral("PromotionTableNo"), mebPromotionTable, "0");
    number(QStringLiteral("LinkSetTableNo"), mebLinkCombo, "0");
    number(QStringLiteral("CondimentTableNo"), mebCondimentTableNumber, "0");
    number(QStringLiteral("BaseQty"), mebBaseQty, "0");
    number(QStringLiteral("PluStock"), mebPluStock, "0");
    number(QStringLiteral("PluMinimumStock"), mebMinimumStock, "0");
    b.add(Binding{QStringLiteral("PricingQty"), Rule::Text, {mebPricingQty}, QStringLiteral("0")});
    b.add(Binding{QStringLiteral("PintQty"), Rule::PaddedNumber, {mebPintQty}, QStringLiteral("1"), 2});
    b.add(Binding{QStringLiteral("PointsX"), Rule::PaddedText, {mebPointsX}, QStringLiteral("0"), 3});
    text(QStringLiteral("LongDescription"), txtLongDesc);
    text(QStringLiteral("UserCode"), mebUserCode);
    b.setModifiedMark(QStringLiteral("Modified"));
}

void frmProducts58::reportGone(const QString& code) {
    editors::reportGone(QStringLiteral("The product ") + code, windowTitle());
}

// Shows the product of the list's current row. Only the code in column 0 is taken from the list;
// the rest is read again from the table. An empty list gives the defaults of a new product
// instead.
void frmProducts58::Primary2Right() {
    FS_SUB("Primary2Right");
    if (!listHasData()) {
        SetEntryDefaults();
        return;
    }
    const QString code = vsFgProd->TextMatrix(vsFgProd->Row(), 0);
    // The code travels as a query parameter, so its characters never become part of the SQL text.
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT * FROM tblPluRetail WHERE Code = ?"), {code});
    if (!database::AnyData(rs)) {
        lostRow = true; // deleted meanwhile: the entries keep what they show
        return;
    }
    // Redraw is switched off only after both early returns, which therefore need no matching call
    // to switch it on again.
    vsFgProd->setRedraw(false);
    mebCode->setText(editors::numberText(rs.value(QStringLiteral("Code"))));
    binding->load(rs);
    // Derived from the entry filled above, so it has to follow the setText on mebCode; the label
    // below likewise needs txtDesc[1] already loaded by the binding.
    bEanCode = editors::products::isEanCode(mebCode->text());
    lblDesc1->setText(txtDesc[1]->text());
    rs.Close();
    vsFgProd->setRedraw(true);
}

// Stores the entries as a new row, or into the row whose Code is plu_Num. An edit leaves the three
// code columns alone, so it never changes a product's key. Returns Gone when the row to edit no
// longer exists, Refused when the code is taken, otherwise Saved.
SaveOutcome frmProducts58::Primary2Db(bool add, const QString& plu_Num) {
    FS_FUNC_ARGS("Primary2Db", QStringLiteral("(add=%1, plu_Num=%2)").arg(add ? "True" : "False", plu_Num));
    const QString code = mebCode->text().trimmed();
    const QString c14 = editors::products::code14(code);
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT * FROM tblPluRetail WHERE Code = ?"), {plu_Num});
    // For an addition the record set only serves as the target of AddNew, so whether the query
    // found a row is not looked at.
    if (add) {
        rs.AddNew();
        rs.setValue(QStringLiteral("Code"), code);
        rs.setValue(QStringLiteral("Code14"), c14);
        rs.setValue(QStringLiteral("PluString"), c14);
    } else {
        // Another user can have deleted the row since it was shown, so this is tested before Edit
        // and before the binding writes.
        if (!database::AnyData(rs)) return SaveOutcome::Gone;
        rs.Edit();
    }
    binding->write(rs);
    // Handed to storeUnlessKeyTaken as a callback. Pending events are processed first, so
    // outstanding repaints are done before the message box opens.
    const auto refused = [&] {
        QApplication::processEvents();
        platform::prompter().msgBox(
            QStringLiteral("Something funny happened there.  The code you tried to enter [") + code +
                QStringLiteral("], already exists in the database."),
            platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Error Adding Product"));
    };
    // The list is changed only after this test, so a refused product leaves it as it was.
    if (editors::storeUnlessKeyTaken(rs, CodesExist(code, c14, add), refused,
                                     QStringLiteral("The product ") + code) == SaveOutcome::Refused)
        return SaveOutcome::Refused;
    // Both branches fill the same columns: code, first description, "Yes". Primary2Right reads the
    // key from column 0, so the code must stay first. The edit branch writes to the current row,
    // which must still be the edited product's.
    if (add) {
        vsFgProd->AddItem({code, txtDesc[1]->text(), QStringLiteral("Yes")});
    } else {
        vsFgProd->setTextMatrix(vsFgProd->Row(), 1, txtDesc[1]->text());
        vsFgProd->setTextMatrix(vsFgProd->Row(), 2, QStringLiteral("Yes"));
    }
    return SaveOutcome::Saved;
}

// Tells whether the code or its Code14 form is already in the table; either match is enough. An
// edit skips the test, because the edited row would match itself.
bool frmProducts58::CodesExist(const QString& nCode, const QString& nCode14, bool doing_add) {
    FS_FUNC("CodesExist");
    if (!doing_add) return false;
    const bool byCode = editors::products::productExists(nCode);
    const bool byCode14 =
        database::dbWorking
            .scalar(QStringLiteral("SELECT count(*) FROM tblPluRetail WHERE Code14 = ?"), {nCode14})
            .toInt() > 0;
    return byCode || byCode14;
}

// Prepares the entries for a new product. With an empty list the department combo is refilled
// first, so that the binding's defaults meet a filled combo.
void frmProducts58::SetEntryDefaults() {
    FS_SUB("SetEntryDefaults");
    mebCode->setText(QString());
    if (!listHasData()) populate_cboDeptNo();
    binding->setDefaults();
    lblDesc1->setText(QString());
}

// Refills the combo and selects the item whose first word is "0", or the first item without such a
// match. An empty list selects index -1, which is no item.
void frmProducts58::populate_cboDeptNo() {
    FS_SUB("populate_cboDeptNo");
    cboDeptNo->clear();
    const QStringList items = editors::products::departmentItems();
    cboDeptNo->addItems(items);
    // The remembered department number is 0 and no operation changes it: in effect the first item.
    int selected = items.isEmpty() ? -1 : 0;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].section(QLatin1Char(' '), 0, 0) == QLatin1String("0")) selected = i;
    cboDeptNo->setCurrentIndex(selected);
}
