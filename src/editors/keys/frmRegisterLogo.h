#pragma once

#include "editors/keys/LogoLines.h"
#include "editors/keys/gui/KeyForms.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace editors {
class EntryFocus;
class RecordCycle;
} // namespace editors

// The receipt-logo editor: the six logo lines of one register, added to a register that has none or
// edited, within the line length of its model, and written at once. Opened modally with nothing set
// beforehand.
class frmRegisterLogo : public editors::keys::RegisterForm {
    Q_OBJECT
public:
    explicit frmRegisterLogo(QWidget* parent = nullptr);
    ~frmRegisterLogo() override;

    std::array<QLineEdit*, editors::keys::kLogoBoxes + 1> txtLogoLine{}; // 1..6
    QLabel* lblNumberOfLogoCharacters = nullptr;
    QPushButton* btAdd = nullptr;
    QPushButton* btEdit = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btClose = nullptr;

    void cbRegno_Click();
    void btAdd_Click();
    void btEdit_Click();
    Q_INVOKABLE void btCancel_Click(); // also run by name by the unload question
    void btClose_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void Primary2Text();
    void Primary2Db(bool add);
    void SetLogoWidth(int num_of_char);
    void ChangeTextBoxState(bool state);
    void browseButtons();
    bool registerChosen() const;

    QList<editors::keys::LogoRow> shownRows; // the stored rows as the boxes show them
    bool bCancelling = false;
    std::unique_ptr<editors::EntryFocus> focus;
    std::unique_ptr<editors::RecordCycle> cycle;
};
