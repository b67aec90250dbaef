#include "datafiles/DataFilesProgress.h"

#include "link/LinkWait.h"
#include "runstate/Progress.h"

namespace datafiles {

bool ProgressPacer::due() {
    if (clock.isValid() && clock.elapsed() < progressPacingMs) return false;
    clock.start();
    return true;
}

void showProgress(const QString& caption, const QString& currentCmd, const QString& info, int done) {
    comms::UpdateProgress(caption, currentCmd, info, false, false);
    if (comms::progressBar) comms::progressBar->setValue(qMin<double>(done, comms::progressBar->maximum()));
    comms::pumpEventsOnce();
}

void hideStopButton() {
    if (comms::progressForm) comms::progressForm->setStopVisible(false);
}

} // namespace datafiles
