#include "datafiles/RamImageFiles.h"

#include "database/Session.h"
#include "datafiles/DataFilesFlags.h"
#include "base/FailSafe.h"
#include "link/CommsResult.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "platform/dao/Dao.h"
#include "registers/RegSelect.h"
#include "send/TlSend.h"
#include "base/Config.h"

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
    comms::ShowProgressForm(false);
    setOverallProgressStepping(true);
    // Option 33 closes the window after an export without failures: this export's, as the runs count them.
    comms::bCommsError = false;
    const database::BusyPointer busy;
    for (const registers::SelectedRegister& r : *picked) {
        comms::TlCt.regno = r.regno;
        comms::TlCt.regtype = r.regtype;
        (void)sending::ExportAllRamData(comms::TlCt);
    }
    comms::ResetProgressForm(true);
    results.append(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).rightJustified(11) +
                   QString(59, u' ') + QStringLiteral("Finished"));
    if (dao::isYes(startup::getConfig(startup::cfgCommsResultOnErrorOnly)) && !comms::bCommsError)
        results.unload();
}

} // namespace datafiles
