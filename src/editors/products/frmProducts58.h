#pragma once

#include "editors/common/gui/EntryChecks.h"
#include "platform/gui/FormDialog.h"

#include <QString>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;

namespace platform {
class DropDownCombo;
class FlexGrid;
class MaskedEdit;
class RecordGridModel;
} // namespace platform

namespace editors {
class EntryFocus;
class RecordBinding;
class RecordCycle;
enum class SaveOutcome;
} // namespace editors

// The product editor: the product list of the whole database (tblPluRetail) in the grid vsFgProd, the
// current product in the entries beside it, two-step Add and Edit, Cancel, Delete, the list's sort and
// search, and the Tools menu's bulk modified marks. Every saved product is marked modified; nothing is
// sent from here. Shown modally by the main window with nothing set beforehand.
//
// The form is split by theme: frmProducts58.cpp the edit cycle and list, frmProducts58Layout.cpp the
// controls, frmProducts58Record.cpp the row mapping, frmProducts58Checks.cpp the entry checks.
class frmProducts58 : public platform::FormDialog {
    Q_OBJECT
public:
    explicit frmProducts58(QWidget* parent = nullptr);
    ~frmProducts58() override;

    Q_INVOKABLE void btCancel_Click(); // also run by name by the unload question
    void btAdd_Click();
    void btEdit_Click();
    void btDelete_Click();
    void btClose_Click();
    void btEditEAN_Click();
    void mnuExit_Click();
    void mnuModifyAll_Click();
    void mnuUnModifyAll_Click();

    // The product of the grid's current row into the entries (or the defaults for an empty table).
    void Primary2Right();
    void SetEntryDefaults();
    void populate_cboDeptNo();
    void ChangeControlState(const QString& state);
    void ValidateEntries(bool edit);

    const editors::EditorFlags& flags() const { return f; }
    bool eanCode() const { return bEanCode; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;

private:
    // Layout.
    void buildControls();
    void buildMenus(QMenuBar* bar); // the Tools menu beside File
    void buildPages();
    void buildFocusTables();
    void setTabOrder();
    void fillFixedLists();

    // Record mapping.
    void buildBinding();
    editors::SaveOutcome Primary2Db(bool add, const QString& plu_Num);
    bool CodesExist(const QString& nCode, const QString& nCode14, bool doing_add);
    void reportGone(const QString& code);

    // Checks.
    void mebCode_Validate(bool& Cancel);
    void txtDesc_Validate(int Index, bool& Cancel);
    void mebPromoGroup_Validate(bool& Cancel);
    void mebPointsX_Validate(bool& Cancel);
    void mebPintQty_Validate();

    // Edit cycle and list.
    void beginEdit(int32_t state);
    bool saveEdit(int32_t state);
    void afterSave(int32_t state);
    void afterCancel(int32_t previous);
    void ReQueryData(int& row_to_Set, bool is_Delete);
    void FlexGridMoveNext(int startingRow);
    void vsFgProd_SelChange();
    void vsFgProd_BeforeSort(int Col);
    void vsFgProd_AfterSort(int Col);
    void vsFgProd_DblClick();
    void markAll(bool modified);
    bool listHasData() const;

    editors::EditorFlags f;
    bool bEanCode = false;
    int lngEditRow = 0;
    QString strSortCode;
    QString strEnteredCode;
    QString savedCode; // the code of the add being saved
    bool lostRow = false;

public:
    // Controls, by the names the forms use (arrays indexed as they are numbered).
    platform::FlexGrid* vsFgProd = nullptr;
    QLabel* lblSearchHelp = nullptr;
    QGroupBox* fraProducts = nullptr;
    platform::MaskedEdit* mebCode = nullptr;
    QComboBox* cboDeptNo = nullptr;
    std::array<QLineEdit*, 8> txtDesc{};             // 1..7
    std::array<platform::MaskedEdit*, 8> mebPrice{}; // 1..7
    QComboBox* cboPluEntryType = nullptr;
    std::array<QCheckBox*, 8> chkTaxable{}; // 0..7
    QPushButton* btEditEAN = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QPushButton* btAdd = nullptr;
    QPushButton* btEdit = nullptr;
    QPushButton* btDelete = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btClose = nullptr;
    platform::MaskedEdit* mebMinimumStock = nullptr;
    platform::MaskedEdit* mebPluStock = nullptr;
    QLabel* lblDesc1 = nullptr;
    QLineEdit* txtLongDesc = nullptr;
    std::array<QLineEdit*, 8> txtDisplayDesc{}; // 1..7
    platform::DropDownCombo* cboKeyAttribute = nullptr;
    QLabel* lblPointsMultiplier = nullptr;
    platform::MaskedEdit* mebPointsX = nullptr;
    QCheckBox* chkUsePointsMultiplier = nullptr;
    QCheckBox* chkAllowAccrue = nullptr;
    QCheckBox* chkAllowRedeem = nullptr;
    std::array<QCheckBox*, 7> chkHappyHour{};         // 0..6
    std::array<platform::MaskedEdit*, 8> mebPoints{}; // 1..7
    platform::MaskedEdit* mebPromoGroup = nullptr;
    std::array<QComboBox*, 3> cboKP{}; // 1..2
    QCheckBox* chkPrintOnReceipt = nullptr;
    QCheckBox* chkPrintOnClkReport = nullptr;
    std::array<platform::MaskedEdit*, 8> mebRecipeTable{}; // 1..7
    platform::MaskedEdit* mebCondimentTableNumber = nullptr;
    QCheckBox* chkCondimentType = nullptr;
    QCheckBox* chkCondimentEntry = nullptr;
    QComboBox* cboTareTableNo = nullptr;
    QComboBox* cboLinkComboType = nullptr;
    platform::MaskedEdit* mebPromotionTable = nullptr;
    platform::MaskedEdit* mebLinkCombo = nullptr;
    std::array<platform::MaskedEdit*, 8> mebPintPrice{}; // 1..7
    platform::MaskedEdit* mebPintQty = nullptr;
    std::array<QComboBox*, 4> cboHourlyGroup{}; // 1..3
    platform::MaskedEdit* mebUserCode = nullptr;
    platform::MaskedEdit* mebPricingQty = nullptr;
    platform::MaskedEdit* mebPluGroup = nullptr;
    platform::MaskedEdit* mebBaseQty = nullptr;
    QComboBox* cboCommissionGroup = nullptr;
    QComboBox* cboNonAccessedRecord = nullptr;
    QComboBox* cboScale = nullptr;
    QComboBox* cboPriceShift = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuPluTools = nullptr;
    QAction* mnuModifyAll = nullptr;
    QAction* mnuUnModifyAll = nullptr;

private:
    std::unique_ptr<platform::RecordGridModel> products;
    std::unique_ptr<editors::RecordBinding> binding;
    editors::EntryFocus* focus = nullptr;
    std::unique_ptr<editors::RecordCycle> cycle;
};
