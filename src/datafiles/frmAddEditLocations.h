#pragma once

#include "platform/gui/FormDialog.h"

#include <QString>

class QLineEdit;
class QPushButton;
class frmLocations;

namespace editors {
class EntryFocus;
}

// The dialog that takes the number, description and linked database of one location for the
// locations list, for Add (editState 2) and Edit. It hands its result back through the list's public
// members and closes itself on every way out.
class frmAddEditLocations : public platform::FormDialog {
public:
    explicit frmAddEditLocations(frmLocations& owner);
    ~frmAddEditLocations() override;

    // The selected location, for an edit.
    void fill(const QString& locNum, const QString& desc, const QString& databaseName);

    void btOk_Click();
    void btCancel_Click();
    void cmdOpenDialog_Click();
    void mebLocNum_Validate(bool& Cancel);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;

private:
    enum class Verdict { Accept, Retry, Abandoned, CannotOpen };
    Verdict judge(const QString& path); // the picker's tests of a linked database and their questions
    void abandon(bool clearDatabase);
    // The number as the location list keeps it, when it is one the dialog accepts.
    [[nodiscard]] bool locationNumber(int& number) const;

    frmLocations& owner;
    QLineEdit* mebLocNum;
    QLineEdit* txtLocDesc;
    QLineEdit* txtDatabaseName;
    QPushButton* cmdOpenDialog;
    QPushButton* btOk;
    QPushButton* btCancel;
    editors::EntryFocus* focus;
    const bool bUserCancel = false;
};
