#pragma once

#include "platform/gui/FormDialog.h"

#include <QChar>

class QLabel;
class QListWidget;
class QPushButton;

// The free-key function picker: the model's key functions (keyFunctionList from entry 1) in a list,
// the key being edited and its current function above it. OK hands back the chosen entry
// (chosenFunctionIndex, chosenKeyFunction) and raises the editor's FKeyEdit; Cancel, Esc and the
// close box leave it lowered. It reads and writes no table.
class frFkeyEdit : public platform::FormDialog {
public:
    frFkeyEdit(bool& FKeyEdit, QWidget* parent = nullptr);

    QLabel* lblCurrentKey = nullptr;
    QLabel* lblCurrentFunction = nullptr;
    QListWidget* lstKeyFunctions = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;

    void btOk_Click();
    void btCancel_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int highlightedRow() const; // -1 when nothing is highlighted
    void searchList(QChar typed);

    bool& FKeyEdit;
};
