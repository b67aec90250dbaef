#include "datafiles/RamImageFiles.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "database/Session.h"
#include "datafiles/DataFilesFlags.h"
#include "link/CommsResult.h"
#include "platform/dao/Dao.h"
#include "registers/RegSelect.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "send/TlSend.h"

#include <QTime>

namespace datafiles {

void mnuExportAllRam_Click() {
    FS_SUB("mnuExportAllRam_Click");
    registers::bExporting = true;
    struct Cleared {
        ~Cleared() {
            registers::bExporting = false;
            setOverallProgressStepping(false);
        }
    } cleared;
    registers::RegisterSelection picked;
    {
        const database::BusyPointer busy;
        picked = registers::selectRegisters(QStringLiteral("Export All RAM Data to Register"),
                                            QStringLiteral("Export"));
    }
    if (!picked) return;

    comms::commsStartTime = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    comms::operationWord = QStringLiteral("Export");
    auto& results = comms::CommsResultWindow::instance();
    results.setCaption(QStringLiteral("All Ram Export Results"));
    results.show();
    runstate::ShowProgressForm(false);
    setOverallProgressStepping(true);
    // Option 33 closes the window when no failure row was written since a run last cleared the flag:
    // the export does not clear it, so a failure of an earlier run keeps the window open too.
    const database::BusyPointer busy;
    for (const registers::SelectedRegister& r : *picked) {
        runstate::TlCt.regno = r.regno;
        runstate::TlCt.regtype = r.regtype;
        (void)sending::ExportAllRamData(runstate::TlCt);
    }
    runstate::ResetProgressForm(true);
    results.append(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).rightJustified(11) +
                   QString(59, u' ') + QStringLiteral("Finished"));
    if (platform::dao::isYes(base::getConfig(base::cfgCommsResultOnErrorOnly)) && !comms::bCommsError)
        results.unload();
}

} // namespace datafiles
