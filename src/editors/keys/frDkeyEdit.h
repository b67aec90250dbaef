#pragma once

#include "editors/keys/DirectKeys.h"
#include "platform/gui/FormDialog.h"
#include "registers/RegisterContext.h"

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct DirectKeyEdit;

namespace editors {
class EntryFocus;
}

// The direct-key level dialog: for one direct key of the editor's register `edited` (its CurrentGridRow of
// directKeyList), the kind of each keyboard level (Inhibit, PLU, or on level 1 Dept) and its number.
// OK writes the key's DirectKey row and the list element; Cancel writes nothing; the close box is
// refused.
class frDkeyEdit : public platform::FormDialog {
public:
    frDkeyEdit(DirectKeyEdit& editor, registers::EditedRegister edited, QWidget* parent = nullptr);
    ~frDkeyEdit() override;

    int16_t OrigLevelOneSetting = 0; // 0 Inhibit, 1 PLU, 2 Department, as loaded

    std::array<QComboBox*, keys::kDirectKeyLevels> cboKeyType{}; // index 0 is level 1
    std::array<QLineEdit*, keys::kDirectKeyLevels> medLevel{};
    std::array<QLabel*, keys::kDirectKeyLevels> Label1{};
    QLineEdit* txtDK = nullptr;
    QLineEdit* txtFK = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;

    void btOk_Click();
    void btCancel_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;

private:
    void SetupTypeListboxes(bool plu);
    void cboKeyType_Click(int Index);
    void medLevel_Validate(int Index, bool& Cancel);
    keys::LevelKind kindOf(int Index) const;
    void select(int Index, keys::LevelKind kind);
    void setBoxEnabled(int Index, bool on);

    DirectKeyEdit& editor;
    const registers::EditedRegister edited;
    int w = 0;
    bool bLoading = false;
    bool bUserCancel = false;
    bool closing = false;
    std::unique_ptr<editors::EntryFocus> focus;
};
