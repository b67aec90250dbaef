#pragma once

#include "platform/gui/FormDialog.h"
#include "registers/RegSelect.h"

#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

// The modal dialog in which the user marks the registers of a multi-register operation. The caller gives
// the caption and the action button's caption and sets the mode flags (RegSelect.h) first; select() gives
// the marked registers, top to bottom, of a confirmation.
//
// Grid rows are counted as the operation counts them: row 0 is the heading, rows 1 to Rows() - 1 the
// registers (table row r - 1).
class frmRegSelect : public platform::FormDialog {
    Q_OBJECT
public:
    enum selectState { selectMark = 0, selectUnmark = 1, selectToggle = 2 };

    frmRegSelect(QString title, QString verb, QWidget* parent = nullptr);

    // Shows the form modally over the active window: the marked registers of a confirmation, else nothing.
    static registers::RegisterSelection select(const QString& title, const QString& verb);
    // Installs select() as the registers' selection form.
    static void install();

    // What the form leaves on closing: the action button closed it with a register marked, and the marked
    // registers in grid order (one without a number when none was marked).
    bool bRegSelectOk = false;
    QList<registers::SelectedRegister> selectedRegisters;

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
    const QString title; // the caption: "s" is added for two or more marked
    const QString verb;  // the action button's caption
    QList<bool> marks;   // each register row's mark, which its "Selected" cell shows
    int mouseDownY = -1;
    int mouseDownRow = -1;
};
