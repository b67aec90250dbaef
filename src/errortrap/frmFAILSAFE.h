#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The error layer's dialog for a captured run-time error: the user's note, the error source, the
// call trace and the system state, each on a page of its own, printable, acknowledged by Continue.
class frmFAILSAFE : public QDialog {
    Q_OBJECT
public:
    explicit frmFAILSAFE(QWidget* parent = nullptr);
    ~frmFAILSAFE() override;

    // Fills the dialog from the captured error and shows it modally; the action chosen.
    int showCapturedError();
    void setSystemInfoText(const QString& text);
    void UpdateStatusBar(const QString& hint);

    // The lines the Print button sends for the chosen page.
    QStringList printLines() const;
    // Print into this PDF file instead of the default printer.
    void setPrintFile(const QString& path) { printFile = path; }
    bool systemInfoShown() const { return sysInfoShown; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildSourcePage(QWidget* page);
    void centre();
    void fillFromCapturedError();
    void fillCallTrace();
    void pageChosen(int index);
    void errorChosen(int index);
    void continueClicked();
    void moreClicked();
    void printClicked();
    void addHint(QWidget* w, const char* hint);

    QLabel* lblErrCnt = nullptr;
    QComboBox* Combo1 = nullptr;
    QList<QWidget*> Picture1;
    QPlainTextEdit* Text1 = nullptr;
    QListWidget* nsCtrlCalls = nullptr;
    QPlainTextEdit* nsCtrlArgs = nullptr;
    QPushButton* nsCtrlContinue = nullptr;
    QPushButton* nsCtrlMore = nullptr;
    QPushButton* nsHelp = nullptr;
    QPushButton* fsPrint = nullptr;
    QList<QLabel*> captions; // page 1, in print order
    QLineEdit* ErrType = nullptr;
    QLineEdit* errProject = nullptr;
    QLabel* ErrModule = nullptr;
    QLabel* ErrProcedure = nullptr;
    QLabel* ErrLine = nullptr;
    QLabel* ErrNo = nullptr;
    QComboBox* errText = nullptr;

    QHash<QObject*, QString> hints;
    QString printFile;
    bool sysInfoShown = false;
    int fsDialogAction = 0;
};

namespace errortrap {
// Makes the dialog the error layer's dialog (loaded on first use, unloaded by the layer).
void installErrorDialog();
void removeErrorDialog();
} // namespace errortrap
