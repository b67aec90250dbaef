#pragma once

#include <QString>

// Small questions the main window and its commands ask of the working database.
namespace database {

// The main window's side of UpdatePLUCountDisplay: its two count boxes and two button tool tips.
class CountsDisplay {
public:
    virtual ~CountsDisplay() = default;
    virtual void setTotalPLURecords(const QString& text) = 0;    // txtTotalPLURecords
    virtual void setModifiedPLURecords(const QString& text) = 0; // txtModifiedPLURecords
    virtual void setProductsToolTip(const QString& text) = 0;    // cmdEditProducts
    virtual void setDepartmentsToolTip(const QString& text) = 0; // cmdEditDepartments
    // The counts could not be read: unload the splash form if loaded, then the main window.
    virtual void unloadAfterCountFailure() = 0;
};

void setCountsDisplay(CountsDisplay* display);

void UpdatePLUCountDisplay();
bool isHalcyraGamingConfig(const QString& reg_Num);
bool TableDataExists(const QString& table_Name);
bool FdsEntryExists(int fds_File);
bool NoRegistersExist();
bool CheckIfRegisterExists(const QString& tgtRegister);

} // namespace database
