#pragma once

#include "editors/condiments/gui/HeaderDialog.h"

#include <cstdint>

// What the PLU-menu editor gets back from its dialog: public members of frmPluMenus.
struct PluMenuHeader {
    int16_t MenuNumToAdd = 0;
    QString MenuDescToAdd;
    bool bAddEditPluMenuCancelled = false;
};

// The header of one PLU menu: its number (locked and never tested when editing) and its description.
class frmAddEditMenus : public editors::condiments::HeaderDialog {
public:
    frmAddEditMenus(PluMenuHeader& owner, QWidget* parent = nullptr);

    platform::MaskedEdit* MaskEdBoxMenu = nullptr;

    void MaskEdBoxMenu_Validate(bool& Cancel);

protected:
    void Form_Load() override;
    bool okTests() override;
    void writeResults() override;
    void writeCancelled() override;

private:
    PluMenuHeader& owner;
};
