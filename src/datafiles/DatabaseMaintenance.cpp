/*
 * Carries out the database upkeep commands and holds the table of installable forms. Compaction is
 * handed to the database service, while both file deletions go through one shared routine and
 * differ only in pattern and texts. Deleting data first checks that there is something to delete,
 * then passes a warning before the form opens.
 */
#include "datafiles/DatabaseMaintenance.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/Counts.h"
#include "database/Session.h"
#include "datafiles/DataFilesForms.h"
#include "datafiles/FileDeletion.h"
#include "platform/Prompter.h"

namespace datafiles {

// One static object returned by reference, so a form installed through it is seen by every later
// caller.
DataFilesForms& dataFilesForms() {
    static DataFilesForms forms;
    return forms;
}

void mnuCompactDatabase_Click() {
    FS_SUB("mnuCompactDatabase_Click");
    // The service asks, compacts, reports and opens the database again whatever happened.
    (void)database::CompactOrRepairTheSecureDatabase(false, false, true, base::databasePath);
}

void mnuDeleteLogFile_Click() {
    FS_SUB("mnuDeleteLogFile_Click");
    deleteMatchingFiles(
        database::commsLogPath,
        {QStringLiteral("Please confirm that you wish to delete the Communications Log File (") +
             base::programShortName + QStringLiteral("Log.txt)."),
         QStringLiteral("Delete Log File"), QStringLiteral("The Log File has been deleted."),
         QStringLiteral("There was no Log File to delete."),
         QStringLiteral("The Log File could not be deleted:")});
}

void mnuDeleteAllSalesFiles_Click() {
    FS_SUB("mnuDeleteAllSalesFiles_Click");
    deleteMatchingFiles(
        QStringLiteral("*.csv"),
        {QStringLiteral("Please confirm that you wish to delete ALL the Sales Files (*.csv)."),
         QStringLiteral("Delete Sales File"), QStringLiteral("ALL Sales Files have been deleted."),
         QStringLiteral("There were no Sales Files to delete."),
         QStringLiteral("These Sales Files could not be deleted:")});
}

void mnuDeleteData_Click() {
    FS_SUB("mnuDeleteData_Click");
    const bool products = database::TableDataExists(QStringLiteral("tblPluRetail"));
    const bool departments = database::TableDataExists(QStringLiteral("tblDepartments"));
    // The three must all be empty to stop here: a database with departments but no registers or
    // products still goes on to the warning.
    if (database::NoRegistersExist() && !products && !departments) {
        platform::prompter().msgBox(QStringLiteral("Sorry, there is no data to delete."),
                                    platform::vbInformation);
        return;
    }
    ShowDeleteDataForm();
}

void ShowDeleteDataForm() {
    FS_SUB("ShowDeleteDataForm");
    auto& ask = platform::prompter();
    ask.beep();
    // The second button, No, is the default, so pressing Enter without reading leaves the data
    // alone; only an explicit Yes goes on.
    if (ask.msgBox(
            QStringLiteral("BE WARNED! This option allows you to delete data from the database.  Are you "
                           "sure you want to continue?"),
            platform::vbYesNo + platform::vbCritical + platform::vbDefaultButton2,
            QStringLiteral("Enter Delete Data")) != platform::vbYes)
        return;
    // With no form installed, a Yes ends here without effect.
    if (dataFilesForms().deleteData) dataFilesForms().deleteData();
}

} // namespace datafiles
