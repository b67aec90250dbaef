#pragma once

#include "editors/keys/AutoKeys.h"
#include "editors/keys/gui/KeyForms.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace editors {
class EntryFocus;
class RecordCycle;
} // namespace editors

// The auto-key editor: one auto key of a register at a time as 25 keystroke buttons. Edit opens the
// keystrokes: a click picks a key function in frmKeyFunction, a quick-edit key sets a fixed code; Ok
// closes the gaps and writes the 25 codes of that auto key. Opened modally with nothing set beforehand.
class frAutoKeys : public editors::keys::RegisterForm, public editors::keys::KeyPick {
    Q_OBJECT
public:
    explicit frAutoKeys(QWidget* parent = nullptr);
    ~frAutoKeys() override;

    int32_t currentKey = 0;
    int32_t currRegType = 0;
    bool UserCancelled = false;

    QGroupBox* fraKeySequence = nullptr;
    std::array<QPushButton*, editors::keys::kAutoKeySteps + 1> cmdKey{}; // 1..25
    QComboBox* cboAutoKeyNum = nullptr;
    QPushButton* btEdit = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btClose = nullptr;
    QLabel* lblNoData = nullptr;

    void cbRegno_Click();
    void cboAutoKeyNum_Click();
    void cmdKey_Click(int Index);
    void btEdit_Click();
    Q_INVOKABLE void btCancel_Click(); // also run by name by the unload question
    void btClose_Click();

    const editors::keys::KeyCodes& codes() const { return keyCodes; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Primary2Text();
    bool Primary2Db();
    void UpdateCmdButtons(const editors::keys::KeyCodes& codes);
    void NextKey(int Index);
    void ChangeButtonState(bool state, const QColor& backcolour);
    void HandleNoData();
    void setKeystroke(int Index, const editors::keys::Keystroke& k);
    int indexOf(QObject* button) const;
    QString reg() const;

    editors::keys::KeyCodes keyCodes{};
    QHash<int32_t, QString> names;
    QList<int> autoKeys; // the register's auto-key numbers
    int shownKey = -1;   // the auto key on the buttons; -1 while none is
    std::unique_ptr<editors::EntryFocus> focus;
    std::unique_ptr<editors::RecordCycle> cycle;
};
