#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QWidget;

namespace startup {
// Set by the options editor's unload; the main window's options-only start ("-c") waits for it.
inline bool configFormDone = false;
} // namespace startup

// The options editor: one row per shown option, built when the form loads from the option table,
// the value store and what the last read found in the file.
class frmConfig : public QDialog {
public:
    explicit frmConfig(QWidget* parent = nullptr);
    ~frmConfig() override;

    void mnuRewrite_Click();
    void mnuExit_Click();
    void mnuIncludeAll_Click();
    void mnuExcludeAll_Click();
    void mnuOnlyInOriginal_Click();

    void done(int result) override; // the form's unload

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void makeForm(int& formHeight);
    void addRow(int n, int y);
    void setIncluded(bool state);
    void resetIncluded();
    bool checkAnyIncluded() const;
    void reWriteConfig();

    class RowArea;
    RowArea* rows = nullptr;
    int rowHeight = 15; // of every control of a row
    QComboBox* cboTransportOverride = nullptr;
    QList<QCheckBox*> includeBoxes; // in the order the rows were added
};
