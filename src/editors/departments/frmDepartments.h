#pragma once

#include "editors/common/gui/EntryChecks.h"
#include "platform/gui/FormDialog.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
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

// The department editor: the department list of the whole database (tblDepartments) in the grid
// vsFgDept, the current department in the entries beside it, two-step Add and Edit, Cancel, Delete and
// Close. Saves reach the database at once; nothing is sent from here. Shown modally by the main window
// with nothing set beforehand; it restores the normal pointer when it loads.
//
// Split by theme: frmDepartments.cpp the edit cycle and list, frmDepartmentsLayout.cpp the controls,
// frmDepartmentsRecord.cpp the row mapping, frmDepartmentsChecks.cpp the entry checks.
class frmDepartments : public platform::FormDialog {
    Q_OBJECT
public:
    explicit frmDepartments(QWidget* parent = nullptr);
    ~frmDepartments() override;

    Q_INVOKABLE void btCancel_Click(); // also run by name by the unload question
    void btAdd_Click();
    void btEdit_Click();
    void btDelete_Click();
    void btClose_Click();
    void mnuExit_Click();

    // The department of the grid's current row into the entries (or the defaults for an empty table).
    void Primary2Right();
    void SetEntryDefaults(bool is_add);
    void ChangeControlState(const QString& state, const QString& back_colour);
    void ValidateEntries(bool edit);

    const editors::EditorFlags& flags() const { return f; }
    int CurrentGridRow = 0; // the grid row the last edit started from

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;

private:
    // Layout.
    void buildControls();
    void buildPages();
    void buildFocusTables();
    void setTabOrder();
    void fillFixedLists();

    // Record mapping.
    void buildBinding();
    editors::SaveOutcome Primary2Db(bool add, int dept_Num);
    bool CodesExist(const QString& nDept, bool doing_add);
    void chkMinus_Click();
    void reportGone(const QString& number);

    // Checks.
    void mebCode_Validate(bool& Cancel);
    void txtDesc_Validate(bool& Cancel);
    void mebGroup_Validate(bool& Cancel);
    void mebPromoGroup_Validate(bool& Cancel);
    void mebPointsX_Validate(bool& Cancel);
    void mebHalo_Validate(bool& Cancel);
    void mebPrice_Validate(bool& Cancel);

    // Edit cycle and list.
    void beginEdit(int32_t state);
    bool saveEdit(int32_t state);
    void afterSave(int32_t state);
    void afterCancel(int32_t previous);
    void ReQueryData(int& row_to_Set, bool is_Delete);
    void FlexGridMoveNext(int startingRow);
    void readListAgain();
    void vsFgDept_SelChange();
    void vsFgDept_DblClick();
    bool listHasData() const;

    editors::EditorFlags f;
    int savedNumber = 0; // the department of the add being saved
    bool lostRow = false;

public:
    // Controls, by the names the forms use (arrays indexed as they are numbered).
    platform::FlexGrid* vsFgDept = nullptr;
    QLabel* lblSearchHelp = nullptr;
    QGroupBox* fraProducts = nullptr;
    platform::MaskedEdit* mebCode = nullptr;
    QLineEdit* txtDesc = nullptr;
    platform::MaskedEdit* mebGroup = nullptr;
    QLabel* lblDispDesc = nullptr;
    QLineEdit* txtDispDesc = nullptr;
    platform::DropDownCombo* cboKeyAttribute = nullptr;
    QTabWidget* SSTab1 = nullptr;
    platform::MaskedEdit* mebPrice = nullptr;
    QCheckBox* chkMinus = nullptr;
    QComboBox* cboSICS = nullptr;
    QComboBox* cboDeptEntryType = nullptr;
    platform::MaskedEdit* mebHalo = nullptr;
    std::array<QCheckBox*, 6> chkTaxable{}; // 0..5
    QComboBox* cboScale = nullptr;
    QComboBox* cboTareTableNo = nullptr;
    QComboBox* cboCommissionGroup = nullptr;
    std::array<QComboBox*, 3> cboKP{}; // 1..2
    QComboBox* cboItemVP = nullptr;
    QComboBox* cboReceiptType = nullptr;
    QCheckBox* chkPrintOnReceipt = nullptr;
    QCheckBox* chkPrintOnClkReport = nullptr;
    QLabel* lblPointsMultiplier = nullptr;
    platform::MaskedEdit* mebPointsX = nullptr;
    QCheckBox* chkUsePointsMultiplier = nullptr;
    QCheckBox* chkAllowAccrue = nullptr;
    QCheckBox* chkAllowRedeem = nullptr;
    platform::MaskedEdit* mebPromoGroup = nullptr;
    QPushButton* btAdd = nullptr;
    QPushButton* btEdit = nullptr;
    QPushButton* btDelete = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btClose = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuExit = nullptr;

private:
    std::unique_ptr<platform::RecordGridModel> departments;
    std::unique_ptr<editors::RecordBinding> binding;
    editors::EntryFocus* focus = nullptr;
    std::unique_ptr<editors::RecordCycle> cycle;
};
