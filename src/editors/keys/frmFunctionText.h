#pragma once

#include "editors/keys/gui/KeyForms.h"

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace platform {
class FlexGrid;
class RecordGridModel;
} // namespace platform

// The function-text editor: a register's function texts beside the texts as retrieved; a text is
// edited through an input box or restored to the retrieved one, and written at once. Opened modally
// with nothing set beforehand.
class frmFunctionText : public editors::keys::RegisterForm {
public:
    explicit frmFunctionText(QWidget* parent = nullptr);
    ~frmFunctionText() override;

    int16_t NumberOfFuncTexts = 0;

    platform::FlexGrid* vsFgFuncText = nullptr;
    QLabel* lblSearchHelp = nullptr;
    QLabel* lblNoData = nullptr;
    QPushButton* btClose = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditText = nullptr;
    QAction* mnuRestoreText = nullptr;

    void cbRegno_Click();
    void editFunctionText();
    void RestoreOrigText(int start_Row, int end_Row);
    void btClose_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void vsFgFuncText_GotDuzuz(Qt::FocusReason reason);
    bool isDataRow(int row) const;
    bool readRow(int row);
    // False when the disk refused the change, once the user is told.
    [[nodiscard]] bool WriteChangeToDb();

    std::unique_ptr<platform::RecordGridModel> model;
    QString shownReg;
    int32_t currentFuncNo = 0;
    QString currentFuncTextOrg;
    QString currentFuncText;
};
