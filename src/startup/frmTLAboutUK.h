#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: display name, version with build number, what the program does and the
// register maker's regional contact details.
class frmTLAboutUK : public QDialog {
public:
    explicit frmTLAboutUK(QWidget* parent = nullptr);
    ~frmTLAboutUK() override;

    void cmdExit_Click();
    void cmdSysInfo_Click();
    void done(int result) override; // the form's unload

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();

    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblText = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdSysInfo = nullptr;
};
