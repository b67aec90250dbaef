#pragma once

#include "editors/keys/AutoKeys.h"
#include "editors/keys/KeyFunctions.h"
#include "platform/gui/FormDialog.h"

#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The key-function picker of the auto-key editor: the key groups of the register's model
// (keyGroupTable) and the functions of the chosen group (keyFunctionTable), or every function whose
// name holds the search text. It opens on the group and key of owner.currentSKSN and hands the chosen
// key back through the owner's members; it only reads the database.
class frmKeyFunction : public platform::FormDialog {
public:
    explicit frmKeyFunction(editors::keys::KeyPick& owner, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr; // the groups
    QListWidget* List2 = nullptr; // the functions
    QLineEdit* tbSearch = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;
    QLabel* Label3 = nullptr;

    void btOk_Click();
    void btCancel_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void List1_Click();
    void tbSearch_Change();
    void performSKSNsearch(const QList<editors::keys::KeyFunctionEntry>& rows);

    editors::keys::KeyPick& owner;
    QList<editors::keys::KeyGroupEntry> groupList;
    QList<editors::keys::KeyFunctionEntry> keyList;
    bool searchActive = false;
    bool firstActivate = true;
    bool accepted = false;
};
