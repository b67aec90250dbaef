#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace comms {

class CommsResultWindow;

// The communications results window: the started line and one row per operation, in a fixed font
// so that the columns line up under the headings.
class frmCommsResult : public QDialog {
    Q_OBJECT
public:
    explicit frmCommsResult(CommsResultWindow& model, QWidget* parent = nullptr);
    ~frmCommsResult() override;

    static frmCommsResult* install(QWidget* mainWindow);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void place();

    CommsResultWindow& model;
    QLabel* headings;
    QPlainTextEdit* results;
    QLabel* note;
    QPushButton* close;
};

} // namespace comms
