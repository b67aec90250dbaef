/*
 * Supplies the Delete Data form with its notice about missing data and with the deletion of
 * products and departments, which reports to the user, the count display and the log only once the
 * deletion has succeeded.
 */
#include "datafiles/DeleteData.h"

#include "base/FailSafe.h"
#include "database/Counts.h"
#include "database/NonCommsLog.h"
#include "linkutil/TlMiscZot.h"
#include "platform/Prompter.h"
#include "registers/RefusedWrite.h"

namespace datafiles {

QString noDataMessage(bool stockEnabled, bool registersEnabled) {
    if (stockEnabled && registersEnabled) return {};
    // Both being available was handled above, so registers being enabled here already means that
    // the stock option is not.
    if (registersEnabled) return QStringLiteral("No Plu or Department data to delete.");
    if (stockEnabled) return QStringLiteral("No registers to delete.");
    return QStringLiteral("No Register, Plu or Department data to delete.");
}

bool DeleteStockData() {
    FS_FUNC("DeleteStockData");
    // A refused deletion leaves at once, so the confirmation and the log entry below can't claim a
    // removal that didn't happen.
    if (!registers::savedOrTold(QStringLiteral("The deletion of the PLU and Department data"),
                                linkutil::deleteProductsAndDepartments))
        return false;
    platform::prompter().msgBox(
        QStringLiteral("All PLU and Department data has been removed from the database."),
        platform::vbInformation, QStringLiteral("Delete Confirmed"));
    database::UpdatePLUCountDisplay();
    database::LogNonCommsMessage(
        QStringLiteral("Info: PLU, EAN & Department data removed from the database."));
    return true;
}

} // namespace datafiles
