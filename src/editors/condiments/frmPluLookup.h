#pragma once

#include "editors/condiments/PickerParameters.h"
#include "platform/dao/DaoPaged.h"
#include "platform/gui/FormDialog.h"
#include "registers/RegisterContext.h"

#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class FlexGrid;
class RecordGridModel;
} // namespace platform

// The PLU and menu picker: lists the products (and, for a PLU menu, the register's menus); a double-click
// writes the item of the current data row into a slot: the first free slot in add mode (the window stays
// open), the one slot being edited in edit mode (the window closes), of the opener's register `edited`. The
// opener sets the lookup parameters and editState before it opens the picker; the item placed last is
// lastPluPlaced.
class frmPluLookup : public platform::FormDialog {
public:
    frmPluLookup(editors::condiments::PickerOpener& opener, registers::EditedRegister edited,
                 QWidget* parent = nullptr);
    ~frmPluLookup() override;

    QString LastPluAdded;
    bool AddPlus = true;
    int NumPluCharacters = 0;

    platform::FlexGrid* vsFgPluLookup = nullptr;
    QRadioButton* optAddPlus[2] = {nullptr, nullptr};
    QLabel* lblLastAdded = nullptr;
    QLabel* lblAction = nullptr;
    QPushButton* cmdClose = nullptr;

    void optAddPlus_Click(int Index);
    void vsFgPluLookup_DblClick();
    void cmdClose_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetPluRecordsource(const QString& sorted_By);
    void SetMenuRecordsource(const QString& sorted_By);
    void requery(platform::dao::PagedSource source);
    QString title(const char* start) const;
    void placed(const QString& slotCode);
    void full();

    editors::condiments::PickerOpener& opener;
    const registers::EditedRegister edited;
    QString AddedItemType;
    std::unique_ptr<platform::RecordGridModel> rows;
};
