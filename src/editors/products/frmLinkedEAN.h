#pragma once

#include "editors/common/gui/EntryChecks.h"
#include "platform/gui/FormDialog.h"

#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
class RecordGridModel;
} // namespace platform

namespace editors {
class EntryFocus;
class RecordCycle;
} // namespace editors

// The linked-EAN editor: the EANs linked to one PLU (rows of tblLinkedBarcodes), added, changed and
// deleted one at a time and written at once. The opener sets strLinkedPluNum (six digits) and
// strLinkedPluDesc before showing it. Cancel abandons an add or edit and, while browsing, closes the form.
class frmLinkedEAN : public platform::FormDialog {
    Q_OBJECT
public:
    explicit frmLinkedEAN(QWidget* parent = nullptr);
    ~frmLinkedEAN() override;

    QString strLinkedPluNum;
    QString strLinkedPluDesc;

    Q_INVOKABLE void btCancel_Click();
    void btAdd_Click();
    void btEdit_Click();
    void btDelete_Click();

    const editors::EditorFlags& flags() const { return f; }

    QLabel* lblPluNum = nullptr;
    QLabel* lblPludesc = nullptr;
    platform::FlexGrid* vsFgLinkedEan = nullptr;
    QLineEdit* txtEAN = nullptr;
    QPushButton* btAdd = nullptr;
    QPushButton* btEdit = nullptr;
    QPushButton* btDelete = nullptr;
    QPushButton* btCancel = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void ChangeControlState(const QString& state, const QString& back_colour);
    void ReQueryData(int& row_to_Set, bool is_Delete);
    void Primary2Right();
    bool Primary2Db(bool add, const QString& ean_Num, const QString& new_ean_Num);
    void txtEAN_Validate(bool& Cancel);
    bool refusesDuplicate(int32_t state);
    void vsFgLinkedEan_SelChange();
    void beginEdit(int32_t state);
    bool saveEdit(int32_t state);
    void afterSave(int32_t state);
    void afterCancel(int32_t previous);
    bool hasLinks() const;

    editors::EditorFlags f;
    QString savedEan;
    std::unique_ptr<platform::RecordGridModel> links;
    editors::EntryFocus* focus = nullptr;
    std::unique_ptr<editors::RecordCycle> cycle;
};
