#pragma once

#include "editors/condiments/gui/HeaderDialog.h"

// What the condiment-table editor gives its dialog and gets back from it: public members of
// frmCondiments, which holds them through this record.
struct CondoTableHeader {
    QString CondoTableNum;  // as typed, blanks included
    QString CondoNextTable; // as typed; may be empty
    QString CondoTableDesc;
    bool bAddEditCondoCancelled = false;
    bool bIs870Condo = false; // read by the dialog: the description is locked for the MC-B870 family
};

// The header of one condiment table: its number (locked when editing), the next table it links to and
// its description. The editor fills the boxes before showing it to edit.
class frmAddEditCondos : public editors::condiments::HeaderDialog {
public:
    frmAddEditCondos(CondoTableHeader& owner, QWidget* parent = nullptr);

    platform::MaskedEdit* MaskEdBoxTable = nullptr;
    platform::MaskedEdit* MaskEdBoxNextTable = nullptr;

    void MaskEdBoxTable_Validate(bool& Cancel);
    void MaskEdBoxNextTable_Validate(bool& Cancel);

protected:
    void Form_Load() override;
    bool okTests() override;
    void writeResults() override;
    void writeCancelled() override;

private:
    CondoTableHeader& owner;
};
