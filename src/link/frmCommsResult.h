#pragma once

#include "platform/gui/FormDialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace comms {

class CommsResultWindow;

// The communications results window: the started line and one row per operation, in a fixed font
// so that the columns line up under the headings. Its Ok button, Esc and its close box close it, model
// and all.
class frmCommsResult : public platform::FormDialog {
    Q_OBJECT
public:
    explicit frmCommsResult(CommsResultWindow& model, QWidget* parent = nullptr);
    ~frmCommsResult() override;

    static frmCommsResult* install(QWidget* mainWindow);

protected:
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;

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
