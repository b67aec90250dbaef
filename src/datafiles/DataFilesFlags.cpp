/*
 * Raises and clears the shared export and progress flags through objects whose lifetime brackets a
 * command.
 */
#include "datafiles/DataFilesFlags.h"

#include "database/CommsLog.h"
#include "registers/RegSelect.h"
#include "runstate/Progress.h"

namespace datafiles {

void setOverallProgressStepping(bool on) {
    runstate::stepOverallProgress = on;
}

ExportFlags::ExportFlags() {
    registers::bExporting = true;
    setOverallProgressStepping(true);
    database::WantToCommsLog = true;
}

// Sets false whatever the flags held before construction, so nested guards don't stack: the end of
// an inner one clears them for the outer one too.
ExportFlags::~ExportFlags() {
    registers::bExporting = false;
    setOverallProgressStepping(false);
    database::WantToCommsLog = false;
}

ExportingCleared::~ExportingCleared() {
    registers::bExporting = false;
}

OverallProgressStepping::OverallProgressStepping() {
    setOverallProgressStepping(true);
}

OverallProgressStepping::~OverallProgressStepping() {
    setOverallProgressStepping(false);
}

} // namespace datafiles
