#pragma once

#include "editors/condiments/PickerParameters.h"
#include "editors/condiments/frmAddEditMenus.h"
#include "editors/condiments/gui/SlotEditor.h"

// The PLU-menu editor: a register's PLU menu presets (blocks of slots holding products or links to other
// menus) in PluMenuPreset. Menus are added and their descriptions edited through frmAddEditMenus, slots
// filled through the picker frmPluLookup; every change is written at once.
class frmPluMenus : public editors::condiments::SlotEditor,
                    public PluMenuHeader,
                    public editors::condiments::PickerOpener {
public:
    explicit frmPluMenus(QWidget* parent = nullptr);

    int NumPluCharacters = 14;
    static inline QString& LastMenuPluAdded = editors::condiments::lastPluPlaced;
    platform::FlexGrid* vsFgMenus = nullptr;
    platform::FlexGrid* vsFgMenuLinks = nullptr;

    void btAdd_Click();
    void btEdit_Click();
    void btDelete_Click();
    bool MenuLinksExist();
    bool MenusExist();

    void refreshSlots() override { reloadSlots(); }

protected:
    int16_t registerFile() const override { return 171; }
    void loading() override;
    platform::dao::PagedSource blockSource(const QString& reg) const override;
    platform::dao::PagedSource slotSource(const QString& reg, int block) const override;
    void cbRegno_Click() override;
    void blockGridDblClick() override;
    void slotGridDblClick() override;
    bool slotsUsed() override { return MenuLinksExist(); }

private:
    void addMenu();
    void addLink();
    void editMenu();
    void deleteMenu();
    void deleteLink();
    void openPicker();
    void ReSequenceMenuPlus();
    void afterPicker();
};
