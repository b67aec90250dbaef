#pragma once

#include "editors/keys/FreeKeys.h"
#include "editors/keys/gui/KeyForms.h"

#include <QList>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace platform {
class FlexGrid;
class RecordGridModel;
} // namespace platform

// The free-key editor: a register's free keys (one per keyboard position) with the name of each key's
// function; a key is given another function of its model through the picker frFkeyEdit, and the
// change is written at once. Opened modally with nothing set beforehand.
class frmFreeKeys : public editors::keys::RegisterForm {
public:
    explicit frmFreeKeys(QWidget* parent = nullptr);
    ~frmFreeKeys() override;

    bool FKeyEdit = false;

    platform::FlexGrid* vsFgFreeKeys = nullptr;
    QLabel* lblSearchHelp = nullptr;
    QLabel* lblNoDatamessage = nullptr;
    QPushButton* btClose = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditFunction = nullptr;

    void cbRegno_Click();
    void editFreeKeyFunction();
    void btClose_Click();
    // The register whose keys are on show; an edit writes there, whatever register is chosen since.
    QString shownRegister() const { return shownReg; }

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    editors::keys::FreeKeyEntry* entryOfRow(int row);
    // False when the disk refused the change, once the user is told.
    [[nodiscard]] bool WriteChangeToDb(const editors::keys::FreeKeyEntry& e);

    QList<editors::keys::FreeKeyEntry> freeKeyList;
    QString shownReg;
    std::unique_ptr<platform::RecordGridModel> model;
};
