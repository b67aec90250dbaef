#pragma once

// The commands that keep the working database and its files tidy: compaction, deletion of the comms
// log and of the sales files, and the way into the Delete Data form.
namespace datafiles {

void mnuCompactDatabase_Click();
void mnuDeleteLogFile_Click();
void mnuDeleteAllSalesFiles_Click();
void mnuDeleteData_Click();
void ShowDeleteDataForm(); // the warning, then the form

} // namespace datafiles
