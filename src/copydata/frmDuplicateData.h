#pragma once

#include "copydata/CopyProgress.h"
#include "copydata/CopyRules.h"
#include "platform/gui/FormDialog.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace copydata {
class TargetGridModel;
}

// "Copy Register Data": copies things of one register's programming (the source) to other registers of
// compatible models in the database, ready for their next Send. The source fixes the family of types
// that may receive a copy and the things offered; each ticked thing narrows the targets further. Rows
// are marked in the target grid with the mouse (a click toggles, a drag marks) or the two buttons.
class frmDuplicateData : public platform::FormDialog {
public:
    explicit frmDuplicateData(QWidget* parent = nullptr);
    ~frmDuplicateData() override;

    // Builds the form over the active window and shows it modally (the Copy Compatible Data Files command).
    static void showModal();

    void cbRegno_Click();
    void chkThingToCopy_Click(int Index);
    void cmdSelectAll_Click();
    void cmdSelectNone_Click();
    void cmdCopy_Click();
    void btClose_Click();

    void UnTickGrid();
    void SetTargetEcrRecordsource(const QList<int32_t>& allowed_Type);
    void RefreshFlexGrid();

    QString sourceRegno;
    int32_t sourceRegtype = 0;
    copydata::RegTypeTable regTypes;
    bool bResettingThings = false;

    copydata::TargetGridModel& targetGrid() const { return *grid; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class FormProgress;

    void pickSource();
    void showWarning();
    void setRunning(bool running);
    void enableTargets(bool enable);
    void vsFgTarget_MouseDown(int y, int row);
    void vsFgTarget_MouseUp(int row);
    int gridRowAt(int y) const;

    QGroupBox* Frame1;
    QComboBox* cbRegno;
    QLabel* lblRegisterType;
    QLabel* lblRegisterName;
    QGroupBox* fraThingsToCopy;
    std::array<QCheckBox*, copydata::thingCount + 1> chkThingToCopy{}; // [0] unused
    QGroupBox* Frame2;
    QTableView* vsFgTarget;
    QPushButton* cmdSelectAll;
    QPushButton* cmdSelectNone;
    QLabel* lblGridInfo;
    QPushButton* cmdCopy;
    QProgressBar* ProgressBar;
    QLabel* lblOperation;
    QPushButton* btClose;

    copydata::TargetGridModel* grid;
    std::unique_ptr<FormProgress> progress;
    QList<int32_t> shownTypes; // the type list of the grid's query
    bool bFirstActivate = true;
    bool running = false;
    int mouseDownY = -1;
    int mouseDownRow = -1;
};
