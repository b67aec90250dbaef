/*
 * Holds the state of the progress display and announces changes by signals, so that operations can
 * report progress without knowing the window that draws it. The free functions reach the form and
 * bar through activeProgressForm and activeProgressBar, which prefer the main window's pointers
 * and otherwise use the single built-in instance. A separate label text goes through a writer
 * callback.
 */
#include "runstate/Progress.h"

#include "base/FailSafe.h"
#include "database/NonCommsLog.h"

#include <cmath>

namespace runstate {

namespace {
QString braskText;
void (*braskWriter)(const QString&) = nullptr;
} // namespace

ProgressForm& activeProgressForm() {
    return progressForm ? *progressForm : ProgressForm::instance();
}

// Stores the value without clamping it to the maximum, and signals even when nothing changed.
void ProgressBar::setValue(double v) {
    barValue = v;
    emit changed();
}

void ProgressBar::setMaximum(double m) {
    barMaximum = m;
    emit changed();
}

ProgressForm& ProgressForm::instance() {
    static ProgressForm f;
    return f;
}

void ProgressForm::setCaption(const QString& text) {
    formCaption = text;
    emit changed();
}
void ProgressForm::setCurrentCmd(const QString& text) {
    lbCurCmd = text;
    emit changed();
}
void ProgressForm::setInfo(const QString& text) {
    lbInfo = text;
    emit changed();
}
void ProgressForm::setStopVisible(bool on) {
    stopButtonVisible = on;
    emit changed();
}
void ProgressForm::setStopEnabled(bool on) {
    stopButtonEnabled = on;
    emit changed();
}
void ProgressForm::setStopCaption(const QString& text) {
    stopButtonCaption = text;
    emit changed();
}
void ProgressForm::setLedVisible(bool on) {
    ledIsVisible = on;
    emit changed();
}
void ProgressForm::setLedColour(int bgr) {
    ledFillColour = bgr;
    emit changed();
}

// Repeated calls do nothing while the form is loaded. Only the Stop caption is set here; unload
// has already restored the other design values.
void ProgressForm::load() {
    if (loaded) return;
    loaded = true;
    stopButtonCaption = QStringLiteral("&Stop");
    emit changed();
}

void ProgressForm::show() {
    load();
    shown = true;
    emit showRequested();
}

void ProgressForm::hide() {
    if (!shown) return;
    shown = false;
    emit hideRequested();
}

// The command text, info text and bar values are not reset here and survive into the next load.
void ProgressForm::unload() {
    if (!loaded) return;
    loaded = false;
    shown = false;
    // A fresh load starts from the form's design: its caption, an enabled Stop button, a plain light.
    formCaption = QStringLiteral("Progress");
    stopButtonVisible = true;
    stopButtonEnabled = true;
    ledIsVisible = true;
    ledFillColour = -1;
    emit unloaded();
}

void UpdateProgress(const QString& pfCaption, const QString& pfCurrentCmd, const QString& pfInfo,
                    bool display_btn, bool display_led) {
    FS_SUB_ARGS("UpdateProgress", pfCaption + QStringLiteral(", ") + pfCurrentCmd);
    auto& f = activeProgressForm();
    // Loading comes first because it resets the Stop caption. It does not show the form; that
    // takes ShowProgressForm.
    f.load();
    f.setCurrentCmd(pfCurrentCmd);
    f.setInfo(pfInfo);
    f.setCaption(pfCaption);
    f.setStopVisible(display_btn);
    f.setLedVisible(display_led);
}

void SetProgressBarStartValues(int& rows_Max) {
    FS_SUB_ARGS("SetProgressBarStartValues", QString::number(rows_Max));
    auto& bar = activeProgressBar();
    bar.setValue(0);
    // The count is the caller's own variable: 0 or less becomes 100 there too, so the caller goes
    // on with the same maximum as the bar.
    if (rows_Max <= 0) {
        rows_Max = 100;
        database::LogNonCommsMessage(QStringLiteral("rows_Max was 0"));
    }
    bar.setMaximum(rows_Max);
}

ProgressBar& activeProgressBar() {
    return progressBar ? *progressBar : activeProgressForm().bar();
}

// A bar at 100 of 100 gets the maximum 130 and stays at 100; the next call moves it to 101.
void Step_Progress(ProgressBar& pBar) {
    if (pBar.value() < pBar.maximum())
        pBar.setValue(pBar.value() + 1);
    else
        pBar.setMaximum(std::floor(pBar.maximum() * 1.3)); // a bar whose count was too small keeps moving
}

// With unload_form false the form stays loaded with an empty caption; unloading a loaded form
// restores "Progress".
void ResetProgressForm(bool unload_form) {
    FS_SUB("ResetProgressForm");
    auto& f = activeProgressForm();
    f.setCurrentCmd({});
    f.setInfo({});
    f.setCaption({});
    if (unload_form) f.unload();
}

void ShowProgressForm(bool show_modal) {
    FS_SUB("ShowProgressForm");
    Q_UNUSED(show_modal); // every caller shows it modeless; a modal form would stop the run
    activeProgressForm().show();
}

void BraskProgressLabel(const QString& action) {
    FS_SUB_ARGS("BraskProgressLabel", action);
    // The text is kept even without a writer, so braskProgressLabelText can still return it.
    braskText = action;
    if (braskWriter) braskWriter(action);
}

QString braskProgressLabelText() {
    return braskText;
}
// Null detaches the writer. A new writer gets the next text, not the one already stored.
void setBraskLabelWriter(void (*writer)(const QString&)) {
    braskWriter = writer;
}

} // namespace runstate
