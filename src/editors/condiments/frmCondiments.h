#pragma once

#include "editors/condiments/PickerParameters.h"
#include "editors/condiments/frmAddEditCondos.h"
#include "editors/condiments/gui/SlotEditor.h"

// The condiment-table editor: a register's condiment tables (blocks of PLU slots with a next link and a
// description) in CondimentTables. Tables are added and edited through frmAddEditCondos, their slots
// filled through the picker frmPluLookup; every change is written at once.
class frmCondiments : public editors::condiments::SlotEditor,
                      public CondoTableHeader,
                      public editors::condiments::PickerOpener {
public:
    explicit frmCondiments(QWidget* parent = nullptr);

    static inline QString& LastCondoPluAdded = editors::condiments::lastPluPlaced;
    int NumPluCharacters = 14;
    platform::FlexGrid* vsFgCondTables = nullptr;
    platform::FlexGrid* vsFgCondPlus = nullptr;

    void btAdd_Click();
    void btEdit_Click();
    void btDelete_Click();
    bool CondoPlusExist();
    bool CondoTablesExist();

    void refreshSlots() override { reloadSlots(); }

protected:
    int16_t registerFile() const override { return 20; }
    void loading() override;
    platform::dao::PagedSource blockSource(const QString& reg) const override;
    platform::dao::PagedSource slotSource(const QString& reg, int block) const override;
    void cbRegno_Click() override;
    void afterReposition() override;
    void blockGridDblClick() override;
    void slotGridDblClick() override;
    bool slotsUsed() override { return CondoPlusExist(); }

private:
    void addTable();
    void addPlus();
    void editTable();
    void deleteTable();
    void deletePlu();
    void openPicker();
    void ReSequenceCondoPlus();
    void Update870CondoDesc();
    [[nodiscard]] bool Primary2Db(bool add); // false: the disk refused it, and the user was told
    void afterSlotChange(bool selectLast);
};
