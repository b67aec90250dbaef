#pragma once

#include <QElapsedTimer>
#include <QString>

// The progress form and the event pump of the long loops of the data files commands. A loop over
// 100,000 lines updates the form and lets window events run at most every pacing interval, not at
// every line; the last count is shown when the loop ends.
namespace datafiles {

inline constexpr int progressPacingMs = 100;

class ProgressPacer {
public:
    // True at the first call and then at most once per interval.
    bool due();

private:
    QElapsedTimer clock;
};

// Texts of the form (Stop button and status light hidden), the bar at `done`, then one event pump.
void showProgress(const QString& caption, const QString& currentCmd, const QString& info, int done);

// The progress form's Stop button, hidden by the RAM image commands at every record.
void hideStopButton();

} // namespace datafiles
