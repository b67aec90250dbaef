/*
 * Limits how often long loops refresh the progress form, and performs that refresh, tolerating a
 * form or bar that isn't set.
 */
#include "datafiles/DataFilesProgress.h"

#include "link/LinkWait.h"
#include "runstate/Progress.h"

namespace datafiles {

bool ProgressPacer::due() {
    // An unstarted clock is invalid, so the first call passes; calls at 0, 60 and 120 ms give
    // true, false, true.
    if (clock.isValid() && clock.elapsed() < progressPacingMs) return false;
    clock.start();
    return true;
}

void showProgress(const QString& caption, const QString& currentCmd, const QString& info, int done) {
    runstate::UpdateProgress(caption, currentCmd, info, false, false);
    if (runstate::progressBar)
        runstate::progressBar->setValue(qMin<double>(done, runstate::progressBar->maximum()));
    comms::pumpEventsOnce();
}

void hideStopButton() {
    if (runstate::progressForm) runstate::progressForm->setStopVisible(false);
}

} // namespace datafiles
