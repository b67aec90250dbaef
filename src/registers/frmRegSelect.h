#pragma once

#include "platform/gui/FormDialog.h"

#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

// The modal dialog in which the user marks the registers of a multi-register operation. The caller sets
// operationTitle, operationVerb, the mode flags and bRegSelectOk (RegSelect.h) first; a confirmation
// leaves the marked registers in selectedRegisters, top to bottom.
//
// Grid rows are counted as the operation counts them: row 0 is the heading, rows 1 to Rows() - 1 the
// registers (table row r - 1).
class frmRegSelect : public platform::FormDialog {
    Q_OBJECT
public:
    enum selectState { selectMark = 0, selectUnmark = 1, selectToggle = 2 };

    explicit frmRegSelect(QWidget* parent = nullptr);

    // Installs the form as the registers' selection form (shown over the active window).
    static void install();

    int Rows() const;
    void setRowSelect(int r, int s);
    void unselectAll(int notThisRow);
    void condEnableActionButton();
    QString selectedRegister() const;

public slots:
    void btCommand_Click();
    void btCancel_Click();
    void btnSelectAll_Click();
    void btnUnselectAll_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void populateGrid();
    void placeUnderGrid();
    void vsFgRegisters_MouseDown(int y, int row);
    void vsFgRegisters_MouseUp(int row);
    int gridRowAt(int y) const; // -1 on no row
    bool isMarked(int r) const;
    int markedCount() const;

    QTableWidget* vsFgRegisters;
    QLabel* lblInfoMessage;
    QPushButton* btnSelectAll;
    QPushButton* btnUnselectAll;
    QPushButton* btCancel;
    QPushButton* btCommand;
    QList<bool> marks; // each register row's mark, which its "Selected" cell shows
    int mouseDownY = -1;
    int mouseDownRow = -1;
};
