#pragma once

#include <QString>

#include <functional>

// Customer databases: a dealer keeps one working database per customer, each in a folder of its own.
// "Open Database" switches the running program to another customer folder, "Create New Database" makes
// a new folder with an emptied copy of the working database; both end in ChangeCurrentDatabase, the
// one place where the working database changes after start.
namespace datafiles {

// What the main window shows of the working database, refreshed after a switch.
class DatabaseSwitchWindow {
public:
    virtual ~DatabaseSwitchWindow() = default;
    virtual void setMainCaption(const QString& caption) = 0;         // the window's caption
    virtual void setEditDatabaseCaption(const QString& caption) = 0; // Frame3
    virtual void setAllFilesBoxesVisible(bool visible) = 0;          // chkBlow and chkSuck (option 20)
    // mnuImportQldPharmacyData, its separator and lblQuilbyHospital (option 1 not empty)
    virtual void setPharmacyImportVisible(bool visible) = 0;
};
void setDatabaseSwitchWindow(DatabaseSwitchWindow* window); // nullptr: nothing to refresh

// The schema upgrade a switch runs on the new database: the program's own unless a test puts another in.
using DatabaseUpgrade = std::function<void(const QString& dbName)>;
void setDatabaseUpgrade(DatabaseUpgrade upgrade); // empty: the schema upgrade ladder

// The folder that holds the customer folders: the site setting [CustomerDatabases] CustomerRoot, else
// "palqarc.bak" in the user's home folder. Not the current folder, which moves with every switch.
QString customerRoot();

// A typed customer name as one folder name: the text after its last "\", ":" or "/" and before its
// last "."; empty for "." and "..", which name no folder of their own.
QString customerFolderName(const QString& typed);

void mnuOpenDatabase_Click();
void mnuCreateCustFile_Click();

// Makes sBuffer the current folder and database folder and sNewDatabase the working database, upgrades
// it, opens it, re-reads the folder's options and refreshes the window. When the new database cannot be
// opened it says so and puts the previous folder, database and connection back; false then.
bool ChangeCurrentDatabase(const QString& sBuffer, const QString& sNewDatabase, bool show_message);

} // namespace datafiles
