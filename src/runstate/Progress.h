#pragma once

#include <QObject>
#include <QString>

// The progress form as the program drives it: texts, the bar, the status light and the Stop
// button. The form (frmTLProgress) shows this model and sends its Stop clicks back here.
namespace runstate {

class ProgressBar : public QObject {
    Q_OBJECT
public:
    double value() const { return barValue; }
    double maximum() const { return barMaximum; }
    void setValue(double v);
    void setMaximum(double m);

signals:
    void changed();

private:
    double barValue = 0;
    double barMaximum = 100;
};

class ProgressForm : public QObject {
    Q_OBJECT
public:
    static ProgressForm& instance();

    ProgressBar& bar() { return progressBar1; } // ProgressBar1
    QString caption() const { return formCaption; }
    QString currentCmd() const { return lbCurCmd; }
    QString info() const { return lbInfo; }
    bool stopVisible() const { return stopButtonVisible; }
    bool stopEnabled() const { return stopButtonEnabled; }
    QString stopCaption() const { return stopButtonCaption; }
    bool ledVisible() const { return ledIsVisible; }
    int ledColour() const { return ledFillColour; } // -1: the button-face colour
    bool isLoaded() const { return loaded; }
    bool isShown() const { return shown; }

    void setCaption(const QString& text);
    void setCurrentCmd(const QString& text);
    void setInfo(const QString& text);
    void setStopVisible(bool on);
    void setStopEnabled(bool on);
    void setStopCaption(const QString& text);
    void setLedVisible(bool on);
    void setLedColour(int bgr);

    void load(); // every load starts the Stop button afresh
    void show();
    void hide();   // out of the way while a dialog of the run is open; show() brings it back
    void unload(); // only the program closes the form

signals:
    void changed();
    void showRequested();
    void hideRequested();
    void unloaded();

private:
    ProgressBar progressBar1;
    QString formCaption = QStringLiteral("Progress");
    QString lbCurCmd;
    QString lbInfo;
    QString stopButtonCaption = QStringLiteral("&Stop");
    bool stopButtonVisible = true;
    bool stopButtonEnabled = true;
    bool ledIsVisible = true;
    int ledFillColour = -1;
    bool loaded = false;
    bool shown = false;
};

// The references the main window takes at load, used by every operation that shows progress.
inline ProgressForm* progressForm = nullptr;
inline ProgressBar* progressBar = nullptr;
// While true, every record or directory row handled also steps progressBar; False after the main
// window's load, cleared by every sender when it returns.
inline bool stepOverallProgress = false;

void UpdateProgress(const QString& pfCaption, const QString& pfCurrentCmd, const QString& pfInfo,
                    bool display_btn = true, bool display_led = true);
void SetProgressBarStartValues(int& rows_Max);
// The form every operation shows its progress on: the main window's, or the lone one before it loads.
ProgressForm& activeProgressForm();
// The bar the records of an operation step: the main window's, or the progress form's before it loads.
ProgressBar& activeProgressBar();
void Step_Progress(ProgressBar& pBar);
void ResetProgressForm(bool unload_form = true);
void ShowProgressForm(bool show_modal);

// The main window's hidden info label, written instead of the progress form.
void BraskProgressLabel(const QString& action);
// Short label of the current stage of a long link job, shown with BraskProgressLabel.
inline QString stageLabel;
QString braskProgressLabelText();
void setBraskLabelWriter(void (*writer)(const QString&));

} // namespace runstate
