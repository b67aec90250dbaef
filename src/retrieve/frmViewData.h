#pragma once

#include "platform/gui/FormDialog.h"

class QLabel;
class QPushButton;
class QTableView;

namespace retrieve {

class StoredDataModel;

// When each register's RAM image and TCP/IP configuration were last retrieved. Filled once as it
// loads from the working database; it changes nothing.
class frmViewData : public platform::FormDialog {
public:
    explicit frmViewData(QWidget* parent = nullptr);

    // The Tools menu's "View Currency of Stored Data": the hourglass, then the view, modally.
    static void showModal(QWidget* parent);

    QTableView* vsFgViewData;
    QLabel* lblInfo;
    QPushButton* btClose;

protected:
    void Form_Load() override;

private:
    void populateGrid();
    void btClose_Click();

    StoredDataModel* model = nullptr;
};

} // namespace retrieve
