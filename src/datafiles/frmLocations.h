#pragma once

#include "platform/gui/FormDialog.h"

#include <QString>

#include <memory>

class QLabel;
class QPushButton;

namespace platform {
class FlexGrid;
class RecordGridModel;
} // namespace platform

// "Edit ECR Locations": the locations of the working database, added, edited and deleted through the
// location dialog. Close (or Esc) rewrites the list of every linked database; the close box does not.
class frmLocations : public platform::FormDialog {
public:
    explicit frmLocations(QWidget* parent = nullptr);
    ~frmLocations() override;

    // Shows the list modally with the hourglass set, as the main window's "ECR Locations" button does.
    static void showModal(QWidget* parent);

    // Written by the location dialog: what it accepted, or that it was left without accepting.
    qint16 LocationLocNum = 0;
    QString LocationLocDesc;
    QString LocationDatabaseName;
    bool bAddEditLocationCancelled = true;
    int editState = 0; // 2 while the Add dialog is open, 1 while the Edit dialog is, else 0

    void btAdd_Click();
    void btEdit_Click();
    void btDelete_Click();
    void btClose_Click();
    void vsFgLocations_DblClick();

protected:
    void Form_Load() override;

private:
    void SetLocationRecordsource();
    void SetupCmdButtons(bool Add_state, bool Edit_state, bool Delete_state, bool Close_state);
    void ReQueryData(int& row_to_Set, bool is_Delete);
    void selectLocation(int locNum); // its row, scrolled into view, when listed
    void showDialog(int state);

    platform::FlexGrid* vsFgLocations;
    std::unique_ptr<platform::RecordGridModel> datLocations;
    QLabel* lblLocInfo;
    QLabel* lblInfo;
    QPushButton* btAdd;
    QPushButton* btEdit;
    QPushButton* btDelete;
    QPushButton* btClose;
};
